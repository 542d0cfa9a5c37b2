// Display decisions shared by the tree, the bar and the card view: font slots and heights,
// gradient colours, item image indices, the text size choices and background composition.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ql {

// ---------------- Font table ----------------
inline constexpr int kFontSlotCount = 28;
struct FontSlotSpec {
    double points;  // 0: the default height
    int weight;     // 400 or 700
    bool underline;
    bool systemGui;  // slots 20 and 21: the system's default GUI font
};
FontSlotSpec FontSlot(int slot);

// The slot for a size in points (0: the system size, `systemPoints`) and weight.
int FontSlotFor(int points, bool bold, int systemPoints = 11);
// The system size: 11 points, 16 when the accessibility "FontSize" setting is 2.
int SystemFontPoints(uint32_t accessibilityFontSize);
// -(points x pixels per inch / 72), rounded to the nearest pixel with halves away from zero.
int FontHeight(double points, int pixelsPerInch);

// ---------------- Colours ----------------
using Rgb = uint32_t;  // 0x00BBGGRR, as the platform stores colours
// The colour of line i of n of a gradient from `start` to `end`.
Rgb GradientColour(Rgb start, Rgb end, int i, int n);

// ---------------- Item images ----------------
inline constexpr int kOverlayImages = 4;       // list entries 0-3
inline constexpr int kBuiltInItemIcons = 144;  // list entries 4-147
inline constexpr int kMaxCustomIcons = 512;
inline constexpr int kDefaultCardIcon = 1;  // shown when an icon number is unusable
inline constexpr int kDefaultFolderIcon = 72;

// The image list index of an item: 4 + its built-in icon number; for an item with its own icon
// (`customIndex` its list index, -1 when not loaded) that index. An icon number past the list or
// an own icon that did not load falls back to the built-in default of the item's kind.
int ItemImageIndex(uint32_t icon, bool isFolder, int customIndex = -1);

// ---------------- Text sizes of the display dialog ----------------
// Entry 0-5 of the main size list from "FontMain" and "FontMainStyle".
int MainSizeEntry(uint32_t fontMain, uint32_t fontMainStyle);
// The points and style bit 0 stored back for a main size entry.
struct StoredSize {
    uint32_t points;
    bool bold;
};
StoredSize MainSizeOf(int entry);
// Entry 0-2 of the card size list from "FontCard", and back.
int CardSizeEntry(uint32_t fontCard);
uint32_t CardSizeOf(int entry);

// ---------------- Pictures ----------------
// 1 "bmp", 2 "jpg" or "jpeg", 3 "gif", 0 anything else; the extension's case is ignored.
int PictureTypeOf(std::u16string_view fileName);

// Where a picture of w x h lies in an area of W x H for background position 1-9 (3 x 3 grid
// row by row); offsets apply only where the picture is smaller than the area.
struct Offset {
    int x, y;
};
Offset BackgroundOffset(int position, int areaWidth, int areaHeight, int width, int height);
inline constexpr int kBackgroundTiled = 10;
inline bool IsBackgroundPosition(int position) { return position >= 1 && position <= 10; }

// What a composed background depends on: the picture (a digest of its file bytes, so that two
// cards with pictures of one size never share a composition), the position, the area and the
// colour around the picture.
struct BackgroundKey {
    uint64_t picture = 0;
    int position = 0;
    int width = 0, height = 0;
    Rgb colour = 0;
    bool operator==(const BackgroundKey&) const = default;
};
uint64_t PictureDigest(std::span<const uint8_t> bytes);
// Whether the composition made for `last` can be drawn again for `next`.
bool CompositionServes(const std::optional<BackgroundKey>& last, const BackgroundKey& next);

}  // namespace ql
