/*
 * Decodes a card's picture bytes into a screen bitmap and keeps it, together with one composed
 * bitmap the size of the view. Load decodes through a memory stream and the OLE picture loader,
 * keyed by a digest of the bytes, so the same bytes are not decoded twice. Draw composes the
 * picture for a position, area and colour into the second bitmap and copies it to the target. A
 * new composition is made only when the stored key no longer serves the request, and Reset frees
 * both bitmaps.
 */
#include "shell/win32/background_cache.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>

namespace ql::win32 {
namespace {

// A stream over a copy of the bytes in movable memory, freed with the stream.
IStream* MemoryStream(std::span<const uint8_t> bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return nullptr;
    void* data = GlobalLock(memory);
    if (!data) {
        GlobalFree(memory);
        return nullptr;
    }
    // The bytes are copied, so the caller's span need not outlive the stream.
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    // With TRUE the stream frees the handle on its last Release; the handle is freed here only
    // when creating the stream fails.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

// Renders a loaded picture into a bitmap of its own pixel size.
HBITMAP RenderPicture(IPicture* picture, SIZE& size) {
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    picture->get_Width(&hmWidth);
    picture->get_Height(&hmHeight);
    HDC screen = GetDC(nullptr);
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch, so pixels are HIMETRIC ×
    // DPI / 2540; for example 5080 at 96 DPI gives 192.
    size.cx = MulDiv(hmWidth, GetDeviceCaps(screen, LOGPIXELSX), 2540);
    size.cy = MulDiv(hmHeight, GetDeviceCaps(screen, LOGPIXELSY), 2540);
    HBITMAP bitmap = nullptr;
    // A zero or negative size gives no bitmap, and the caller then reports failure.
    if (size.cx > 0 && size.cy > 0) bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    if (bitmap) {
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const HRESULT rendered =
            picture->Render(dc, 0, 0, size.cx, size.cy, 0, hmHeight, hmWidth, -hmHeight, nullptr);
        SelectObject(dc, old);
        DeleteDC(dc);
        // A failed render leaves no half-drawn bitmap: it is deleted and null is returned.
        if (FAILED(rendered)) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
    }
    ReleaseDC(nullptr, screen);
    return bitmap;
}

}  // namespace

HBITMAP DecodePicture(std::span<const uint8_t> bytes, SIZE& size) {
    // size is cleared first, so every failure path leaves it zero.
    size = SIZE{};
    if (bytes.empty()) return nullptr;
    IStream* stream = MemoryStream(bytes);
    if (!stream) return nullptr;
    IPicture* picture = nullptr;
    const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE,
                                          IID_IPicture, reinterpret_cast<void**>(&picture));
    stream->Release();
    if (FAILED(loaded) || !picture) return nullptr;
    SHORT type = PICTYPE_NONE;
    picture->get_Type(&type);
    // Only bitmap pictures are rendered; other picture types give null.
    HBITMAP bitmap = type == PICTYPE_BITMAP ? RenderPicture(picture, size) : nullptr;
    picture->Release();
    if (!bitmap) size = SIZE{};
    return bitmap;
}

bool BackgroundCache::Load(std::span<const uint8_t> bytes) {
    const uint64_t digest = PictureDigest(bytes);
    // With the same bytes and a picture held, nothing is decoded and the composed bitmap is kept,
    // so a rebuilt view draws at once.
    if (picture_ && digest == digest_) return true;  // the view was only rebuilt
    Reset();
    picture_ = DecodePicture(bytes, size_);
    // The digest is stored even when decoding fails; because picture_ is then null, the next Load
    // decodes again.
    digest_ = digest;
    return picture_ != nullptr;
}

void BackgroundCache::Reset() {
    if (picture_) DeleteObject(picture_);
    if (composed_) DeleteObject(composed_);
    picture_ = composed_ = nullptr;
    size_ = SIZE{};
    composedFor_.reset();
}

bool BackgroundCache::Compose(HDC target, const BackgroundKey& key) {
    if (composed_) DeleteObject(composed_);
    // The old key is dropped before the new bitmap is made, so a failed allocation never leaves a
    // key for a deleted bitmap.
    composedFor_.reset();
    composed_ = CreateCompatibleBitmap(target, key.width, key.height);
    if (!composed_) return false;
    HDC dc = CreateCompatibleDC(target);
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ oldTarget = SelectObject(dc, composed_);
    const RECT area{0, 0, key.width, key.height};
    // For a tiled picture, the pattern brush repeats it from the origin (0, 0), so the tiles line
    // up with the top-left corner.
    if (key.position == kBackgroundTiled) {
        HBRUSH pattern = CreatePatternBrush(picture_);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        FillRect(dc, &area, pattern);
        DeleteObject(pattern);
    } else {
        // For other positions, the area is filled with the key's colour, and the picture is then
        // copied once at the offset BackgroundOffset gives for the position, the area and the
        // picture size.
        HBRUSH fill = CreateSolidBrush(key.colour);
        FillRect(dc, &area, fill);
        DeleteObject(fill);
        const Offset at = BackgroundOffset(key.position, key.width, key.height, size_.cx, size_.cy);
        HGDIOBJ oldSource = SelectObject(source, picture_);
        BitBlt(dc, at.x, at.y, size_.cx, size_.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, oldSource);
    }
    SelectObject(dc, oldTarget);
    DeleteDC(source);
    DeleteDC(dc);
    composedFor_ = key;
    return true;
}

bool BackgroundCache::Draw(HDC dc, int position, int width, int height, COLORREF colour) {
    if (!picture_ || !IsBackgroundPosition(position) || width <= 0 || height <= 0) return false;
    const BackgroundKey key{digest_, position, width, height, colour};
    // Compose runs only when CompositionServes rejects the last key; for example, resizing from
    // 300×200 to 320×200 changes the key's width.
    if (!CompositionServes(composedFor_, key) && !Compose(dc, key)) return false;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, composed_);
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return true;
}

BackgroundCache& CardBackgroundCache() {
    // One cache, made on first call and destroyed at exit, when its destructor's Reset frees the
    // bitmaps.
    static BackgroundCache cache;
    return cache;
}

}  // namespace ql::win32
