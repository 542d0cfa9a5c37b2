// What every qlwallet command that works on a wallet shares: opening it the way the application
// does (probe without a password, then with one when asked), plain explanations of the store's
// codes, and finding items by id or by path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/item_id.h"
#include "store/wallet.h"

namespace qlwallet {

std::string OpenCodeText(int code);
std::string CreateCodeText(int code);
std::string CloseCodeText(int code);

// Prints "qlwallet COMMAND: message" on standard error; returns EXIT_FAILED.
int Fail(std::string_view command, std::string_view message);

std::u16string WidePath(const std::string& path);
std::string Narrow(std::u16string_view text);

// Opens `path` for a command, asking for the password when the wallet has one. A wallet whose
// item list is damaged opens with the items before the damage, after a warning. False (with
// the reason printed) when it does not open.
bool OpenForCommand(std::string_view command, const std::string& path, bool readOnly,
                    ql::Wallet& wallet);
// Writes the changed sections and closes; false (with the reason printed) on failure.
bool CloseAfterCommand(std::string_view command, ql::Wallet& wallet);

std::string IdHex(const ql::ItemId& id);  // 32 lower-case hexadecimal digits
std::optional<ql::ItemId> ParseIdHex(std::string_view text);

// ITEM: an id in hex, or a path of names separated by "/" from the top level. The item's index;
// -1 when there is no such live item.
int FindItem(const ql::Wallet& wallet, const std::string& item);

inline constexpr int kTopLevel = -1;
inline constexpr int kNoFolder = -2;
// FOLDERPATH: "" or "/" is the top level (kTopLevel); otherwise the folder's index, or
// kNoFolder when the path does not name a folder.
int FindFolder(const ql::Wallet& wallet, const std::string& path);

}  // namespace qlwallet
