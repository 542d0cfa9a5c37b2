// Reading the directory of an ".ico" file held in memory and choosing the image of a wanted size
// and depth. Every count, offset and size is checked against the bytes given: custom icons come
// from wallets and shared forms files.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ql {

// Results of icon loading: 0 success, else the error numbers of the icon loader.
enum IconError : int {
    ICON_OK = 0,
    ICON_NO_MEMORY = 2,
    ICON_NO_SIZE = 3,       // no entry of the wanted width
    ICON_NOT_ICON = 5,      // the first words are not 0 and 1
    ICON_NO_ENTRIES = 6,    // an entry count of 0
    ICON_BAD_IMAGE = 7,     // the chosen image cannot be made into an icon
};

inline constexpr int kMaxIconEntries = 20;  // entries looked at

struct IconEntry {
    int width;       // 256 for a stored 0
    int height;
    int bitCount;    // from the directory, or from the image header when the directory has 0
    uint32_t offset;
    uint32_t size;
    bool png;        // the image is a PNG stream rather than a bitmap
};

struct IconDirectory {
    int error = ICON_OK;
    std::vector<IconEntry> entries;  // only entries whose bytes lie wholly inside the file
};

IconDirectory ReadIconDirectory(std::span<const uint8_t> bytes);

// The entry to use: width `size` and depth `bitCount` (any depth when 0); failing that, when
// `anyDepth`, among the entries of that width the deepest of 99 bits and above, else the
// shallowest. -1 when there is none.
int PickIconEntry(const std::vector<IconEntry>& entries, int size, int bitCount, bool anyDepth);

// Whether a bitmap image (header, palette, colour bits, mask bits) fits its entry's bytes.
bool IconImageFits(std::span<const uint8_t> image);

}  // namespace ql
