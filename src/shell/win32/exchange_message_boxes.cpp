/*
 * Implements the exchange questions as Win32 message boxes owned by one window. Each call loads
 * its caption from the UI strings by id, converts the UTF-16 text to a wide string, and maps the
 * chosen icon and buttons onto MessageBoxW styles.
 */
#include "shell/win32/exchange_message_boxes.h"

#include <string>

#include "shell/win32/command_seams.h"
#include "shell/win32/ui_strings.h"

namespace ql::win32 {
namespace {

UINT IconStyle(MessageIcon icon) {
    switch (icon) {
        case ICON_QUESTION:
            return MB_ICONQUESTION;
        case ICON_STOP:
            return MB_ICONSTOP;
        default:
            return MB_ICONINFORMATION;
    }
}

// Copies each UTF-16 unit into a wchar_t; on Windows both are 16 bits, so the text keeps its code
// units unchanged.
std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }

}  // namespace

Answer MessageBoxQuestions::Ask(std::u16string_view text, int caption, QuestionButtons buttons,
                                MessageIcon icon) {
    const UINT style = (buttons == BUTTONS_YES_NO_CANCEL ? MB_YESNOCANCEL : MB_YESNO) |
                       IconStyle(icon);
    const std::wstring captionText = LoadUiString(caption);
    switch (MessageBoxW(owner_, Wide(text).c_str(), captionText.c_str(), style)) {
        case IDYES:
            return ANSWER_YES;
        case IDCANCEL:
            // An IDCANCEL from a two-button box is reported as No, so callers of Yes/No questions
            // see only Yes or No.
            return buttons == BUTTONS_YES_NO_CANCEL ? ANSWER_CANCEL : ANSWER_NO;
        default:
            return ANSWER_NO;
    }
}

void MessageBoxQuestions::Tell(std::u16string_view text, int caption, MessageIcon icon) {
    const std::wstring captionText = LoadUiString(caption);
    MessageBoxW(owner_, Wide(text).c_str(), captionText.c_str(), MB_OK | IconStyle(icon));
}

void MessageBoxQuestions::OpenDocument(const std::u16string& path) {
    ShellOpen(owner_, Wide(path));
}

}  // namespace ql::win32
