/*
 * Holds a key and the Rc4 schedule made from it. SetKeyFromText hashes the first eight UTF-16
 * units, each low byte first, with MD5 and keys from the digest. Each Encrypt call works on a
 * fresh copy of the schedule, so every buffer starts the keystream from the beginning.
 */
#include "store/cipher.h"

#include <cstring>

namespace ql {

CipherKey::CipherKey() : schedule_(std::span<const uint8_t>{}) {}

CipherKey::~CipherKey() { Clear(); }

void CipherKey::Clear() {
    volatile uint8_t* p = key_.data();
    // The stores go through a volatile pointer so they are not dropped as dead writes.
    for (std::size_t i = 0; i < key_.size(); ++i) p[i] = 0;
    schedule_.Clear();
    keyed_ = false;
}

bool CipherKey::SetKey(const uint8_t* digest) {
    if (!digest) {
        Clear();
        return false;
    }
    std::memcpy(key_.data(), digest, key_.size());
    schedule_ = Rc4(key_);
    keyed_ = true;
    return true;
}

bool CipherKey::SetKeyFromText(std::u16string_view text) {
    // Fewer than 8 units fail and leave the key as it was; units past the eighth are ignored.
    if (text.size() < 8) return false;
    uint8_t bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(text[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    return SetKey(Md5Digest(bytes, sizeof bytes));
}

bool CipherKey::Encrypt(const void* source, std::size_t count, void* destination) const {
    if (!keyed_ || !source || !destination) return false;
    // A copy of the schedule is as secret as the schedule this key already holds.
    Rc4 stream = schedule_;
    stream.Apply(static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), count);
    return true;
}

}  // namespace ql
