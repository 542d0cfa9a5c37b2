// Process start-up, the message loop and shutdown.
#pragma once

#include <windows.h>

namespace ql::win32 {

inline constexpr wchar_t kResourceFailureText[] = L"Failed to load resources.  Please re-install.";
inline constexpr int kStringWelcome = 20580;
inline constexpr int kStringInformationCaption = 20001;

// Runs the application with its command line; returns the exit code of the message loop, or
// 0 when start-up ends early (no language module, no window, a form file to import).
int RunApplication(HINSTANCE instance, const wchar_t* commandLine);

// Pumps messages through the accelerator table until WM_QUIT; returns its code.
int RunMessageLoop(HWND mainWindow, HACCEL accelerators);

}  // namespace ql::win32
