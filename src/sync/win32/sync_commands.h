// The main window's synchronisation commands: Synchronize Now and Synchronization Settings.
#pragma once

#include <windows.h>

namespace ql::win32 {

// Runs `command` when it is one of the two; false for any other command.
bool RunSyncCommand(HWND mainWindow, int command);

}  // namespace ql::win32
