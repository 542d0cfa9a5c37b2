// Where commands hand over to windows that other parts of the shell own (the card window has its
// own seam in card_opener.h): the find box, export and import, display and security and the recent files.
// Each owner sets its hook once at start-up; until then a command without its window answers
// with a soft beep, so no menu item is dead. Tests set the shell opener to see what would open.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ql::win32 {

// A command whose window belongs to another part: Display (829), Security (830), Export (833),
// the forms import (859, and Import 834 on the forms folder), the table import (3125 after the
// question), Go (824, 1003) and the recent files (40700-40703).
using CommandHook = std::function<void(HWND mainWindow, int command)>;
void SetCommandHook(int command, CommandHook hook);
// Runs the command's hook; a soft beep when it has none.
void RunCommandHook(HWND mainWindow, int command);

// Opens a file or web address with the shell's "open" verb.
using ShellOpenHook = std::function<void(HWND owner, const std::wstring& target)>;
void SetShellOpenHook(ShellOpenHook hook);  // none: ShellExecuteW
void ShellOpen(HWND owner, const std::wstring& target);

}  // namespace ql::win32
