/*
 * Keeps process-wide caches of GDI fonts. One is a slot table whose fonts are built from their
 * slot specs on first request. The other holds six tree fonts derived from the tree control's own
 * font, with a line height for each pair. Entries stay cached until ClearFontTable deletes them;
 * the next request then builds them again.
 */
#include "shell/win32/fonts.h"

#include <array>
#include <cwchar>

#include "shell/display.h"

namespace ql::win32 {
namespace {

constexpr wchar_t kFaceName[] = L"Tahoma";
constexpr int kTreeFonts = 6;
constexpr int kLineGap = 2;

struct FontTable {
    std::array<HFONT, kFontSlotCount> slots{};
    std::array<HFONT, kTreeFonts> tree{};
    std::array<int, kTreeFonts> lineHeight{};
};

FontTable& Table() {
    static FontTable table;
    return table;
}

// Vertical pixels per inch of the screen, falling back to 96 when no screen DC is available or it
// reports no positive value.
int PixelsPerInch() {
    HDC dc = GetDC(nullptr);
    const int ppi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return ppi > 0 ? ppi : 96;
}

// System GUI slots start from the stock GUI font. Other slots use the fixed face with a height
// computed from the points; 0 points leaves the height to the font mapper. The spec's weight
// applies in both cases.
HFONT MakeSlot(int slot) {
    const FontSlotSpec spec = FontSlot(slot);
    LOGFONTW font{};
    if (spec.systemGui) {
        if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font)) return nullptr;
    } else {
        font.lfHeight = spec.points > 0 ? FontHeight(spec.points, PixelsPerInch()) : 0;
        // At most LF_FACESIZE - 1 characters are copied, so the zeroed struct keeps the name
        // null-terminated.
        std::wcsncpy(font.lfFaceName, kFaceName, LF_FACESIZE - 1);
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfUnderline = spec.underline;
    }
    font.lfWeight = spec.weight;
    font.lfQuality = DEFAULT_QUALITY;  // ClearType is the card view's choice
    return CreateFontIndirectW(&font);
}

// Height in pixels of the font's text as drawn in the window's DC; the old font is selected back
// before the DC is released.
int TextHeight(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return metrics.tmHeight;
}

// Copies the tree's font, or the stock GUI font when the tree has none, into three sizes, each in
// normal and bold weight. With a height of -11 and a one-point step of -1, the heights are -11,
// -10 (smaller) and -13 (larger); a positive height instead loses 1 or gains 2 pixels. Each pair's
// line height is measured from its normal font and shared by its bold one.
void MakeTreeFonts(HWND tree) {
    FontTable& table = Table();
    HFONT base = reinterpret_cast<HFONT>(SendMessageW(tree, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (!GetObjectW(base ? static_cast<HGDIOBJ>(base) : GetStockObject(DEFAULT_GUI_FONT),
                    sizeof(font), &font)) {
        return;
    }
    const int ppi = PixelsPerInch();
    const int height = font.lfHeight;
    const int step = FontHeight(1, ppi);  // one point, negative
    const int heights[3] = {height, height < 0 ? height - step : height - 1,
                            height < 0 ? height + 2 * step : height + 2};
    for (int pair = 0; pair < 3; ++pair) {
        for (int bold = 0; bold < 2; ++bold) {
            LOGFONTW f = font;
            f.lfHeight = heights[pair];
            f.lfWeight = bold ? FW_BOLD : FW_NORMAL;
            const int index = pair * 2 + bold;
            table.tree[static_cast<std::size_t>(index)] = CreateFontIndirectW(&f);
        }
        const int line = TextHeight(tree, table.tree[static_cast<std::size_t>(pair * 2)]) + kLineGap;
        table.lineHeight[static_cast<std::size_t>(pair * 2)] = line;
        table.lineHeight[static_cast<std::size_t>(pair * 2 + 1)] = line;
    }
}

}  // namespace

HFONT TableFont(int slot) {
    // Out-of-range slots give null. A font that fails to build stays null and is tried again on
    // the next request.
    if (slot < 0 || slot >= kFontSlotCount) return nullptr;
    HFONT& font = Table().slots[static_cast<std::size_t>(slot)];
    if (!font) font = MakeSlot(slot);
    return font;
}

// Reads the user's font size DWORD from the registry, using 0 when the key or value is missing or
// is not a DWORD. It then maps that size, the points and the weight onto a slot.
HFONT FontForSize(int points, bool bold) {
    HKEY key = nullptr;
    DWORD size = 0, type = 0, bytes = sizeof(size);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"ControlPanel\\Accessibility", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        if (RegQueryValueExW(key, L"FontSize", nullptr, &type, reinterpret_cast<BYTE*>(&size),
                             &bytes) != ERROR_SUCCESS || type != REG_DWORD) {
            size = 0;
        }
        RegCloseKey(key);
    }
    return TableFont(FontSlotFor(points, bold, SystemFontPoints(size)));
}

void ClearFontTable() {
    FontTable& table = Table();
    for (HFONT& f : table.slots) {
        if (f) DeleteObject(f);
        f = nullptr;
    }
    for (HFONT& f : table.tree) {
        if (f) DeleteObject(f);
        f = nullptr;
    }
    table.lineHeight = {};
}

HFONT TreeFont(HWND tree, int index) {
    if (index < 0 || index >= kTreeFonts) return nullptr;
    // The first normal font marks the six as built; the tree handle is used only while they are
    // being built.
    if (!Table().tree[0]) MakeTreeFonts(tree);
    return Table().tree[static_cast<std::size_t>(index)];
}

int TreeFontLineHeight(HWND tree, int index) {
    // 0 when the index is out of range or its font could not be made.
    if (!TreeFont(tree, index)) return 0;
    return Table().lineHeight[static_cast<std::size_t>(index)];
}

}  // namespace ql::win32
