// Feeds arbitrary bytes to the icon directory reader and the image check: every entry it gives
// must lie inside the bytes, and checking any image must read only inside its entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/icon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const ql::IconDirectory dir = ql::ReadIconDirectory(bytes);
    for (const ql::IconEntry& e : dir.entries) {
        if (static_cast<uint64_t>(e.offset) + e.size > size) std::abort();
        // A copy of exactly the entry's bytes: any read past it is caught by the sanitizer.
        const std::vector<uint8_t> image(data + e.offset, data + e.offset + e.size);
        (void)ql::IconImageFits(image);
    }
    for (int wanted : {16, 32}) (void)ql::PickIconEntry(dir.entries, wanted, 32, true);
    return 0;
}
