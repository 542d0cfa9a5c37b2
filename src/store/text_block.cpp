/*
 * Converts fixed-size areas to and from UTF-16LE text: encryption builds the zero-filled area in
 * plain and encrypts it whole, while decryption runs the key's RC4 stream over pieces until a zero
 * character.
 */
#include "store/text_block.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "store/byte_order.h"

namespace ql {

bool EncryptTextBlock(const CipherKey& key, std::u16string_view text, std::size_t maxChars,
                      uint8_t* area, std::size_t size) {
    if (!key.IsKeyed()) return false;
    std::vector<uint8_t> plain(size, 0);
    // Capped by the area too: a 100-byte area holds 50, so a 60-character text keeps 50 and no
    // terminating zero.
    const std::size_t count = std::min({text.size(), maxChars, size / 2});
    for (std::size_t i = 0; i < count; ++i) PutU16(plain.data() + 2 * i, text[i]);
    const bool done = key.Encrypt(plain.data(), size, area);
    // The plaintext copy is wiped before the vector frees it.
    std::fill(plain.begin(), plain.end(), uint8_t{0});
    return done;
}

std::u16string DecryptTextBlock(const CipherKey& key, const uint8_t* area, std::size_t size,
                                std::size_t maxChars) {
    std::u16string text;
    DecryptTextBlock(key, area, size, maxChars, text);
    return text;
}

void DecryptTextBlock(const CipherKey& key, const uint8_t* area, std::size_t size,
                      std::size_t maxChars, std::u16string& text) {
    text.clear();
    if (!key.IsKeyed() || AllZero(area, size)) return;
    // Decrypted a piece at a time up to the terminating zero: most texts are far shorter than
    // their area.
    constexpr std::size_t kPieceChars = 32;
    uint8_t piece[2 * kPieceChars];
    Rc4 stream = key.Stream();
    const std::size_t limit = std::min(maxChars, size / 2);
    for (std::size_t done = 0; done < limit;) {
        const std::size_t count = std::min(kPieceChars, limit - done);
        // The stream must run over the area's bytes in order from its start, so each piece
        // continues where the last one stopped.
        stream.Apply(area + 2 * done, piece, 2 * count);
        std::size_t length = 0;
        while (length < count && GetU16(piece + 2 * length) != 0) ++length;
        for (std::size_t i = 0; i < length; ++i) text.push_back(char16_t(GetU16(piece + 2 * i)));
        if (length < count) break;
        done += count;
    }
    // Written through a volatile pointer so the compiler keeps the wipe of the stack piece.
    volatile uint8_t* wipe = piece;
    for (std::size_t i = 0; i < sizeof piece; ++i) wipe[i] = 0;
}

}  // namespace ql
