// What the main window's tree does with its notifications: colours, activation, keys, label
// editing, the context menus and the start of a drag.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace ql::win32 {

// The tree's WM_NOTIFY; the value the notification returns.
LRESULT OnTreeNotify(HWND mainWindow, NMHDR* header);

// Activates a node: roots toggle in view mode; a card opens in the card window (mode 0 view,
// 7 edit); a folder toggles. `byClick` applies the rule that a click on a card that was not
// the selected node only selects it.
void ActivateNode(HWND mainWindow, HTREEITEM node, int mode, bool byClick);

// Allows one label edit and starts it on the selected node (the Rename command).
void StartRename(HWND tree);

// The context menu for a node (null: the menu of no node), items enabled and translated; the
// caller destroys it. Its first pop-up is what is shown.
HMENU BuildContextMenu(HWND tree, HTREEITEM node);
// WM_CONTEXTMENU of the tree: `screen` is the click, or (-1, -1) from the keyboard.
void ShowTreeContextMenu(HWND mainWindow, HWND tree, POINT screen);

}  // namespace ql::win32
