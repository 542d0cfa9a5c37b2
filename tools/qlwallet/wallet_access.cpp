/*
 * Shared wallet plumbing for qlwallet commands: the store's open, create and close codes in plain
 * English, failure printing, UTF-8 and UTF-16 conversion of paths and text, and finding items.
 * OpenForCommand first probes the file without a password to learn whether one is needed, releases
 * that probe, then opens for real and accepts a partial open after damage with a warning.
 * CloseAfterCommand writes the wallet back and reports any failure. Items are found either by a
 * 32-digit hex id or by walking a slash-separated name path from the top level, and a card ends
 * the walk.
 */
#include "wallet_access.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/text.h"
#include "command.h"
#include "password_input.h"

namespace qlwallet {

std::string OpenCodeText(int code) {
    switch (code) {
        case ql::OPEN_OK:
            return "opened";
        case ql::OPEN_BAD_PATH:
            return "the path is missing or too short";
        case ql::OPEN_CANNOT_OPEN:
            return "the file cannot be opened (missing, in use by another program, or no access)";
        case ql::OPEN_DAMAGED_ITEM:
            return "an item record is damaged";
        case ql::OPEN_BAD_INFO:
            return "the information section is damaged";
        case ql::OPEN_BAD_SETTINGS:
            return "the settings section is damaged";
        case ql::OPEN_NOT_A_WALLET:
            return "the file is not a wallet";
        case ql::OPEN_OTHER_VERSION:
            return "the wallet is of another file generation";
        case ql::OPEN_WRONG_PASSWORD:
            return "the password does not match";
        case ql::OPEN_OUT_OF_MEMORY:
            return "out of memory while reading the items";
        default:
            return "the wallet cannot be opened";
    }
}

std::string CreateCodeText(int code) {
    switch (code) {
        case ql::CREATE_OK:
            return "created";
        case ql::CREATE_BAD_PATH:
            return "the path is missing or too short";
        case ql::CREATE_NO_PASSWORD:
            return "a password is required";
        case ql::CREATE_BAD_PASSWORD_LENGTH:
            return "the password must have 3 to 23 characters";
        case ql::CREATE_EXISTS:
            return "the file already exists";
        case ql::CREATE_CANNOT_CREATE:
            return "the file cannot be created";
        case ql::CREATE_HEADER_FAILED:
            return "writing the file header failed";
        case ql::CREATE_INFO_FAILED:
            return "writing the information section failed";
        case ql::CREATE_SETTINGS_FAILED:
            return "writing the settings section failed";
        case ql::CREATE_INFO_INIT_FAILED:
            return "the information section cannot be set up";
        default:
            return "the wallet cannot be created";
    }
}

std::string CloseCodeText(int code) {
    switch (code) {
        case ql::CLOSE_OK:
            return "written";
        case ql::CLOSE_NOTHING_OPEN:
            return "no wallet is open";
        case ql::CLOSE_HEADER_FAILED:
            return "writing the file header failed";
        case ql::CLOSE_INFO_FAILED:
            return "writing the information section failed";
        case ql::CLOSE_SETTINGS_FAILED:
            return "writing the settings section failed";
        case ql::CLOSE_READ_ONLY:
            return "the wallet is read-only";
        default:
            return "the wallet cannot be written";
    }
}

int Fail(std::string_view command, std::string_view message) {
    // The string_views need not end in a NUL, so each is printed with an explicit length through
    // %.*s.
    std::fprintf(stderr, "qlwallet %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
                 static_cast<int>(message.size()), message.data());
    return EXIT_FAILED;
}

std::u16string WidePath(const std::string& path) {
    // Relative paths are made absolute: the store refuses paths shorter than 8 characters.
    std::error_code error;
    // The error_code overload does not throw; if the path cannot be made absolute, the text as
    // given is converted instead.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? ql::Utf8ToUtf16(path) : absolute.u16string();
}

std::string Narrow(std::u16string_view text) { return ql::Utf16ToUtf8(text); }

namespace {

std::string CodeMessage(const std::string& path, const std::string& what, int code) {
    return "cannot open " + path + ": " + what + " (open code " + std::to_string(code) + ")";
}

// Codes that leave the wallet open with the items read so far.
bool OpensPartly(int code) {
    return code == ql::OPEN_DAMAGED_ITEM || code == ql::OPEN_OUT_OF_MEMORY;
}

}  // namespace

bool OpenForCommand(std::string_view command, const std::string& path, bool readOnly,
                    ql::Wallet& wallet) {
    const std::u16string wide = WidePath(path);
    std::optional<std::u16string> password;
    // The probe reads the sections without a password. Only OPEN_WRONG_PASSWORD here makes the
    // user get asked for one, and any other failure is reported without prompting.
    const int probe = wallet.OpenSections(wide, std::nullopt, true);
    if (probe == ql::OPEN_WRONG_PASSWORD) {
        password = ReadPassword(("Password for " + path).c_str());
        if (!password) {
            Fail(command, "no password given for " + path);
            return false;
        }
    } else if (probe != ql::OPEN_OK) {
        Fail(command, CodeMessage(path, OpenCodeText(probe), probe));
        return false;
    }
    // The probe's state is dropped before the real open, which passes the password read above, or
    // std::nullopt when the probe succeeded without one.
    wallet.ReleaseWallet();
    const int code = wallet.OpenWallet(wide, password, readOnly);
    if (code == ql::OPEN_OK) return true;
    // OPEN_DAMAGED_ITEM and OPEN_OUT_OF_MEMORY still count as opened, so the command goes on with
    // the items read so far. The extra refusal note is added only when ItemsDamaged reports
    // damage.
    if (OpensPartly(code)) {
        // Adding or deleting could lose the records after the damaged one: the store refuses.
        const char* refused = wallet.ItemsDamaged()
                                  ? "; nothing can be added to it or deleted from it until "
                                    "the damaged record is repaired"
                                  : "";
        std::fprintf(stderr,
                     "qlwallet %.*s: warning: %s: %s (open code %d); only the items "
                     "before it are available%s\n",
                     static_cast<int>(command.size()), command.data(), path.c_str(),
                     OpenCodeText(code).c_str(), code, refused);
        return true;
    }
    Fail(command, CodeMessage(path, OpenCodeText(code), code));
    return false;
}

bool CloseAfterCommand(std::string_view command, ql::Wallet& wallet) {
    const std::string path = Narrow(wallet.WalletPath());
    // The path is read before CloseWallet so that the failure message can still name the file.
    const int code = wallet.CloseWallet(true);
    if (code == ql::CLOSE_OK) return true;
    Fail(command, "cannot write " + path + ": " + CloseCodeText(code) + " (close code " +
                      std::to_string(code) + ")");
    return false;
}

std::string IdHex(const ql::ItemId& id) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Each byte becomes two digits, high nibble first: byte 0x3c gives "3c".
    for (const uint8_t b : id.bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

std::optional<ql::ItemId> ParseIdHex(std::string_view text) {
    // Any length other than exactly 32 is rejected at once, so a short name path is never taken
    // for an id.
    if (text.size() != 32) return std::nullopt;
    ql::ItemId id;
    for (std::size_t i = 0; i < 16; ++i) {
        int value = 0;
        for (const char c : text.substr(2 * i, 2)) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) return std::nullopt;
            // Two digits make each byte, the first one high: "A7" gives 10*16+7 = 167. Either case
            // is accepted, and one non-hex character fails the whole id.
            value = value * 16 + digit;
        }
        id.bytes[i] = static_cast<uint8_t>(value);
    }
    return id;
}

namespace {

std::vector<std::u16string> SplitPath(const std::string& path) {
    std::vector<std::u16string> names;
    std::string name;
    // The appended "/" flushes the last name. Empty names from leading, doubled or trailing
    // slashes are skipped, so "/a//b/" gives {a, b}.
    for (const char c : path + "/") {
        if (c != '/') {
            name += c;
        } else if (!name.empty()) {
            names.push_back(ql::Utf8ToUtf16(name));
            name.clear();
        }
    }
    return names;
}

// The live child of `parent` (all zero: the top level) with that name; -1 when none.
int ChildNamed(const ql::Wallet& wallet, const ql::ItemId& parent, std::u16string_view name) {
    // This is a linear scan that returns the first match, so among duplicate names the lowest
    // index wins.
    for (int i = 0; i < wallet.ItemCount(); ++i) {
        const ql::ItemHeader* item = wallet.ItemAt(i);
        if (item && !item->IsDeleted() && item->ParentId() == parent && item->GetName() == name) {
            return i;
        }
    }
    return -1;
}

bool IsLive(const ql::Wallet& wallet, int index) {
    const ql::ItemHeader* item = wallet.ItemAt(index);
    return item && !item->IsDeleted();
}

}  // namespace

int FindItem(const ql::Wallet& wallet, const std::string& item) {
    // Text that parses as an id but names no live item falls through to the path search, so a
    // folder whose name is 32 hex digits still resolves.
    if (const auto id = ParseIdHex(item)) {
        const int index = wallet.IndexOfId(*id);
        if (index >= 0 && IsLive(wallet, index)) return index;
    }
    int index = -1;
    ql::ItemId parent;
    // An empty path yields no names and leaves index at -1.
    for (const std::u16string& name : SplitPath(item)) {
        // A card holds no items, so any name after a card ends the search with -1.
        if (index >= 0 && wallet.ItemAt(index)->Kind() == ql::ITEM_CARD) return -1;
        index = ChildNamed(wallet, parent, name);
        if (index < 0) return -1;
        parent = wallet.ItemAt(index)->Id();
    }
    return index;
}

int FindFolder(const ql::Wallet& wallet, const std::string& path) {
    // An empty or all-slash path is checked first because FindItem would return -1 for it, which
    // equals kTopLevel by value but means "not found" there.
    if (SplitPath(path).empty()) return kTopLevel;
    const int index = FindItem(wallet, path);
    // Both "not found" and "names a card" give kNoFolder (-2), which is kept apart from kTopLevel
    // (-1).
    if (index < 0 || wallet.ItemAt(index)->Kind() == ql::ITEM_CARD) return kNoFolder;
    return index;
}

}  // namespace qlwallet
