// The main window's command table: one entry per command id, driving both WM_COMMAND and the
// enabling of menu items as a menu opens. A command whose menu item would be grey is refused
// with the error beep, whether it comes from a menu, a key, a toolbar button or another process.
#pragma once

#include <windows.h>

namespace ql::win32 {

// WM_COMMAND: `code` is the notification code (1 for an accelerator), `source` the control.
void OnMainCommand(HWND mainWindow, int command, int code, HWND source);

// WM_INITMENUPOPUP: enables the items of a menu or context menu for the selected node and sets
// the Delete item's text.
void OnInitMenuPopup(HWND mainWindow, HMENU menu);

// Whether the command may run now, as its menu item would show.
bool IsMainCommandEnabled(int command);

}  // namespace ql::win32
