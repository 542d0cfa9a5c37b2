// The bar of the main window: a rebar with the toolbar, the Go toolbar and the find box band,
// on a gradient from "Color.BarStart" to "Color.BarEnd", texts in "Color.BarText".
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace ql::win32 {

// Creates the bar as a child of the main window and records it and the find box in the
// application state; null on failure.
HWND CreateMainBar(HWND mainWindow, HINSTANCE instance);

// The bar's height in pixels; 0 without a bar.
int MainBarHeight();

// WM_NOTIFY of the bar's toolbars (custom draw); true when handled.
bool OnBarNotify(NMHDR* header, LRESULT& result);

// Frees the band backgrounds (the bar itself goes with its window).
void DestroyMainBarResources();

}  // namespace ql::win32
