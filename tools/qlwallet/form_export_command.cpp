// qlwallet form-export: a card as a custom forms file ("NAME_DDMMYYYY.qlx") in --out.
#include <cstdio>

#include "base/text.h"
#include "cards/forms_exchange.h"
#include "command.h"
#include "terminal_questions.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

int RunFormExport(const Arguments& args) {
    const auto& words = args.Positional();
    const auto out = args.Value("out");
    // Three positional words are needed: the command name, the wallet file and the card. --out
    // must be given and not empty, else main prints the usage.
    if (words.size() != 3 || !out || out->empty()) return EXIT_USAGE;
    ql::Wallet wallet;
    // The wallet is opened with true, as the read-only commands ls, show and search do. No
    // CloseAfterCommand follows, since nothing in the wallet changes.
    if (!OpenForCommand("form-export", words[1], true, wallet)) return EXIT_FAILED;
    const int index = FindItem(wallet, words[2]);
    if (index < 0 || wallet.ItemAt(index)->Kind() != ql::ITEM_CARD)
        return Fail("form-export", "no card \"" + words[2] + "\"");

    ql::FormExportOptions options;
    options.folder = WidePath(*out);
    options.excludeData = args.Has("no-data");
    options.author = ql::Utf8ToUtf16(args.Value("author").value_or(""));
    options.description = ql::Utf8ToUtf16(args.Value("description").value_or(""));
    TerminalQuestions questions("form-export");
    // The folder, author and description reach ExportForm as UTF-16. The path it returns is
    // printed, so a script can pick up the written file.
    const std::u16string path = ql::ExportForm(wallet, index, options, questions);
    if (path.empty()) return EXIT_FAILED;  // the message said why
    std::printf("%s\n", Narrow(path).c_str());
    return EXIT_OK;
}

const CommandRegistration kFormExport(
    {.name = "form-export",
     .usage = "FILE CARD --out DIR [--no-data] [--author TEXT] [--description TEXT]",
     .valued = {"out", "author", "description"},
     .flags = {"no-data"},
     .minWords = 2,
     .maxWords = 2,
     .run = RunFormExport});

}  // namespace
}  // namespace qlwallet
