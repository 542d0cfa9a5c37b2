// Gradient fills of the bar, the strip under it and the caption strips of dialogs.
#pragma once

#include <windows.h>

namespace ql::win32 {

// Fills `rect` line by line from `start` to `end`: rows when `vertical`, else columns.
void FillGradient(HDC dc, const RECT& rect, COLORREF start, COLORREF end, bool vertical);

// A bitmap one pixel wide and `height` high with the vertical gradient, to tile a band.
HBITMAP MakeGradientBitmap(HDC dc, int height, COLORREF start, COLORREF end);

}  // namespace ql::win32
