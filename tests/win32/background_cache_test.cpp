// The background-image cache under Wine: pictures decoded from memory and composed at their
// positions, read back as pixels.
#include "shell/win32/background_cache.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

namespace ql::win32 {
namespace {

// A 24-bit BMP file, 2 x 2 pixels of blue.
const std::vector<uint8_t> kBlueBmp = {
    'B', 'M', 70, 0, 0,  0, 0,   0, 0, 0,   54, 0, 0, 0, 40,  0, 0, 0,   2, 0, 0, 0, 2, 0,
    0,   0,   1,  0, 24, 0, 0,   0, 0, 0,   16, 0, 0, 0, 0,   0, 0, 0,   0, 0, 0, 0, 0, 0,
    0,   0,   0,  0, 0,  0, 255, 0, 0, 255, 0,  0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
// A GIF file, one red pixel.
const std::vector<uint8_t> kRedGif = {'G', 'I', 'F', '8', '9', 'a', 1, 0,   1, 0, 0x80, 0,
                                      0,   255, 0,   0,   0,   0,   0, ',', 0, 0, 0,    0,
                                      1,   0,   1,   0,   0,   2,   2, 'D', 1, 0, ';'};

// Draws through a cache into a width x height bitmap and returns the pixel at (x, y).
struct Canvas {
    Canvas(int width, int height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        old = SelectObject(dc, bitmap);
        ReleaseDC(nullptr, screen);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(BackgroundCache, DecodesPicturesFromMemoryAndRefusesOtherBytes) {
    SIZE size{};
    HBITMAP bmp = DecodePicture(kBlueBmp, size);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 2);
    DeleteObject(bmp);
    HBITMAP gif = DecodePicture(kRedGif, size);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(size.cx, 1);
    DeleteObject(gif);
    const std::vector<uint8_t> garbage = {'B', 'M', 1, 2, 3, 4, 5};
    EXPECT_EQ(DecodePicture(garbage, size), nullptr);
    EXPECT_EQ(DecodePicture({}, size), nullptr);
}

TEST(BackgroundCache, ComposesAtThePositionOnTheColourAndTiles) {
    constexpr COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);
    BackgroundCache cache;
    ASSERT_TRUE(cache.Load(kBlueBmp));
    Canvas canvas(10, 6);
    ASSERT_TRUE(cache.Draw(canvas.dc, 5, 10, 6, kWhite));  // centred: (4, 2) to (5, 3)
    EXPECT_EQ(GetPixel(canvas.dc, 4, 2), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc, 5, 3), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(canvas.dc, 9, 5), kWhite);
    // Another colour is composed afresh, not taken from the last composition.
    ASSERT_TRUE(cache.Draw(canvas.dc, 5, 10, 6, kRed));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kRed);
    ASSERT_TRUE(cache.Draw(canvas.dc, 10, 10, 6, kRed));  // tiled: no colour shows
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc, 9, 5), kBlue);
    EXPECT_FALSE(cache.Draw(canvas.dc, 11, 10, 6, kRed));
    // Another picture replaces the first.
    ASSERT_TRUE(cache.Load(kRedGif));
    ASSERT_TRUE(cache.Draw(canvas.dc, 10, 10, 6, kWhite));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 3), kRed);
    cache.Reset();
    EXPECT_FALSE(cache.Draw(canvas.dc, 10, 10, 6, kWhite));
}

}  // namespace
}  // namespace ql::win32
