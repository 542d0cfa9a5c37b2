// The main window's messages that belong to its tree and bar: notifications, the context menu,
// dragging, WM_DROP_ITEM, WM_RESORT_ITEM, WM_CARD_CLOSED and painting the strip under the bar.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace ql::win32 {

// True when the message was handled; `result` is then what the window procedure returns.
bool HandleTreeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// WM_CARD_CLOSED: 3 the card was saved, 4 it was deleted in the card window.
void OnCardClosed(HWND window, WPARAM result);
// WM_RESORT_ITEM: puts a renamed node back in order among its siblings.
void OnResortItem(HWND window, HTREEITEM node);

}  // namespace ql::win32
