// The font table (28 slots on one face name, made on first use) and the fonts derived from the
// tree's own font.
#pragma once

#include <windows.h>

namespace ql::win32 {

// The font of a slot; null when it cannot be made (the caller keeps the control's own font).
HFONT TableFont(int slot);
// The font for a size in points (0: the system size) and weight.
HFONT FontForSize(int points, bool bold);
// Deletes every font of the table and of the tree-derived pairs.
void ClearFontTable();

// Fonts derived from the tree's font: 0 base, 1 base bold, 2 one point smaller, 3 its bold,
// 4 two points larger, 5 its bold; each pair's line height is its text height plus 2 pixels.
HFONT TreeFont(HWND tree, int index);
int TreeFontLineHeight(HWND tree, int index);

}  // namespace ql::win32
