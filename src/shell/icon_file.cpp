/*
 * Parses an ".ico" file held in memory. ReadIconDirectory reads the little-endian header and up to
 * 20 directory entries, keeping only those whose image bytes lie inside the file. PickIconEntry
 * then chooses one of them by width and depth. IconImageFits checks that a bitmap image holds
 * every byte its header implies.
 */
#include "shell/icon_file.h"

namespace ql {
namespace {

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeader = 40;
constexpr uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};

uint16_t Word(std::span<const uint8_t> b, std::size_t at) {
    // Little-endian: the byte at `at` is the low one; every caller first checks that the bytes
    // read lie inside the span.
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t Dword(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(Word(b, at)) | (static_cast<uint32_t>(Word(b, at + 2)) << 16);
}

bool IsPng(std::span<const uint8_t> image) {
    return image.size() >= 4 && image[0] == kPngSignature[0] && image[1] == kPngSignature[1] &&
           image[2] == kPngSignature[2] && image[3] == kPngSignature[3];
}

uint64_t RowBytes(uint64_t width, uint64_t bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace

IconDirectory ReadIconDirectory(std::span<const uint8_t> bytes) {
    IconDirectory dir;
    if (bytes.size() < kDirectoryHeader || Word(bytes, 0) != 0 || Word(bytes, 2) != 1) {
        dir.error = ICON_NOT_ICON;
        return dir;
    }
    const int count = Word(bytes, 4);
    if (count == 0) {
        dir.error = ICON_NO_ENTRIES;
        return dir;
    }
    for (int i = 0; i < count && i < kMaxIconEntries; ++i) {
        const std::size_t at = kDirectoryHeader + static_cast<std::size_t>(i) * kEntrySize;
        // The first entry that runs past the file ends the scan; an entry whose image lies outside
        // is skipped and the scan goes on.
        if (at + kEntrySize > bytes.size()) break;
        IconEntry e{};
        e.width = bytes[at] ? bytes[at] : 256;
        e.height = bytes[at + 1] ? bytes[at + 1] : 256;
        e.bitCount = Word(bytes, at + 6);
        e.size = Dword(bytes, at + 8);
        e.offset = Dword(bytes, at + 12);
        // Once offset is known to be inside, comparing size with the bytes left after it cannot
        // overflow as offset + size could.
        if (e.size == 0 || e.offset > bytes.size() || e.size > bytes.size() - e.offset) continue;
        const auto image = bytes.subspan(e.offset, e.size);
        e.png = IsPng(image);
        if (e.bitCount == 0 && !e.png && image.size() >= kBitmapHeader) {
            // Offset 14 of a bitmap header holds its bit count.
            e.bitCount = Word(image, 14);
        }
        dir.entries.push_back(e);
    }
    // A non-zero count with no usable entry reports ICON_NO_SIZE.
    if (dir.entries.empty()) dir.error = ICON_NO_SIZE;
    return dir;
}

int PickIconEntry(const std::vector<IconEntry>& entries, int size, int bitCount, bool anyDepth) {
    const int n = static_cast<int>(entries.size());
    for (int i = 0; i < n; ++i) {
        if (entries[i].width == size && (bitCount == 0 || entries[i].bitCount == bitCount)) {
            return i;
        }
    }
    if (!anyDepth) return -1;
    int deepest = -1, shallowest = -1;
    for (int i = 0; i < n; ++i) {
        if (entries[i].width != size) continue;
        const int bits = entries[i].bitCount;
        // Strict comparisons keep the first of equal depths. Example: width-32 entries of 4 and 8
        // bits, asked for 32 bits with anyDepth, give the 4-bit one.
        if (bits >= 99 && (deepest < 0 || bits > entries[deepest].bitCount)) deepest = i;
        if (shallowest < 0 || bits < entries[shallowest].bitCount) shallowest = i;
    }
    return deepest >= 0 ? deepest : shallowest;
}

bool IconImageFits(std::span<const uint8_t> image) {
    if (IsPng(image)) return image.size() > 8;
    if (image.size() < kBitmapHeader) return false;
    const uint32_t headerSize = Dword(image, 0);
    const int32_t width = static_cast<int32_t>(Dword(image, 4));
    const int32_t height = static_cast<int32_t>(Dword(image, 8));  // colour and mask
    const uint16_t planes = Word(image, 12);
    const uint16_t bits = Word(image, 14);
    if (headerSize < kBitmapHeader || headerSize > image.size()) return false;
    if (width <= 0 || width > 256 || height <= 0 || height > 512 || planes != 1) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return false;
    }
    // The stored height covers the colour image and the mask, so half of it is the row count.
    const uint64_t rows = static_cast<uint64_t>(height) / 2;
    if (rows == 0) return false;
    uint64_t palette = 0;
    if (bits <= 8) {
        const uint32_t used = Dword(image, 32);
        if (used > (1u << bits)) return false;
        // A used count of 0 means the full palette of 2^bits colours, four bytes each.
        palette = 4ull * (used ? used : (1u << bits));
    }
    // Rows are padded to four bytes. Example: 32 x 32 at 4 bits with a full palette needs 40 + 64
    // + 16 x 32 + 4 x 32 = 744 bytes.
    const uint64_t needed = headerSize + palette + RowBytes(static_cast<uint64_t>(width), bits) * rows +
                            RowBytes(static_cast<uint64_t>(width), 1) * rows;
    return needed <= image.size();
}

}  // namespace ql
