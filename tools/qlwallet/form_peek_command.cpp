// qlwallet form-peek: what a custom forms file holds (name, description, author, date and the
// first field names), without a wallet.
#include <cstdio>

#include "cards/forms_exchange.h"
#include "command.h"
#include "terminal_questions.h"
#include "wallet_access.h"

namespace qlwallet {
namespace {

int RunFormPeek(const Arguments& args) {
    const auto& words = args.Positional();
    if (words.size() != 2) return EXIT_USAGE;
    const auto preview = ql::FormsFilePreview(WidePath(words[1]));
    if (!preview)
        return Fail("form-peek", words[1] + " is not a custom forms file, or it is damaged");
    const std::string text = TerminalText(*preview);
    std::printf("%s%s", text.c_str(), !text.empty() && text.back() == '\n' ? "" : "\n");
    return EXIT_OK;
}

const CommandRegistration kFormPeek(
    {.name = "form-peek", .usage = "FORMFILE", .minWords = 1, .maxWords = 1, .run = RunFormPeek});

}  // namespace
}  // namespace qlwallet
