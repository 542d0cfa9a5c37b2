/*
 * Builds .ico files in memory with MakeIcon and checks the icon reader: the errors of
 * ReadIconDirectory and how it drops entries whose bytes fall outside the file, how PickIconEntry
 * chooses by size and bit depth, and IconImageFits on damaged image headers. Each image MakeIcon
 * writes is exactly as long as its directory entry says, so cutting or moving one byte is enough
 * to make it fail.
 */
#include "shell/icon_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace ql {
namespace {

// Little-endian; only the low 16 bits of v are written.
void Put16(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Writes the low half first, so the result is four little-endian bytes.
void Put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A square image: its width and height, and its bits per pixel.
struct Image {
    int size;
    int bits;
};

// An ".ico" file with one bitmap image per entry, laid out as icon editors write them.
std::vector<uint8_t> MakeIcon(const std::vector<Image>& images) {
    // A 6-byte header and 16 bytes per directory entry; the reserved word at 0 stays zero, the
    // type at 2 is 1, and the count is at 4.
    std::vector<uint8_t> b(6 + 16 * images.size());
    Put16(b, 2, 1);
    Put16(b, 4, static_cast<uint32_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto [size, bits] = images[i];
        // Four bytes per palette colour, 2^bits colours: 8 bits gives 1024 bytes, and depths above
        // 8 have no palette.
        const std::size_t palette = bits <= 8 ? 4u << bits : 0;
        // Rows are padded to 4 bytes: 16 pixels at 4 bits is 64 bits, or 8 bytes. The one-bit mask
        // row for 16 pixels also pads to 4 bytes.
        const std::size_t colourRow = ((size * bits + 31) / 32) * 4;
        const std::size_t maskRow = ((size + 31) / 32) * 4;
        // For example, 16 x 16 at 32 bits gives 40 + 0 + (64 + 4) * 16 = 1128 bytes.
        const std::size_t bytes = 40 + palette + (colourRow + maskRow) * size;
        const std::size_t entry = 6 + 16 * i;
        b[entry] = static_cast<uint8_t>(size);
        b[entry + 1] = static_cast<uint8_t>(size);
        Put16(b, entry + 4, 1);
        Put16(b, entry + 6, static_cast<uint32_t>(bits));
        Put32(b, entry + 8, static_cast<uint32_t>(bytes));
        // Each image starts at the file's current end, so images follow the directory in entry
        // order.
        Put32(b, entry + 12, static_cast<uint32_t>(b.size()));
        const std::size_t at = b.size();
        b.resize(at + bytes);
        Put32(b, at, 40);
        Put32(b, at + 4, static_cast<uint32_t>(size));
        // The height is doubled because the colour rows and the mask rows are stacked.
        Put32(b, at + 8, static_cast<uint32_t>(size * 2));
        Put16(b, at + 12, 1);
        Put16(b, at + 14, static_cast<uint32_t>(bits));
    }
    return b;
}

TEST(IconFile, DirectoryErrors) {
    const std::vector<uint8_t> good = MakeIcon({{16, 32}, {32, 32}});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int error;
        std::size_t entries;
    };
    std::vector<Case> cases = {
        {"good", good, ICON_OK, 2},
        {"empty", {}, ICON_NOT_ICON, 0},
        {"too short", {0, 0, 1, 0}, ICON_NOT_ICON, 0},
        {"cursor", {0, 0, 2, 0, 1, 0}, ICON_NOT_ICON, 0},
        {"reserved word", {1, 0, 1, 0, 1, 0}, ICON_NOT_ICON, 0},
        {"no entries", {0, 0, 1, 0, 0, 0}, ICON_NO_ENTRIES, 0},
        {"count past the bytes", {0, 0, 1, 0, 9, 0}, ICON_NO_SIZE, 0},
    };
    std::vector<uint8_t> cut = good;
    cut.resize(cut.size() - 1);  // the second image loses its last byte
    cases.push_back({"last image cut short", cut, ICON_OK, 1});
    std::vector<uint8_t> wild = good;
    // Offset 6 + 12 is the first entry's offset field; the second entry is still valid and kept.
    Put32(wild, 6 + 12, 0xFFFFFFF0u);  // offset far past the end
    cases.push_back({"offset past the end", wild, ICON_OK, 1});
    std::vector<uint8_t> huge = good;
    // Offset 6 + 8 is the first entry's size field.
    Put32(huge, 6 + 8, 0xFFFFFFFFu);  // size that would wrap around
    cases.push_back({"size past the end", huge, ICON_OK, 1});
    for (const Case& c : cases) {
        const IconDirectory dir = ReadIconDirectory(c.bytes);
        EXPECT_EQ(dir.error, c.error) << c.what;
        EXPECT_EQ(dir.entries.size(), c.entries) << c.what;
        for (const IconEntry& e : dir.entries) {
            // Every kept entry must lie inside the file; the sum is widened to 64 bits so it
            // cannot wrap.
            EXPECT_LE(static_cast<uint64_t>(e.offset) + e.size, c.bytes.size()) << c.what;
        }
    }
}

TEST(IconFile, PicksSizeAndDepth) {
    // Entries by index: 16 px at 4 bits, 16 at 8, 32 at 32, and 16 at 24.
    const IconDirectory dir = ReadIconDirectory(MakeIcon({{16, 4}, {16, 8}, {32, 32}, {16, 24}}));
    ASSERT_EQ(dir.entries.size(), 4u);
    EXPECT_EQ(PickIconEntry(dir.entries, 16, 8, false), 1);
    EXPECT_EQ(PickIconEntry(dir.entries, 16, 0, false), 0);
    EXPECT_EQ(PickIconEntry(dir.entries, 32, 32, false), 2);
    // No entry has 16 px at 32 bits, so without the last flag the result is -1.
    EXPECT_EQ(PickIconEntry(dir.entries, 16, 32, false), -1);
    EXPECT_EQ(PickIconEntry(dir.entries, 16, 32, true), 0);  // none of 99 bits: the shallowest
    // No entry has the size 48, so even the last flag gives -1.
    EXPECT_EQ(PickIconEntry(dir.entries, 48, 0, true), -1);
    std::vector<IconEntry> deep = dir.entries;
    deep[3].bitCount = 120;
    deep[1].bitCount = 100;
    // With the 16-pixel entries at 4, 100 and 120 bits, the last flag picks entry 3.
    EXPECT_EQ(PickIconEntry(deep, 16, 32, true), 3);
}

TEST(IconFile, ImageMustFitItsBytes) {
    const std::vector<uint8_t> file = MakeIcon({{16, 8}, {32, 32}});
    const IconDirectory dir = ReadIconDirectory(file);
    ASSERT_EQ(dir.entries.size(), 2u);
    for (const IconEntry& e : dir.entries) {
        const std::span<const uint8_t> image(file.data() + e.offset, e.size);
        EXPECT_TRUE(IconImageFits(image));
        // One byte fewer than the entry size must fail.
        EXPECT_FALSE(IconImageFits(image.first(image.size() - 1)));
    }
    const IconEntry& e = dir.entries[0];
    std::vector<uint8_t> image(file.begin() + e.offset, file.begin() + e.offset + e.size);
    // Each pair sets one header field of the 8-bit image to a bad value: header size, width,
    // height, planes, bit count, or a colour count of 257.
    const std::pair<std::size_t, uint32_t> damage[] = {
        {0, 12}, {0, 0xFFFFFFFF}, {4, 0}, {4, 0x80000000u}, {8, 0}, {12, 2}, {14, 7}, {32, 257},
    };
    for (const auto& [at, value] : damage) {
        std::vector<uint8_t> bad = image;
        // Offsets 12 and 14 hold 16-bit fields, so they get Put16.
        if (at == 12 || at == 14) {
            Put16(bad, at, value);
        } else {
            Put32(bad, at, value);
        }
        EXPECT_FALSE(IconImageFits(bad)) << at << " " << value;
    }
    // A PNG signature is accepted even though it has no bitmap header after it.
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0};
    EXPECT_TRUE(IconImageFits(png));
}

}  // namespace
}  // namespace ql
