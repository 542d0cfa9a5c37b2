// The find box of the bar (control 2000): Enter runs it, Down arrow goes to the tree. Running
// it performs a hidden "::" command or searches the open wallet and shows the hits under the
// search results root.
#pragma once

#include <windows.h>

namespace ql::win32 {

// Puts the box's own key handling in front of the edit's and hooks Go (824, 1003) to run it.
void InstallFindBox();

// Reads the box and acts on its text (WM_FIND_NOW, Go).
void RunFindBox(HWND mainWindow);

}  // namespace ql::win32
