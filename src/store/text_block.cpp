#include "store/text_block.h"

#include <algorithm>
#include <vector>

#include "store/byte_order.h"

namespace ql {

bool EncryptTextBlock(const CipherKey& key, std::u16string_view text, std::size_t maxChars,
                      uint8_t* area, std::size_t size) {
    if (!key.IsKeyed()) return false;
    std::vector<uint8_t> plain(size, 0);
    const std::size_t count = std::min({text.size(), maxChars, size / 2});
    for (std::size_t i = 0; i < count; ++i) PutU16(plain.data() + 2 * i, text[i]);
    const bool done = key.Encrypt(plain.data(), size, area);
    std::fill(plain.begin(), plain.end(), uint8_t{0});
    return done;
}

std::u16string DecryptTextBlock(const CipherKey& key, const uint8_t* area, std::size_t size,
                                std::size_t maxChars) {
    if (!key.IsKeyed() || AllZero(area, size)) return {};
    std::vector<uint8_t> plain(size);
    if (!key.Decrypt(area, size, plain.data())) return {};
    std::u16string text;
    const std::size_t limit = std::min(maxChars, size / 2);
    for (std::size_t i = 0; i < limit; ++i) {
        const char16_t c = static_cast<char16_t>(GetU16(plain.data() + 2 * i));
        if (c == 0) break;
        text.push_back(c);
    }
    std::fill(plain.begin(), plain.end(), uint8_t{0});
    return text;
}

}  // namespace ql
