// Numbered user-interface strings from the string module, and the small helpers that show them.
#pragma once

#include <windows.h>

namespace ql::win32 {

// The text of a numbered string, empty when the module lacks it. It stays valid for the next
// nine loads (a ring of ten buffers of 1024 units).
const wchar_t* LoadUiString(int id);

// Points the core's numbered strings at the string module (strings it lacks stay English), or
// with false back at English. Off before the module is freed.
void UseStringModuleForCore(bool on);

// A message box whose text and caption are numbered strings.
int UiMessageBox(HWND owner, int textId, int captionId, UINT style);

// Sets a dialog control's text to a numbered string.
void SetControlText(HWND dialog, int control, int id);

}  // namespace ql::win32
