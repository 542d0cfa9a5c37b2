// Dragging nodes of the main window's tree: the mouse is captured by the main window, the tree
// scrolls while the cursor is held beyond its edge, and a drop posts WM_DROP_ITEM.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace ql::win32 {

void BeginTreeDrag(HWND mainWindow, HWND tree, HTREEITEM node);
bool IsTreeDragging();
void OnDragMouseMove(HWND mainWindow, POINT client);
void OnDragScrollTimer(HWND mainWindow);
void OnDragButtonUp(HWND mainWindow);

// WM_DROP_ITEM: drops the clipboard node onto `target`.
void OnDropItem(HWND mainWindow, HTREEITEM target);

}  // namespace ql::win32
