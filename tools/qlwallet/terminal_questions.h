// The export and import flows' questions on the terminal: the question on standard error, the
// answer a line of standard input ("y", "n" or "c"), so a script can pipe its answers after the
// password. Messages go to standard error too.
#pragma once

#include <string>

#include "cards/exchange_questions.h"

namespace qlwallet {

class TerminalQuestions : public ql::ExchangeQuestions {
  public:
    // Messages start with "qlwallet COMMAND: ". With `yesToAll` every question is answered Yes
    // without being shown.
    explicit TerminalQuestions(std::string command, bool yesToAll = false)
        : command_(std::move(command)), yesToAll_(yesToAll) {}

    ql::Answer Ask(std::u16string_view text, int caption, ql::QuestionButtons buttons,
                   ql::MessageIcon icon) override;
    void Tell(std::u16string_view text, int caption, ql::MessageIcon icon) override;

  private:
    std::string command_;
    bool yesToAll_;
};

// UTF-8 for the terminal, with CR LF line ends as plain LF.
std::string TerminalText(std::u16string_view text);

}  // namespace qlwallet
