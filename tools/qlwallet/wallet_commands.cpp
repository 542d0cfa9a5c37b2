// qlwallet create, info, passwd and purge: the wallet as a whole.
#include <cstdio>
#include <filesystem>

#include "base/text.h"
#include "command.h"
#include "json_writer.h"
#include "password_input.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

int RunCreate(const Arguments& args) {
    // Exactly two positional words are required, and the file is the second one; any other count
    // is a usage error.
    if (args.Positional().size() != 2) return EXIT_USAGE;
    const std::string& path = args.Positional()[1];
    const bool usePassword = !args.Has("no-password");
    std::optional<std::u16string> password;
    if (usePassword) {
        // Without --no-password a new password is required, and if ReadNewPassword gives none the
        // command stops before any file is made.
        password = ReadNewPassword(("New password for " + path).c_str());
        if (!password) return Fail("create", "no password given (use --no-password for none)");
    }
    std::optional<std::u16string> hint;
    if (const auto text = args.Value("hint")) hint = ql::Utf8ToUtf16(*text);
    ql::Wallet wallet;
    // WidePath makes the path absolute because the store refuses short paths, and --sample-folder
    // is passed straight through to CreateWallet.
    const int code =
        wallet.CreateWallet(WidePath(path), usePassword, password, hint, args.Has("sample-folder"));
    if (code != ql::CREATE_OK) {
        return Fail("create", "cannot create " + path + ": " + CreateCodeText(code) +
                                  " (create code " + std::to_string(code) + ")");
    }
    // Standard output carries only the path, while every error has gone to standard error through
    // Fail.
    std::printf("%s\n", path.c_str());
    return EXIT_OK;
}

std::string TimeText(const ql::SystemTime& t) {
    char text[64];
    // The fields are zero-padded to fixed widths, so month 3 prints as "03"; snprintf truncates
    // rather than writing past the 64-byte buffer.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond);
    return text;
}

struct Counts {
    int cards = 0;
    int folders = 0;
    int forms = 0;  // cards in the forms folder
};

// Missing or deleted entries are skipped, and folders are counted wherever they sit. A card whose
// direct parent is the forms folder counts as a form, and every other card counts as a card,
// including one in a subfolder of the forms folder. With no forms folder (index below 0), all
// cards count as cards.
Counts CountItems(const ql::Wallet& wallet) {
    Counts counts;
    const int formsFolder = wallet.FormsFolderIndex();
    for (int i = 0; i < wallet.ItemCount(); ++i) {
        const ql::ItemHeader* item = wallet.ItemAt(i);
        if (!item || item->IsDeleted()) continue;
        if (item->Kind() == ql::ITEM_FOLDER) ++counts.folders;
        if (item->Kind() != ql::ITEM_CARD) continue;
        if (formsFolder >= 0 && wallet.ParentIndexOf(i) == formsFolder) {
            ++counts.forms;
        } else {
            ++counts.cards;
        }
    }
    return counts;
}

int RunInfo(const Arguments& args) {
    if (args.Positional().size() != 2) return EXIT_USAGE;
    const std::string& path = args.Positional()[1];
    ql::Wallet wallet;
    if (!OpenForCommand("info", path, true, wallet)) return EXIT_FAILED;
    std::error_code error;
    // A failure to read the size does not stop the command; both output forms then show -1.
    const auto size = std::filesystem::file_size(std::filesystem::path(WidePath(path)), error);
    const auto hint = wallet.GetHint();
    const Counts counts = CountItems(wallet);
    std::u16string names[3];
    uint32_t icons[3] = {};
    // The special folders are numbered 1 to 3 and stored at n-1.
    for (int n = 1; n <= 3; ++n) wallet.GetSpecialFolder(n, names[n - 1], icons[n - 1]);
    const ql::SystemTime lastSync = wallet.LastSyncTime();

    if (args.Has("json")) {
        JsonWriter json;
        json.BeginObject();
        json.Key("path").String(path).Key("size").Number(error ? -1 : int64_t(size));
        json.Key("password").Bool(wallet.HasPassword());
        json.Key("hint");
        // A missing hint is written as JSON null rather than an empty string, and a wallet that
        // has never synced likewise gets null for lastSync.
        hint ? json.String(*hint) : json.Null();
        json.Key("created").String(TimeText(wallet.Info().Created()));
        json.Key("lastSync");
        ql::IsNever(lastSync) ? json.Null() : json.String(TimeText(lastSync));
        json.Key("specialFolders").BeginArray();
        for (int n = 0; n < 3; ++n) {
            json.BeginObject()
                .Key("name")
                .String(names[n])
                .Key("icon")
                .Number(icons[n])
                .EndObject();
        }
        json.EndArray();
        json.Key("cards").Number(counts.cards).Key("folders").Number(counts.folders);
        json.Key("forms").Number(counts.forms).Key("favourites").Number(wallet.FavouriteCount());
        json.EndObject();
        std::printf("%s\n", json.Text().c_str());
        return EXIT_OK;
    }
    std::printf("path:      %s\n", path.c_str());
    std::printf("size:      %lld bytes\n", error ? -1LL : static_cast<long long>(size));
    std::printf("password:  %s\n", wallet.HasPassword() ? "yes" : "no");
    std::printf("hint:      %s\n", hint ? Narrow(*hint).c_str() : "(none)");
    std::printf("created:   %s\n", TimeText(wallet.Info().Created()).c_str());
    std::printf("last sync: %s\n", ql::IsNever(lastSync) ? "never" : TimeText(lastSync).c_str());
    std::printf("special:   %s, %s, %s\n", Narrow(names[0]).c_str(), Narrow(names[1]).c_str(),
                Narrow(names[2]).c_str());
    std::printf("items:     %d cards, %d folders, %d forms, %d favourites\n", counts.cards,
                counts.folders, counts.forms, wallet.FavouriteCount());
    return EXIT_OK;
}

int RunPasswd(const Arguments& args) {
    if (args.Positional().size() != 2) return EXIT_USAGE;
    const std::string& path = args.Positional()[1];
    const std::u16string wide = WidePath(path);
    ql::Wallet wallet;
    // The probe tells whether there is a current password to ask for: a wallet made without
    // one is given its first.
    const int probe = wallet.OpenSections(wide, std::nullopt, true);
    // The probe is released whatever it returned, so the later OpenWallet starts from an empty
    // wallet object.
    wallet.ReleaseWallet();
    std::optional<std::u16string> old;
    if (probe == ql::OPEN_WRONG_PASSWORD) {
        old = ReadPassword(("Current password for " + path).c_str());
        if (!old) return Fail("passwd", "no current password given");
    }
    // Only a wallet that opened cleanly or merely wants a password is opened, writable; any other
    // probe code becomes the error itself. A partial open also counts as failure here, unlike in
    // OpenForCommand.
    const int code = probe == ql::OPEN_OK || probe == ql::OPEN_WRONG_PASSWORD
                         ? wallet.OpenWallet(wide, old, false)
                         : probe;
    if (code != ql::OPEN_OK) {
        return Fail("passwd", "cannot open " + path + ": " + OpenCodeText(code) + " (open code " +
                                  std::to_string(code) + ")");
    }
    const auto fresh = ReadNewPassword("New password");
    if (!fresh) return Fail("passwd", "no new password given");
    // When the wallet had no password, an empty current password is passed, and a false result is
    // reported as a length problem.
    if (!wallet.ChangePassword(old.value_or(u""), *fresh))
        return Fail("passwd",
                    "the password was not changed: the new one must have 3 to 24 characters");
    // The new password reaches the file only when CloseAfterCommand writes the wallet.
    return CloseAfterCommand("passwd", wallet) ? EXIT_OK : EXIT_FAILED;
}

int RunPurge(const Arguments& args) {
    if (args.Positional().size() != 2) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("purge", args.Positional()[1], false, wallet)) return EXIT_FAILED;
    // Purge is refused when an item record is damaged. The wallet is released instead of going
    // through CloseAfterCommand, so nothing is written back.
    if (wallet.ItemsDamaged()) {
        wallet.ReleaseWallet();
        return Fail("purge", "nothing was removed: the wallet has a damaged item record");
    }
    const int removed = wallet.PurgeTombstones();
    if (!CloseAfterCommand("purge", wallet)) return EXIT_FAILED;
    // The count is printed only after the close succeeds, so a failed write never reports
    // removals.
    std::printf("%d deleted items removed\n", removed);
    return EXIT_OK;
}

// Each registration gives the command's name, its usage text, the options that take a value, the
// flag options, and how many words may follow the command.
const CommandRegistration kCreate({.name = "create",
                                   .usage = "FILE [--no-password] [--hint TEXT] [--sample-folder]",
                                   .valued = {"hint"},
                                   .flags = {"no-password", "sample-folder"},
                                   .minWords = 1,
                                   .maxWords = 1,
                                   .run = RunCreate});
const CommandRegistration kInfo({.name = "info",
                                 .usage = "FILE [--json]",
                                 .flags = {"json"},
                                 .minWords = 1,
                                 .maxWords = 1,
                                 .run = RunInfo});
const CommandRegistration kPasswd({.name = "passwd",
                                   .usage = "FILE   (current password if any, new password: a line each)",
                                   .minWords = 1,
                                   .maxWords = 1,
                                   .run = RunPasswd});
const CommandRegistration kPurge(
    {.name = "purge", .usage = "FILE", .minWords = 1, .maxWords = 1, .run = RunPurge});

}  // namespace
}  // namespace qlwallet
