// The main window: its class, creation, placement and window procedure.
#pragma once

#include <windows.h>

#include "shell/settings.h"

namespace ql::win32 {

inline constexpr wchar_t kMainWindowClass[] = L"Kestrel Quiverleaf Pro 2005";
inline constexpr wchar_t kMainWindowTitle[] = L"Quiverleaf Pro 5";
inline constexpr wchar_t kNoWalletCaption[] = L"Quiverleaf Pro 2005";

// Registers the main window class with the executable's icon and menu.
bool RegisterMainWindowClass(HINSTANCE instance);

// Creates the main window at its start-up place and size; null on failure.
HWND CreateMainWindow(HINSTANCE instance);

// Lays the bar out at the top and the tree in the rest of the client area.
void LayOutChildren(HWND window);

// Puts the window where a stored placement record says; false when the record is not usable.
// A minimised window comes back in its normal state.
bool ApplyWindowPlacement(HWND window, const Placement& placement);

// The window's placement record, as "WindowPlacement" stores it.
Placement GetPlacementRecord(HWND window);

}  // namespace ql::win32
