// The main window: its class, creation and window procedure.
#pragma once

#include <windows.h>

namespace ql::win32 {

inline constexpr wchar_t kMainWindowClass[] = L"Kestrel Quiverleaf Pro 2005";
inline constexpr wchar_t kMainWindowTitle[] = L"Quiverleaf Pro 5";

// Registers the main window class with the executable's icon and menu.
bool RegisterMainWindowClass(HINSTANCE instance);

// Creates the main window at its start-up place and size; null on failure.
HWND CreateMainWindow(HINSTANCE instance);

}  // namespace ql::win32
