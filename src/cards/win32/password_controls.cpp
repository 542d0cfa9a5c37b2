/*
 * Helpers shared by the password dialogs: reading control text into a string while zeroing the
 * temporary buffer, saving and restoring an edit box's text with its selection, wiping strings,
 * and showing a message box with the chosen icon.
 */
#include "cards/win32/password_controls.h"

#include <vector>

#include "shell/win32/ui_strings.h"

namespace ql::win32 {
namespace {

// MessageIcon::None, or any value not listed, gives no icon style.
UINT IconStyle(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Stop:
            return MB_ICONSTOP;
        case MessageIcon::Exclamation:
            return MB_ICONEXCLAMATION;
        case MessageIcon::Information:
            return MB_ICONINFORMATION;
        case MessageIcon::None:
            break;
    }
    return 0;
}

}  // namespace

std::u16string ReadControlText(HWND dialog, int control, std::size_t maxLength) {
    std::vector<wchar_t> buffer(maxLength + 1, L'\0');
    const UINT length =
        GetDlgItemTextW(dialog, control, buffer.data(), static_cast<int>(buffer.size()));
    // The length the control reports is used, so the string holds exactly the characters copied,
    // at most maxLength of them.
    std::u16string text(reinterpret_cast<const char16_t*>(buffer.data()), length);
    // The temporary buffer is zeroed, so only the returned string holds the text.
    SecureZeroMemory(buffer.data(), buffer.size() * sizeof(wchar_t));
    return text;
}

EditText ReadEditText(HWND edit, std::size_t maxLength) {
    EditText text;
    text.text = ReadControlText(GetParent(edit), GetDlgCtrlID(edit), maxLength);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    text.selectionStart = start;
    text.selectionEnd = end;
    return text;
}

void WriteEditText(HWND edit, const EditText& text) {
    SetWindowTextW(edit, reinterpret_cast<const wchar_t*>(text.text.c_str()));
    // The selection is set after the text, because replacing the text resets it.
    SendMessageW(edit, EM_SETSEL, text.selectionStart, text.selectionEnd);
}

void Wipe(std::u16string& text) {
    // SecureZeroMemory is not removed by the optimizer, so the characters are overwritten before
    // the string is cleared.
    SecureZeroMemory(text.data(), text.size() * sizeof(char16_t));
    text.clear();
}

void ShowPasswordMessage(HWND owner, int textId, int captionId, MessageIcon icon) {
    UiMessageBox(owner, textId, captionId, MB_OK | IconStyle(icon));
}

}  // namespace ql::win32
