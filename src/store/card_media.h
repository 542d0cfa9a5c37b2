// What a card carries beside its fields: a background image, a sound and attached files. Each
// is a fixed plain header (kept byte for byte as read), the file's bytes and its file name.
//
//   image (48-byte header):      0 position 1..10, 4 scale-to-fit flag, 12 format
//                                (1 bmp, 2 jpg/jpeg, 3 gif); size/padding of the data 16/20,
//                                of the file name 24/28
//   sound (32-byte header):      0 play-when-viewed flag; data 8/12, file name 16/20
//   attachment (68-byte header): 0 SYSTEMTIME of attaching; data 36/40, file name 44/48
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "store/wallet_layout.h"

namespace ql {

template <std::size_t HeaderSize, uint32_t DataWords, uint32_t NameWords>
struct CardMedia {
    static constexpr std::size_t kHeaderSize = HeaderSize;
    static constexpr uint32_t kDataSizeOffset = DataWords;  // padded size, then padding
    static constexpr uint32_t kNameSizeOffset = NameWords;

    std::array<uint8_t, HeaderSize> header{};
    std::vector<uint8_t> data;  // the file's bytes
    std::u16string fileName;    // without folder

    uint32_t Word(uint32_t offset) const {
        if (offset + 4 > HeaderSize) return 0;
        return uint32_t(header[offset]) | uint32_t(header[offset + 1]) << 8 |
               uint32_t(header[offset + 2]) << 16 | uint32_t(header[offset + 3]) << 24;
    }
    void SetWord(uint32_t offset, uint32_t value) {
        if (offset + 4 > HeaderSize) return;
        for (int i = 0; i < 4; ++i) header[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    friend bool operator==(const CardMedia&, const CardMedia&) = default;
};

// Image formats, from the file name's extension.
enum ImageFormat : uint32_t { IMAGE_UNKNOWN = 0, IMAGE_BMP = 1, IMAGE_JPEG = 2, IMAGE_GIF = 3 };
ImageFormat ImageFormatOf(std::u16string_view fileName);

struct CardImage : CardMedia<contents_layout::kImageHeaderSize, 16, 24> {
    uint32_t Position() const { return Word(0); }
    void SetPosition(uint32_t position) { SetWord(0, position); }
    bool ScaleToFit() const { return Word(4) != 0; }
    void SetScaleToFit(bool scale) { SetWord(4, scale ? 1 : 0); }
    uint32_t Format() const { return Word(12); }
    // Bytes and name of an image file; the format follows the name's extension.
    void SetFile(std::vector<uint8_t> bytes, std::u16string_view name);
};

struct CardSound : CardMedia<contents_layout::kSoundHeaderSize, 8, 16> {
    bool PlayWhenViewed() const { return Word(0) != 0; }
    void SetPlayWhenViewed(bool play) { SetWord(0, play ? 1 : 0); }
};

struct CardAttachment : CardMedia<contents_layout::kAttachmentHeaderSize, 36, 44> {
    SystemTime AttachedAt() const;
    void SetAttachedAt(const SystemTime& time);
};

// The file name of a path: the text after its last backslash or slash.
std::u16string_view FileNameOf(std::u16string_view path);

}  // namespace ql
