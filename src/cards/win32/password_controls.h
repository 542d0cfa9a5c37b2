// What the two password dialogs share: reading and writing their edit boxes with the caret,
// wiping typed passwords, and their messages.
#pragma once

#include <windows.h>

#include <string>

#include "cards/password_rules.h"

namespace ql::win32 {

// At most `maxLength` characters of a control's text.
std::u16string ReadControlText(HWND dialog, int control, std::size_t maxLength);

EditText ReadEditText(HWND edit, std::size_t maxLength);
void WriteEditText(HWND edit, const EditText& text);

// Overwrites a password's characters before the memory is given back.
void Wipe(std::u16string& text);

// A message box with a numbered text and caption and the icon of a password rule.
void ShowPasswordMessage(HWND owner, int textId, int captionId, MessageIcon icon);

}  // namespace ql::win32
