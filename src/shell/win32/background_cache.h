// The background-image cache: a card's picture decoded from its bytes in memory and the last
// picture composed from it for one position, area and colour.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>

#include "shell/display.h"

namespace ql::win32 {

// A bitmap decoded from the bytes of a BMP, JPEG or GIF file with the platform's picture
// service, read from a memory stream (nothing is written to a file); null when it cannot be.
HBITMAP DecodePicture(std::span<const uint8_t> bytes, SIZE& size);

class BackgroundCache {
  public:
    BackgroundCache() = default;
    BackgroundCache(const BackgroundCache&) = delete;
    BackgroundCache& operator=(const BackgroundCache&) = delete;
    ~BackgroundCache() { Reset(); }

    // Decodes a picture unless it holds it already; false (and nothing loaded) when the bytes are
    // no picture.
    bool Load(std::span<const uint8_t> bytes);
    void Reset();
    bool Loaded() const { return picture_ != nullptr; }
    SIZE PictureSize() const { return size_; }

    // Draws the picture for `position` (1-9 on the colour, 10 tiled) over width x height at
    // (0, 0) of `dc`; false, and nothing drawn, without a picture or for another position.
    bool Draw(HDC dc, int position, int width, int height, COLORREF colour);

  private:
    bool Compose(HDC dc, const BackgroundKey& key);

    HBITMAP picture_ = nullptr;
    SIZE size_{};
    uint64_t digest_ = 0;
    HBITMAP composed_ = nullptr;
    std::optional<BackgroundKey> composedFor_;
};

// The card view's cache.
BackgroundCache& CardBackgroundCache();

}  // namespace ql::win32
