// Process start-up, the message loop and shutdown.
#pragma once

#include <windows.h>

namespace ql::win32 {

// Runs the application; returns the exit code of the message loop, 0 when start-up fails.
int RunApplication(HINSTANCE instance);

// Pumps messages through the accelerator table until WM_QUIT; returns its code.
int RunMessageLoop(HWND mainWindow, HACCEL accelerators);

}  // namespace ql::win32
