// qlwallet import: a tab-separated table (a "Card Name" column, then one column per field) as
// cards in a new folder, asking about each card unless --yes.
#include <cstdio>

#include "cards/table_import.h"
#include "command.h"
#include "terminal_questions.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

int RunImport(const Arguments& args) {
    const auto& words = args.Positional();
    if (words.size() != 3) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("import", words[1], false, wallet)) return EXIT_FAILED;
    TerminalQuestions questions("import", args.Has("yes"));
    const ql::TableImportResult result = ql::ImportTable(wallet, WidePath(words[2]), questions);
    if (!CloseAfterCommand("import", wallet)) return EXIT_FAILED;
    // An unreadable file or a wrong layout was told already.
    if (result.status == ql::TABLE_UNREADABLE || result.status == ql::TABLE_BAD_LAYOUT)
        return EXIT_FAILED;
    if (result.status == ql::TABLE_SAVE_FAILED)
        Fail("import",
             "a card could not be saved; the import stopped (the count below is what the wallet "
             "kept)");
    std::printf("%d\n", static_cast<int>(result.cards.size()));
    return result.status == ql::TABLE_SAVE_FAILED ? EXIT_FAILED : EXIT_OK;
}

const CommandRegistration kImport({.name = "import",
                                   .usage = "FILE TABLE [--yes]",
                                   .flags = {"yes"},
                                   .minWords = 2,
                                   .maxWords = 2,
                                   .run = RunImport});

}  // namespace
}  // namespace qlwallet
