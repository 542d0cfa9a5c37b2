// qlwallet form-import: a custom forms file into the wallet's forms folder, after showing what
// it is and asking (unless --yes). Prints the new form's id.
#include <cstdio>

#include "cards/forms_exchange.h"
#include "command.h"
#include "terminal_questions.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

int RunFormImport(const Arguments& args) {
    const auto& words = args.Positional();
    // The words are the command name, the wallet file and the forms file.
    if (words.size() != 3) return EXIT_USAGE;
    ql::Wallet wallet;
    if (!OpenForCommand("form-import", words[1], false, wallet)) return EXIT_FAILED;
    // --yes is passed to the questions object, so the confirmation shown after the form's details
    // need not be typed.
    TerminalQuestions questions("form-import", args.Has("yes"));
    const ql::FormImport result = ql::ImportFormsFile(wallet, WidePath(words[2]), questions);
    // The id is read before closing, while result.index still refers to the open wallet. Any other
    // status leaves a default id, which is never printed.
    const ql::ItemId id =
        result.status == ql::FORM_IMPORTED ? wallet.ItemAt(result.index)->Id() : ql::ItemId{};
    // The wallet is closed before the status is looked at. A declined or failed import still
    // closes it, and a close failure takes precedence over every status.
    if (!CloseAfterCommand("form-import", wallet)) return EXIT_FAILED;
    switch (result.status) {
        case ql::FORM_IMPORTED:
            std::printf("%s\n", IdHex(id).c_str());
            return EXIT_OK;
        case ql::FORM_DECLINED:
            // A declined import is not an error: nothing is printed and the exit status is
            // EXIT_OK.
            return EXIT_OK;
        case ql::FORM_UNREADABLE:
            return Fail("form-import", words[2] + " is not a custom forms file, or it is damaged");
        case ql::FORM_NO_FORMS_FOLDER:
            return Fail("form-import", "the wallet has no forms folder");
        default:
            return Fail("form-import", "the form cannot be written into the wallet");
    }
}

const CommandRegistration kFormImport({.name = "form-import",
                                       .usage = "FILE FORMFILE [--yes]",
                                       .flags = {"yes"},
                                       .minWords = 2,
                                       .maxWords = 2,
                                       .run = RunFormImport});

}  // namespace
}  // namespace qlwallet
