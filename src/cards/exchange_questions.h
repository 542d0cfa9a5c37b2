// How the export and import flows talk to the user: the application answers with message boxes,
// qlwallet on the terminal, tests with a script. Texts arrive ready to show; captions are
// numbered strings.
#pragma once

#include <string>
#include <string_view>

namespace ql {

enum QuestionButtons : int {
    BUTTONS_YES_NO = 1,
    BUTTONS_YES_NO_CANCEL = 2,
};

enum MessageIcon : int {
    ICON_INFORMATION = 1,
    ICON_QUESTION = 2,
    ICON_STOP = 3,
};

enum Answer : int {
    ANSWER_YES = 1,
    ANSWER_NO = 2,
    ANSWER_CANCEL = 3,
};

// Caption strings of the messages.
enum MessageCaption : int {
    CAPTION_INFORMATION = 20001,
    CAPTION_ERROR = 20500,
    CAPTION_QUESTION = 20504,
    CAPTION_FORM_EXPORTED = 20505,
};

class ExchangeQuestions {
  public:
    virtual ~ExchangeQuestions() = default;

    // A question with Yes and No (and Cancel) buttons. Closing the box answers No, or Cancel
    // when there is a Cancel button.
    virtual Answer Ask(std::u16string_view text, int caption, QuestionButtons buttons,
                       MessageIcon icon) = 0;
    // A message with an OK button.
    virtual void Tell(std::u16string_view text, int caption, MessageIcon icon) = 0;
    // Opens a written file with the program the system associates with it.
    virtual void OpenDocument(const std::u16string& path) { (void)path; }
};

}  // namespace ql
