/*
 * Runs the opening of a wallet file and builds the names and messages around it.
 * OpenWalletWithUser calls ProbeWallet to read the file without a password, and ClassifyProbe then
 * chooses between failing, asking for the password and opening directly. It closes the probe and
 * calls OpenWallet with the typed password. Each failure ends in CloseWallet and a message from
 * ProbeFailureMessage or OpenFailureMessage, and WipedOnExit overwrites the typed password on
 * every return.
 */
#include "shell/wallet_open.h"

#include "base/text_format.h"
#include "store/wallet.h"

namespace ql {
namespace {

// Overwrites a typed password before its memory is given back.
struct WipedOnExit {
    std::u16string& text;
    ~WipedOnExit() {
        // Writes through a volatile pointer so the zeroing is not dropped as a dead store before
        // the string's memory is freed.
        volatile char16_t* p = text.data();
        for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
    }
};

}  // namespace

std::u16string WalletDisplayName(std::u16string_view path) {
    // Example: C:\Data\home.qlw gives home, and a.b.c gives a.b; a name without a dot is kept
    // whole.
    const std::size_t slash = path.find_last_of(u"\\/");  // Windows takes both
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(u'.');
    return std::u16string(dot == std::u16string_view::npos ? name : name.substr(0, dot));
}

std::u16string WalletCaption(std::u16string_view displayName) {
    return FormatText(u"%s - Quiverleaf Pro 2005", {displayName});
}

int OpenFailureReasonId(int openCode) {
    switch (openCode) {
        case OPEN_NOT_A_WALLET:
            return IDS_REASON_NOT_A_WALLET;
        case OPEN_WRONG_PASSWORD:
            return IDS_REASON_WRONG_PASSWORD;
        case OPEN_OUT_OF_MEMORY:
            return IDS_REASON_NO_MEMORY;
        default:
            return IDS_REASON_DAMAGED;
    }
}

std::u16string ProbeFailureMessage(std::u16string_view displayName, int probeCode,
                                   UiStringSource text) {
    // %02d pads the code, so probe code 7 shows as (07).
    return FormatText(u"%s\n%s\n(%02d)", {text(IDS_OPEN_FAILED), displayName, probeCode});
}

std::u16string OpenFailureMessage(std::u16string_view displayName, int openCode,
                                  UiStringSource text) {
    return FormatText(u"%s\n%s\n(%s:%d)", {text(IDS_OPEN_FAILED), displayName,
                                           text(OpenFailureReasonId(openCode)), openCode});
}

ProbeAnswer ClassifyProbe(int probeCode) {
    // 9 is kept with 10 as an answer that asks for the password.
    if (probeCode == OPEN_WRONG_PASSWORD || probeCode == 9) return ProbeAnswer::AskPassword;
    if (probeCode == OPEN_OK) return ProbeAnswer::OpenWithoutPassword;
    return ProbeAnswer::Failed;
}

int ProbeWallet(Wallet& wallet, const std::u16string& path) {
    const bool syncMode = wallet.SyncMode();
    // The caller's sync mode is saved above and restored right after this one read, whatever the
    // read returns.
    wallet.SetSyncMode(true);  // reads the sections whatever the password
    const int code = wallet.OpenSections(path, std::nullopt, true);
    wallet.SetSyncMode(syncMode);
    if (code != OPEN_OK) return code;
    // A wallet with a password stays open read-only, so the password dialog can use its hint and
    // its check; only a wallet without one is released here.
    if (wallet.HasPassword()) return OPEN_WRONG_PASSWORD;
    wallet.ReleaseWallet();
    return OPEN_OK;
}

bool OpenWalletWithUser(Wallet& wallet, const std::u16string& path, const WalletOpenUi& ui) {
    const std::u16string name = WalletDisplayName(path);
    const int probe = ProbeWallet(wallet, path);
    const ProbeAnswer answer = ClassifyProbe(probe);
    if (answer == ProbeAnswer::Failed) {
        // Closes whatever the probe left open before the message is shown.
        wallet.CloseWallet(false);
        ui.showError(ProbeFailureMessage(name, probe));
        return false;
    }
    std::u16string password;
    // Declared right after the password, so its destructor runs on every return below, the cancel
    // included.
    const WipedOnExit wipe{password};
    if (answer == ProbeAnswer::AskPassword && !ui.askPassword(wallet, password)) {
        wallet.CloseWallet(false);
        return false;
    }
    // The read-only probe must be closed before the file is opened for writing.
    wallet.CloseWallet(false);
    // The busy callback is optional and brackets only the open for writing.
    if (ui.busy) ui.busy(true);
    const int opened = wallet.OpenWallet(
        path, password.empty() ? std::nullopt : std::optional<std::u16string_view>(password),
        false);
    if (ui.busy) ui.busy(false);
    if (opened == OPEN_OK) return true;
    wallet.CloseWallet(false);
    ui.showError(OpenFailureMessage(name, opened));
    return false;
}

}  // namespace ql
