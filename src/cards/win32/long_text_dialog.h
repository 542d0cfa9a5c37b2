// The long-text editor (dialog 126): a multi-line box for the text of the card editor's open
// text field, with date and time insertion and five text sizes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ql::win32 {

struct LongTextRequest {
    std::u16string title;  // the field's name
    std::u16string text;   // in: the editor's text; out: the edited text
    // Called with the edited text whenever it is taken (Done, OK, the close box, or the card
    // window ending its dialogs), before the dialog ends.
    std::function<void(const std::u16string&)> apply;
};

// True when the text was taken and differs from what it was.
bool EditLongText(HWND owner, LongTextRequest& request);

}  // namespace ql::win32
