// The export and import flows' questions and messages as message boxes over the main window.
#pragma once

#include <windows.h>

#include "cards/exchange_questions.h"

namespace ql::win32 {

class MessageBoxQuestions : public ExchangeQuestions {
  public:
    explicit MessageBoxQuestions(HWND owner) : owner_(owner) {}
    Answer Ask(std::u16string_view text, int caption, QuestionButtons buttons,
               MessageIcon icon) override;
    void Tell(std::u16string_view text, int caption, MessageIcon icon) override;
    void OpenDocument(const std::u16string& path) override;

  private:
    HWND owner_;
};

}  // namespace ql::win32
