/*
 * Puts the export and import flows' questions and messages on standard error and reads each answer
 * as one line of standard input. TerminalText turns the store's UTF-16 text into UTF-8 for both.
 * Ask keeps prompting until it gets an accepted first letter, and end of input ends the question
 * as closing the box would.
 */
#include "terminal_questions.h"

#include <cctype>
#include <cstdio>
#include <iostream>

#include "base/text.h"

namespace qlwallet {

std::string TerminalText(std::u16string_view text) {
    std::u16string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR is dropped only when an LF follows it, so "a\r\nb" becomes "a\nb" while a lone CR
        // is kept.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        plain += text[i];
    }
    return ql::Utf16ToUtf8(plain);
}

ql::Answer TerminalQuestions::Ask(std::u16string_view text, int, ql::QuestionButtons buttons,
                                  ql::MessageIcon) {
    // With yesToAll_ nothing is printed or read, so the flow can run with standard input given
    // over to other data.
    if (yesToAll_) return ql::ANSWER_YES;
    const bool withCancel = buttons == ql::BUTTONS_YES_NO_CANCEL;
    std::fprintf(stderr, "\n%s\n", TerminalText(text).c_str());
    for (;;) {
        std::fputs(withCancel ? "[y]es, [n]o or [c]ancel? " : "[y]es or [n]o? ", stderr);
        std::fflush(stderr);
        std::string line;
        if (!std::getline(std::cin, line)) {
            std::fputc('\n', stderr);
            return withCancel ? ql::ANSWER_CANCEL : ql::ANSWER_NO;  // as closing the box
        }
        // Only the first character counts, folded to lower case, so "Yes", "nope" and "Cancel" all
        // match; an empty line, any other letter, or "c" without a cancel button prompts again.
        const int c = line.empty() ? 0 : std::tolower(static_cast<unsigned char>(line[0]));
        if (c == 'y') return ql::ANSWER_YES;
        if (c == 'n') return ql::ANSWER_NO;
        if (c == 'c' && withCancel) return ql::ANSWER_CANCEL;
    }
}

void TerminalQuestions::Tell(std::u16string_view text, int, ql::MessageIcon) {
    std::fprintf(stderr, "qlwallet %s: %s\n", command_.c_str(), TerminalText(text).c_str());
}

}  // namespace qlwallet
