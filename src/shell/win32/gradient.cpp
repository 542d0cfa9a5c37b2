/*
 * Paints linear colour gradients with one solid brush per pixel line, each line's colour given by
 * GradientColour, and builds one-pixel-wide bitmaps of such gradients for tiling.
 */
#include "shell/win32/gradient.h"

#include "shell/display.h"

namespace ql::win32 {

void FillGradient(HDC dc, const RECT& rect, COLORREF start, COLORREF end, bool vertical) {
    // An empty or inverted rectangle gives no lines and paints nothing.
    const int n = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    for (int i = 0; i < n; ++i) {
        HBRUSH brush = CreateSolidBrush(GradientColour(start, end, i, n));
        RECT line = rect;
        if (vertical) {
            line.top = rect.top + i;
            line.bottom = line.top + 1;
        } else {
            line.left = rect.left + i;
            line.right = line.left + 1;
        }
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    }
}

HBITMAP MakeGradientBitmap(HDC dc, int height, COLORREF start, COLORREF end) {
    if (height <= 0) return nullptr;
    // The bitmap matches the given DC, not the memory DC, which would give a monochrome bitmap. It
    // is deselected before the memory DC is deleted, and the caller owns it.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 1, height);
    HDC memory = CreateCompatibleDC(dc);
    if (!bitmap || !memory) {
        if (bitmap) DeleteObject(bitmap);
        if (memory) DeleteDC(memory);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    FillGradient(memory, RECT{0, 0, 1, height}, start, end, true);
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

}  // namespace ql::win32
