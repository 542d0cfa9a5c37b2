// Opening a wallet as the main window does it: probe the file, ask for the password when the
// wallet has one, open it for writing, and say what went wrong when it fails. The asking, the
// busy cursor and the messages belong to the caller; the order and the texts are decided here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/ui_string.h"

namespace ql {

class Wallet;

// Numbered strings of opening and creating wallets.
inline constexpr int IDS_CREATE_FAILED = 23001;
inline constexpr int IDS_REASON_NO_MEMORY = 23002;
inline constexpr int IDS_REASON_NOT_A_WALLET = 23013;
inline constexpr int IDS_REASON_WRONG_PASSWORD = 23014;
inline constexpr int IDS_REASON_DAMAGED = 23015;
inline constexpr int IDS_OPEN_FAILED = 23016;
inline constexpr int IDS_ERROR_CAPTION = 20500;

// A path shorter than this is not worth trying to open.
inline constexpr std::size_t kMinOpenPathLength = 6;

// The name a wallet is shown by: the file name after the last backslash, cut at its last full
// stop.
std::u16string WalletDisplayName(std::u16string_view path);

// The main window's caption while a wallet is shown.
std::u16string WalletCaption(std::u16string_view displayName);

// The reason string of a failed open: not a wallet (7), wrong password (10), no memory (12),
// and damaged or unreadable for every other code.
int OpenFailureReasonId(int openCode);

// "<could not be opened>\n<name>\n(<code, two digits>)": the probe itself failed.
std::u16string ProbeFailureMessage(std::u16string_view displayName, int probeCode,
                                   UiStringSource text = UiString);

// "<could not be opened>\n<name>\n(<reason>:<code>)": the open with the password failed.
std::u16string OpenFailureMessage(std::u16string_view displayName, int openCode,
                                  UiStringSource text = UiString);

// What a probe's answer asks for next.
enum class ProbeAnswer { OpenWithoutPassword, AskPassword, Failed };
ProbeAnswer ClassifyProbe(int probeCode);

// Reads the file's sections read-only without testing a password, so that the hint and the
// password test are at hand while the user types. An OpenCode: OPEN_WRONG_PASSWORD when the
// wallet has a password (the sections then stay open, read-only), else the sections' own code
// (after OPEN_OK the wallet is released again).
[[nodiscard]] int ProbeWallet(Wallet& wallet, const std::u16string& path);

struct WalletOpenUi {
    // Asks for the password of the probed wallet, which is open read-only (GetHint and
    // CheckPassword work); false when the user cancels.
    std::function<bool(const Wallet& probe, std::u16string& password)> askPassword;
    // True just before the file is opened for writing, false once that has ended.
    std::function<void(bool busy)> busy;
    std::function<void(const std::u16string& message)> showError;
};

// Probes the file, asks for its password when it has one and opens it for writing. True with
// the wallet open; false after a cancel or a message, with the wallet empty.
[[nodiscard]] bool OpenWalletWithUser(Wallet& wallet, const std::u16string& path,
                                      const WalletOpenUi& ui);

}  // namespace ql
