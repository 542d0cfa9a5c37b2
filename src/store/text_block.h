// Fixed-size text areas (item names, the hint, special-folder names): UTF-16LE text, zero-
// terminated and zero-filled, encrypted whole; an all-zero area holds no text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/cipher.h"

namespace ql {

// Writes at most `maxChars` characters into the `size`-byte area, zero-filled and encrypted
// whole. False (area untouched) when the key is not set.
bool EncryptTextBlock(const CipherKey& key, std::u16string_view text, std::size_t maxChars,
                      uint8_t* area, std::size_t size);

// The text of an area, up to its first zero or `maxChars` characters; empty when the area is
// all zero or the key is not set.
std::u16string DecryptTextBlock(const CipherKey& key, const uint8_t* area, std::size_t size,
                                std::size_t maxChars);
// The same into `text`, whose storage is reused.
void DecryptTextBlock(const CipherKey& key, const uint8_t* area, std::size_t size,
                      std::size_t maxChars, std::u16string& text);

}  // namespace ql
