// qlwallet export: the whole wallet, a folder with everything below it, or one card as a text
// file (and attachment files) in a folder named after the wallet below --out.
#include <cstdio>

#include "cards/text_export.h"
#include "command.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

int RunExport(const Arguments& args) {
    const auto& words = args.Positional();
    const auto out = args.Value("out");
    // words includes the command name, so two or three words means FILE with an optional ITEM; a
    // missing or empty --out is a usage error.
    if (words.size() < 2 || words.size() > 3 || !out || out->empty()) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("export", words[1], true, wallet)) return EXIT_FAILED;

    ql::ExportOptions options;
    options.folder = WidePath(*out);
    options.includePasswords = args.Has("passwords");
    options.includeAttachments = args.Has("attachments");
    // Without ITEM, the whole wallet is exported with the defaults of ExportOptions.
    if (words.size() == 3) {
        options.selected = FindItem(wallet, words[2]);
        if (options.selected < 0) return Fail("export", "no item \"" + words[2] + "\"");
        // Any item that is not a card is exported as a folder with everything below it.
        const bool card = wallet.ItemAt(options.selected)->Kind() == ql::ITEM_CARD;
        options.selectionKind = card ? ql::SELECTION_CARD : ql::SELECTION_FOLDER;
        options.items = card ? ql::EXPORT_CARD : ql::EXPORT_FOLDER;
    }
    const ql::TextExportResult result = ql::WriteTextExport(wallet, options);
    // An empty path is how WriteTextExport reports failure.
    if (result.path.empty()) return Fail("export", "the text file cannot be written in " + *out);
    std::printf("%s\n", Narrow(result.path).c_str());
    return EXIT_OK;
}

// maxWords 2 allows the optional ITEM; RunExport still checks the count itself and refuses an
// empty --out.
const CommandRegistration kExport({.name = "export",
                                   .usage = "FILE [ITEM] --out DIR [--passwords] [--attachments]",
                                   .valued = {"out"},
                                   .flags = {"passwords", "attachments"},
                                   .minWords = 1,
                                   .maxWords = 2,
                                   .run = RunExport});

}  // namespace
}  // namespace qlwallet
