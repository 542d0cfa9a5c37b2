// qlwallet ls, show, mkdir, rename, mv and rm: folders and cards.
#include <cstdio>

#include "base/text.h"
#include "cards/card_field.h"
#include "cards/field_display.h"
#include "command.h"
#include "json_writer.h"
#include "store/wallet_tree.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

// Maps an item kind to the word used in ls --json. Any kind not listed gives "unknown".
const char* KindName(ql::ItemKind kind) {
    switch (kind) {
        case ql::ITEM_CARD:
            return "card";
        case ql::ITEM_FOLDER:
            return "folder";
        case ql::ITEM_FORMS_FOLDER:
            return "forms";
        default:
            return "unknown";
    }
}

// Lists every item in WalletTreeOrder. The plain form indents each name by its depth; with --json
// each item becomes an object in one array.
int RunLs(const Arguments& args) {
    if (args.Positional().size() != 2) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("ls", args.Positional()[1], true, wallet)) return EXIT_FAILED;
    const bool asJson = args.Has("json");
    JsonWriter json;
    json.BeginArray();
    for (const ql::TreeEntry& entry : ql::WalletTreeOrder(wallet)) {
        const ql::ItemHeader& item = *wallet.ItemAt(entry.index);
        if (!asJson) {
            // Two spaces per level of depth, so an item at depth 2 gets four spaces. Folders and
            // forms folders end in "/", cards do not.
            std::printf("%*s%s%s\n", entry.depth * 2, "", Narrow(item.GetName()).c_str(),
                        item.Kind() == ql::ITEM_CARD ? "" : "/");
            continue;
        }
        json.BeginObject()
            .Key("kind")
            .String(KindName(item.Kind()))
            .Key("id")
            .String(IdHex(item.Id()))
            .Key("parent")
            .String(IdHex(item.ParentId()))
            .Key("name")
            .String(item.GetName())
            .Key("icon")
            .Number(item.Icon())
            .EndObject();
    }
    json.EndArray();
    // The array is built in both modes but printed only with --json.
    if (asJson) std::printf("%s\n", json.Text().c_str());
    return EXIT_OK;
}

// The value as qlwallet shows it: the stored text, or for date types the display text.
std::u16string ShownValue(const ql::CardField& field) {
    return ql::IsDateType(field.Type()) ? ql::DisplayValue(field) : field.Value();
}

// Prints one card. The plain text skips fields whose display value is empty and lists each filled
// attachment slot. --json gives every field, empty ones included, with its numeric type, shown
// value and list text.
int RunShow(const Arguments& args) {
    if (args.Positional().size() != 3) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("show", args.Positional()[1], true, wallet)) return EXIT_FAILED;
    const int index = FindItem(wallet, args.Positional()[2]);
    if (index < 0 || wallet.ItemAt(index)->Kind() != ql::ITEM_CARD) {
        return Fail("show", "no card \"" + args.Positional()[2] + "\"");
    }
    // LoadCardAt gives nothing when the record cannot be read. This is reported apart from a name
    // that matches no card.
    const auto card = wallet.LoadCardAt(index);
    if (!card) return Fail("show", "the card's record is damaged and cannot be read");

    if (!args.Has("json")) {
        std::printf("%s\n", Narrow(card->Header().GetName()).c_str());
        for (int i = 0; i < card->FieldCount(); ++i) {
            const ql::CardField& field = *card->FieldAt(i);
            // The text view uses DisplayValue for every type. The JSON view uses ShownValue, which
            // keeps the stored text for types that are not dates.
            const std::u16string shown = ql::DisplayValue(field);
            if (!shown.empty()) {
                std::printf("  %s: %s\n", Narrow(field.Name()).c_str(), Narrow(shown).c_str());
            }
        }
        // Slots run from 0 to kAttachmentSlots - 1. An empty slot gives null and is skipped.
        for (int slot = 0; slot < ql::CardRecord::kAttachmentSlots; ++slot) {
            if (const ql::CardAttachment* a = card->AttachmentAt(slot)) {
                std::printf("  [attachment] %s (%zu bytes)\n", Narrow(a->fileName).c_str(),
                            a->data.size());
            }
        }
        return EXIT_OK;
    }
    JsonWriter json;
    json.BeginObject()
        .Key("name")
        .String(card->Header().GetName())
        .Key("id")
        .String(IdHex(card->Header().Id()))
        .Key("fields")
        .BeginArray();
    for (int i = 0; i < card->FieldCount(); ++i) {
        const ql::CardField& field = *card->FieldAt(i);
        json.BeginObject()
            .Key("name")
            .String(field.Name())
            .Key("type")
            .Number(field.Type())
            .Key("value")
            .String(ShownValue(field))
            .Key("list")
            .String(field.ListText())
            .EndObject();
    }
    // Key clears the comma flag, so the attachments array follows its colon directly, inside the
    // same object as the fields.
    json.EndArray().Key("attachments").BeginArray();
    for (int slot = 0; slot < ql::CardRecord::kAttachmentSlots; ++slot) {
        if (const ql::CardAttachment* a = card->AttachmentAt(slot)) {
            json.BeginObject()
                .Key("name")
                .String(a->fileName)
                .Key("size")
                .Number(static_cast<int64_t>(a->data.size()))
                .EndObject();
        }
    }
    json.EndArray().EndObject();
    std::printf("%s\n", json.Text().c_str());
    return EXIT_OK;
}

// The icon number given to each folder that mkdir makes.
constexpr uint32_t kFolderIcon = 72;

// Walks PATH one name at a time. Existing folders are entered, missing ones are made under the
// current parent, and the id of the last one made is printed.
int RunMkdir(const Arguments& args) {
    if (args.Positional().size() != 3) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("mkdir", args.Positional()[1], false, wallet)) return EXIT_FAILED;
    // Every missing folder along the path is made, as "mkdir -p" does.
    std::string walked;
    // kTopLevel stands for the wallet's top level. A folder made there gets a default ItemId as
    // its parent id.
    int parent = kTopLevel;
    std::string rest = args.Positional()[2];
    std::optional<ql::ItemId> made;  // the last folder made
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        // Empty names from doubled, leading or trailing slashes are skipped: "a//b/" walks a, then
        // b.
        if (name.empty()) continue;
        walked += (walked.empty() ? "" : "/") + name;
        // Each lookup uses the whole path walked so far, e.g. "a/b" for the second name of
        // "a/b/c".
        const int found = FindItem(wallet, walked);
        if (found >= 0 && wallet.ItemAt(found)->Kind() == ql::ITEM_CARD) {
            return Fail("mkdir", "\"" + walked + "\" is a card");
        }
        // An existing folder becomes the parent for the next name, and nothing is made for it.
        if (found >= 0) {
            parent = found;
            continue;
        }
        const ql::ItemId parentId =
            parent == kTopLevel ? ql::ItemId{} : wallet.ItemAt(parent)->Id();
        auto folder = wallet.NewFolder(parentId, false);
        if (!folder) return Fail("mkdir", "out of memory");
        folder->SetName(ql::Utf8ToUtf16(name));
        folder->SetIcon(kFolderIcon);
        // SaveFolder returns the new folder's index, which becomes the parent of the next name. A
        // negative index means the write failed.
        parent = wallet.SaveFolder(*folder);
        if (parent < 0) return Fail("mkdir", "the folder \"" + walked + "\" cannot be written");
        made = folder->Id();
    }
    // When every name already existed, no folder was made, and this counts as a failure.
    if (!made) return Fail("mkdir", "\"" + args.Positional()[2] + "\" exists already");
    if (!CloseAfterCommand("mkdir", wallet)) return EXIT_FAILED;
    std::printf("%s\n", IdHex(*made).c_str());
    return EXIT_OK;
}

// Renames the item found by path. The new name is taken as UTF-8 and must not be empty.
int RunRename(const Arguments& args) {
    if (args.Positional().size() != 4) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("rename", args.Positional()[1], false, wallet)) return EXIT_FAILED;
    const int index = FindItem(wallet, args.Positional()[2]);
    if (index < 0) return Fail("rename", "no item \"" + args.Positional()[2] + "\"");
    const std::u16string name = ql::Utf8ToUtf16(args.Positional()[3]);
    if (name.empty()) return Fail("rename", "a name cannot be empty");
    if (!wallet.RenameItem(index, name)) return Fail("rename", "the item cannot be renamed");
    return CloseAfterCommand("rename", wallet) ? EXIT_OK : EXIT_FAILED;
}

// Moves an item under FOLDERPATH. FindFolder gives kNoFolder when nothing matches and kTopLevel
// for the top level.
int RunMv(const Arguments& args) {
    if (args.Positional().size() != 4) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("mv", args.Positional()[1], false, wallet)) return EXIT_FAILED;
    const int index = FindItem(wallet, args.Positional()[2]);
    if (index < 0) return Fail("mv", "no item \"" + args.Positional()[2] + "\"");
    const int folder = FindFolder(wallet, args.Positional()[3]);
    if (folder == kNoFolder) return Fail("mv", "no folder \"" + args.Positional()[3] + "\"");
    // Cards cannot sit at the top level; folders may.
    if (folder == kTopLevel && wallet.ItemAt(index)->Kind() == ql::ITEM_CARD) {
        return Fail("mv", "a card goes into a folder, not the top level");
    }
    // Any other refusal comes from MoveItem itself, with the cases its message names.
    if (!wallet.MoveItem(index, folder)) {
        return Fail("mv",
                    "the item cannot be moved there (the forms folder stays where it is, "
                    "and a folder cannot go inside itself)");
    }
    return CloseAfterCommand("mv", wallet) ? EXIT_OK : EXIT_FAILED;
}

// Deletes an item and everything below it. The forms folder is refused.
int RunRm(const Arguments& args) {
    if (args.Positional().size() != 3) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("rm", args.Positional()[1], false, wallet)) return EXIT_FAILED;
    const int index = FindItem(wallet, args.Positional()[2]);
    if (index < 0) return Fail("rm", "no item \"" + args.Positional()[2] + "\"");
    if (wallet.ItemAt(index)->Kind() == ql::ITEM_FORMS_FOLDER) {
        return Fail("rm", "the forms folder cannot be deleted");
    }
    // A folder goes with everything below it, the folder first, as the application deletes.
    std::vector<int> doomed{index};
    // In tree order an item's descendants follow it directly with a greater depth. For an item at
    // depth 1 followed by depths 2, 3, 2, 1, the three deeper entries are collected and the scan
    // stops at the next 1.
    const auto tree = ql::WalletTreeOrder(wallet);
    for (std::size_t k = 0; k < tree.size(); ++k) {
        if (tree[k].index != index) continue;
        for (std::size_t j = k + 1; j < tree.size() && tree[j].depth > tree[k].depth; ++j) {
            doomed.push_back(tree[j].index);
        }
        break;
    }
    // Items are deleted in doomed order, the item itself first. A failure returns before
    // CloseAfterCommand runs.
    for (const int i : doomed) {
        if (!wallet.DeleteItem(i)) return Fail("rm", "the item cannot be deleted");
    }
    return CloseAfterCommand("rm", wallet) ? EXIT_OK : EXIT_FAILED;
}

// Each registration gives the name, usage text, options and the allowed count of positional words.
// The count does not include the command name.
const CommandRegistration kLs({.name = "ls",
                               .usage = "FILE [--json]",
                               .flags = {"json"},
                               .minWords = 1,
                               .maxWords = 1,
                               .run = RunLs});
const CommandRegistration kShow({.name = "show",
                                 .usage = "FILE ITEM [--json]",
                                 .flags = {"json"},
                                 .minWords = 2,
                                 .maxWords = 2,
                                 .run = RunShow});
const CommandRegistration kMkdir(
    {.name = "mkdir", .usage = "FILE PATH", .minWords = 2, .maxWords = 2, .run = RunMkdir});
const CommandRegistration kRename(
    {.name = "rename", .usage = "FILE ITEM NAME", .minWords = 3, .maxWords = 3, .run = RunRename});
const CommandRegistration kMv(
    {.name = "mv", .usage = "FILE ITEM FOLDERPATH", .minWords = 3, .maxWords = 3, .run = RunMv});
const CommandRegistration kRm(
    {.name = "rm", .usage = "FILE ITEM", .minWords = 2, .maxWords = 2, .run = RunRm});

}  // namespace
}  // namespace qlwallet
