// The commands that change the wallet's items from the tree: new card and folder, cut, copy,
// paste, delete, rename, favourites, save to my forms and properties. Each checks its write and
// answers a failure with an error, leaving the tree as the wallet is.
#pragma once

#include <windows.h>

#include "shell/item_clipboard.h"

namespace ql::win32 {

// The tree's clipboard; emptied whenever another wallet is shown.
ItemClipboard& TreeClipboard();

// Clears a pending Cut (its mark and the clipboard); a Copy stays.
void EndPendingCut();

void RunNewCard(HWND mainWindow);
void RunNewFolder(HWND mainWindow);
void RunCut(HWND mainWindow);
void RunCopy(HWND mainWindow);
void RunPaste(HWND mainWindow);
void RunDelete(HWND mainWindow);  // also Remove and Clear
void RunRename(HWND mainWindow);
void RunAddToFavorites(HWND mainWindow);
void RunSaveToMyForms(HWND mainWindow);
void RunProperties(HWND mainWindow);
void RunImport(HWND mainWindow);

}  // namespace ql::win32
