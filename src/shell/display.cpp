/*
 * Stateless display arithmetic: font slot parameters and the slot for a chosen size, pixel
 * heights, gradient steps, image list indices, the mapping between stored sizes and size list
 * entries, picture types and placement, and reuse of a composed background.
 */
#include "shell/display.h"

#include <array>
#include <cmath>
#include <string>

namespace ql {
namespace {

constexpr std::array<double, 6> kSizes = {8, 9, 10, 11, 12, 16};
constexpr int kNormal = 400, kBold = 700;

}  // namespace

FontSlotSpec FontSlot(int slot) {
    if (slot < 0 || slot >= kFontSlotCount) return {0, kNormal, false, false};
    // Slots 0-17 are three rows of the six sizes: 0-5 normal, 6-11 bold, 12-17 normal and
    // underlined. Example: slot 14 is 10 points, normal, underlined.
    if (slot < 18) {
        return {kSizes[static_cast<std::size_t>(slot % 6)], slot / 6 == 1 ? kBold : kNormal,
                slot >= 12, false};
    }
    switch (slot) {
        case 18:
            return {10, kBold, false, false};
        case 19:
            return {0, kNormal, false, false};
        case 20:
            return {0, kNormal, false, true};
        case 21:
            return {0, kBold, false, true};
        case 22:
            return {8.5, kNormal, false, false};
        case 23:
            return {8.5, kBold, false, false};
        case 24:
            return {8.5, kBold, true, false};
        default:
            // Slots 25-27 are 7 points, bold when the slot is an odd distance from 25, so 26 is
            // bold.
            return {7, (slot - 25) % 2 ? kBold : kNormal, false, false};
    }
}

int SystemFontPoints(uint32_t accessibilityFontSize) {
    return accessibilityFontSize == 2 ? 16 : 11;
}

int FontSlotFor(int points, bool bold, int systemPoints) {
    // Example: 10 points bold gives 10 - 8 + 6 = 8, which FontSlot makes 10 points bold; sizes
    // above 12 go to the 16-point slots, sizes below 8 to the 7-point ones.
    if (points == 0) points = systemPoints;
    if (points < 8) return bold ? 26 : 25;
    if (points > 12) return bold ? 11 : 5;
    return points - 8 + (bold ? 6 : 0);
}

int FontHeight(double points, int pixelsPerInch) {
    return -static_cast<int>(std::lround(points * pixelsPerInch / 72.0));
}

Rgb GradientColour(Rgb start, Rgb end, int i, int n) {
    if (n <= 0) return start;
    Rgb out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int s = static_cast<int>((start >> shift) & 0xFF);
        const int e = static_cast<int>((end >> shift) & 0xFF);
        // Each of the three low bytes is interpolated on its own with integer division: red from 0
        // to 255 at i = 1 of n = 2 gives 127. The top byte stays 0.
        const int c = s + (e - s) * i / n;
        out |= static_cast<Rgb>(c & 0xFF) << shift;
    }
    return out;
}

int ItemImageIndex(uint32_t icon, bool isFolder, int customIndex) {
    constexpr uint32_t kCustom = 0xFFFFFFFF;
    // An own icon is used only when its index lies past the overlays and built-in icons. Example:
    // built-in number 5 gives 9; number 200 on a folder gives 76.
    if (icon == kCustom && customIndex >= kOverlayImages + kBuiltInItemIcons) return customIndex;
    if (icon == kCustom || icon >= static_cast<uint32_t>(kBuiltInItemIcons)) {
        return kOverlayImages + (isFolder ? kDefaultFolderIcon : kDefaultCardIcon);
    }
    return kOverlayImages + static_cast<int>(icon);
}

int MainSizeEntry(uint32_t fontMain, uint32_t fontMainStyle) {
    const int bold = (fontMainStyle & 1) ? 3 : 0;
    if (fontMain >= 1 && fontMain <= 8) return bold;
    if (fontMain == 9) return 1 + bold;
    if (fontMain >= 10 && fontMain <= 12) return 2 + bold;
    // Any other stored size, bold or not, falls back to entry 1, 9 points normal.
    return 1;
}

StoredSize MainSizeOf(int entry) {
    constexpr uint32_t points[3] = {8, 9, 11};
    if (entry < 0 || entry > 5) entry = 1;
    // Entries 0-2 are 8, 9 and 11 points, 3-5 the same in bold, so a stored 10 or 12 comes back as
    // 11.
    return {points[entry % 3], entry >= 3};
}

int CardSizeEntry(uint32_t fontCard) {
    if (fontCard >= 1 && fontCard <= 8) return 0;
    if (fontCard >= 10 && fontCard <= 12) return 2;
    return 1;
}

uint32_t CardSizeOf(int entry) { return MainSizeOf(entry < 0 || entry > 2 ? 1 : entry).points; }

int PictureTypeOf(std::u16string_view fileName) {
    const std::size_t dot = fileName.rfind(u'.');
    if (dot == std::u16string_view::npos) return 0;
    std::u16string ext(fileName.substr(dot + 1));
    for (char16_t& c : ext) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    if (ext == u"bmp") return 1;
    if (ext == u"jpg" || ext == u"jpeg") return 2;
    if (ext == u"gif") return 3;
    return 0;
}

Offset BackgroundOffset(int position, int areaWidth, int areaHeight, int width, int height) {
    // Position 10, tiled, is outside the grid and gets no offset.
    if (position < 1 || position > 9) return {0, 0};
    const int column = (position - 1) % 3;
    const int row = (position - 1) / 3;
    auto place = [](int part, int area, int size) {
        // Part 0 is left or top, 1 the centre, 2 right or bottom. Example: a 100 x 50 picture at
        // position 6 in 300 x 200 lies at (200, 75).
        if (size >= area || part == 0) return 0;
        return part == 1 ? (area - size) / 2 : area - size;
    };
    return {place(column, areaWidth, width), place(row, areaHeight, height)};
}

uint64_t PictureDigest(std::span<const uint8_t> bytes) {
    uint64_t digest = 0xcbf29ce484222325ULL;  // 64-bit FNV-1a, the length folded in last
    for (const uint8_t b : bytes) digest = (digest ^ b) * 0x100000001b3ULL;
    return (digest ^ bytes.size()) * 0x100000001b3ULL;
}

bool CompositionServes(const std::optional<BackgroundKey>& last, const BackgroundKey& next) {
    return last && *last == next && IsBackgroundPosition(next.position);
}

}  // namespace ql
