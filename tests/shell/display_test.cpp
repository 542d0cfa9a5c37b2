/*
 * Checks the display helpers with fixed inputs and exact expected outputs: font slots and pixel
 * heights, gradient colours, image list indices, text size choices, picture type by file name,
 * background placement, and the key that decides when a background composition can be reused.
 */
#include "shell/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace ql {
namespace {

TEST(Display, FontSlotsAndHeights) {
    // Each tuple gives the points, whether the font is bold, and the slot expected.
    const std::tuple<int, bool, int> slots[] = {
        {0, false, 3},  {0, true, 9},   {5, false, 25}, {7, true, 26}, {8, false, 0},
        {9, true, 7},   {12, false, 4}, {13, false, 5}, {72, true, 11},
    };
    for (const auto& [points, bold, slot] : slots) {
        EXPECT_EQ(FontSlotFor(points, bold), slot) << points << (bold ? " bold" : "");
    }
    // The third argument gives the system font size; with SystemFontPoints(2), a request for 0
    // points lands in slot 5.
    EXPECT_EQ(FontSlotFor(0, false, SystemFontPoints(2)), 5);
    EXPECT_EQ(SystemFontPoints(0), 11);
    // The height is the negative pixel size, points * dpi / 72 rounded to nearest: 9 * 96 / 72 =
    // 12 gives -12, and 11 * 96 / 72 = 14.67 gives -15.
    EXPECT_EQ(FontHeight(9, 96), -12);
    EXPECT_EQ(FontHeight(11, 96), -15);
    EXPECT_EQ(FontHeight(8.5, 96), -11);  // 11.33
    EXPECT_EQ(FontHeight(7.5, 96), -10);  // exactly 10
    EXPECT_EQ(FontHeight(10.5, 96), -14);
    EXPECT_EQ(FontHeight(9.375, 96), -13);  // 12.5 rounds away from zero
    EXPECT_EQ(FontHeight(8, 120), -13);     // 13.33
    // FontSlot gives the size, weight, underline and system-font setting of a slot.
    const FontSlotSpec s7 = FontSlot(7);
    EXPECT_EQ(s7.points, 9);
    EXPECT_EQ(s7.weight, 700);
    EXPECT_FALSE(s7.underline);
    EXPECT_TRUE(FontSlot(14).underline);
    EXPECT_EQ(FontSlot(14).points, 10);
    EXPECT_TRUE(FontSlot(24).underline);
    EXPECT_EQ(FontSlot(24).weight, 700);
    EXPECT_TRUE(FontSlot(21).systemGui);
    EXPECT_EQ(FontSlot(26).weight, 700);
    EXPECT_EQ(FontSlot(27).points, 7);
}

TEST(Display, GradientChannelsUseIntegerSteps) {
    // Step 0 returns the start colour.
    EXPECT_EQ(GradientColour(0x000000, 0xFFFFFF, 0, 10), 0x000000u);
    // Each channel takes the integer part: 255 * 5 / 10 = 127.5 gives 0x7F.
    EXPECT_EQ(GradientColour(0x000000, 0xFFFFFF, 5, 10), 0x7F7F7Fu);
    // One third of the way: the high byte rises from 0 to 255 / 3 = 0x55, and the low byte falls
    // from 0xFF to 0xFF - 0x55 = 0xAA.
    EXPECT_EQ(GradientColour(0x0000FF, 0xFF0000, 1, 3), 0x5500AAu);
    // Channels that fall toward the end colour round toward the start.
    EXPECT_EQ(GradientColour(0x102030, 0x000000, 1, 4), 0x0C1824u);
    // Zero steps return the start colour, with no division by zero.
    EXPECT_EQ(GradientColour(0x123456, 0x654321, 0, 0), 0x123456u);
}

TEST(Display, ItemImageIndices) {
    // Image indices are the icon number plus 4: icon 0 gives 4 and 110 gives 114.
    EXPECT_EQ(ItemImageIndex(0, false), 4);
    EXPECT_EQ(ItemImageIndex(110, false), 114);
    EXPECT_EQ(ItemImageIndex(143, true), 147);
    // Past the list, or an own icon that is not loaded: the kind's default, never an overlay.
    EXPECT_EQ(ItemImageIndex(144, false), 4 + kDefaultCardIcon);
    EXPECT_EQ(ItemImageIndex(500, true), 4 + kDefaultFolderIcon);
    EXPECT_EQ(ItemImageIndex(0xFFFFFFFF, false, -1), 4 + kDefaultCardIcon);
    EXPECT_EQ(ItemImageIndex(0xFFFFFFFF, false, 0), 4 + kDefaultCardIcon);
    // With icon 0xFFFFFFFF, a third argument of 150 is returned as it is, while -1 and 0 fall back
    // to the card default.
    EXPECT_EQ(ItemImageIndex(0xFFFFFFFF, true, 150), 150);
}

TEST(Display, TextSizeChoices) {
    // Entries 0 to 2 hold 8, 9 and 11 points plain, and 3 to 5 the same sizes bold. 10 maps to
    // entry 2 and 12 bold to entry 5. Size 0, and 13 even with style 1, fall back to entry 1; 11
    // with style 2 gives plain entry 2.
    const std::tuple<uint32_t, uint32_t, int> main[] = {
        {1, 0, 0}, {8, 0, 0}, {8, 1, 3}, {9, 0, 1}, {9, 1, 4}, {10, 0, 2},
        {12, 1, 5}, {0, 0, 1}, {13, 1, 1}, {11, 2, 2},
    };
    for (const auto& [points, style, entry] : main) {
        EXPECT_EQ(MainSizeEntry(points, style), entry) << points << "/" << style;
    }
    const std::tuple<int, uint32_t, bool> stored[] = {
        {0, 8, false}, {1, 9, false}, {2, 11, false}, {3, 8, true}, {5, 11, true}};
    for (const auto& [entry, points, bold] : stored) {
        EXPECT_EQ(MainSizeOf(entry).points, points);
        EXPECT_EQ(MainSizeOf(entry).bold, bold);
    }
    // Card sizes have three entries, 8, 9 and 11 points; 12 maps to the last entry and 0 to the
    // middle one.
    EXPECT_EQ(CardSizeEntry(8), 0);
    EXPECT_EQ(CardSizeEntry(9), 1);
    EXPECT_EQ(CardSizeEntry(12), 2);
    EXPECT_EQ(CardSizeEntry(0), 1);
    EXPECT_EQ(CardSizeOf(2), 11u);
}

// The type comes from the extension alone, in any case. A dot in a folder name does not count, and
// a name without a dot is type 0.
TEST(Display, PictureTypes) {
    EXPECT_EQ(PictureTypeOf(u"a.BMP"), 1);
    EXPECT_EQ(PictureTypeOf(u"c:\\x.y\\photo.Jpeg"), 2);
    EXPECT_EQ(PictureTypeOf(u"p.jpg"), 2);
    EXPECT_EQ(PictureTypeOf(u"anim.gif"), 3);
    EXPECT_EQ(PictureTypeOf(u"picture.png"), 0);
    EXPECT_EQ(PictureTypeOf(u"gif"), 0);
    EXPECT_EQ(PictureTypeOf(u""), 0);
}

// Positions 1 to 9 form a 3 by 3 grid. For a 20 x 10 picture in the 100 x 60 area, the centre is
// (100 - 20) / 2 = 40 across and (60 - 10) / 2 = 25 down. With 21 x 11, the right edge is 79 and
// (60 - 11) / 2 = 24.5 is cut to 24.
TEST(Display, BackgroundPositions) {
    struct Case {
        int position, w, h;
        Offset at;
    };
    // A 100 x 60 area.
    const Case cases[] = {
        {1, 20, 10, {0, 0}},   {2, 20, 10, {40, 0}},  {3, 20, 10, {80, 0}},
        {4, 20, 10, {0, 25}},  {5, 20, 10, {40, 25}}, {6, 21, 11, {79, 24}},
        {7, 20, 10, {0, 50}},  {8, 20, 10, {40, 50}}, {9, 20, 10, {80, 50}},
        {9, 200, 10, {0, 50}},  // wider than the area: no horizontal offset
        {5, 20, 60, {40, 0}},   // as tall as the area
        {0, 20, 10, {0, 0}},   {11, 20, 10, {0, 0}},
    };
    for (const Case& c : cases) {
        const Offset o = BackgroundOffset(c.position, 100, 60, c.w, c.h);
        EXPECT_EQ(o.x, c.at.x) << c.position;
        EXPECT_EQ(o.y, c.at.y) << c.position;
    }
    // 10 is accepted as a position although the offset table does not use it; 0 and 11 are not.
    EXPECT_TRUE(IsBackgroundPosition(10));
    EXPECT_FALSE(IsBackgroundPosition(11));
    EXPECT_FALSE(IsBackgroundPosition(0));
}

// The cache draws its last composition again only for the same picture, position, area and
// colour: another picture of the same size or a new background colour is composed afresh.
TEST(Display, BackgroundCompositionIsKeyedOnPictureAndColour) {
    const std::vector<uint8_t> red = {'B', 'M', 1, 2, 3}, blue = {'B', 'M', 1, 2, 4};
    // The digest depends on the bytes, not only on their length; even an empty picture and a
    // single zero byte differ.
    EXPECT_NE(PictureDigest(red), PictureDigest(blue));
    EXPECT_NE(PictureDigest({}), PictureDigest(std::vector<uint8_t>{0}));
    const BackgroundKey last{PictureDigest(red), 5, 300, 200, 0xFFFFFF};
    EXPECT_TRUE(CompositionServes(last, last));
    // With no earlier composition, nothing can be reused.
    EXPECT_FALSE(CompositionServes(std::nullopt, last));
    BackgroundKey other = last;
    other.picture = PictureDigest(blue);
    EXPECT_FALSE(CompositionServes(last, other));
    other = last;
    other.colour = 0x00FFFF;
    EXPECT_FALSE(CompositionServes(last, other));
    other = last;
    other.height = 201;
    EXPECT_FALSE(CompositionServes(last, other));
    BackgroundKey outside = last;
    outside.position = 11;
    // A key with a position outside the valid range is never reused, even against itself.
    EXPECT_FALSE(CompositionServes(outside, outside));
}

}  // namespace
}  // namespace ql
