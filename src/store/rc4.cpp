/*
 * Holds a stream cipher state. The constructor permutes s_ with the key bytes. Apply XORs each
 * byte with the next keystream byte and keeps i_ and j_, so successive calls continue one stream.
 * Clear wipes the state.
 */
#include "store/rc4.h"

#include <utility>

namespace ql {

Rc4::Rc4(std::span<const uint8_t> key) {
    for (int n = 0; n < 256; ++n) s_[n] = static_cast<uint8_t>(n);
    // An empty key keeps the identity permutation and avoids n % 0.
    if (key.empty()) return;
    uint8_t j = 0;
    for (int n = 0; n < 256; ++n) {
        j = static_cast<uint8_t>(j + s_[n] + key[n % key.size()]);
        std::swap(s_[n], s_[j]);
    }
}

void Rc4::Apply(const uint8_t* source, uint8_t* destination, std::size_t count) {
    uint8_t i = i_, j = j_;
    for (std::size_t n = 0; n < count; ++n) {
        i = static_cast<uint8_t>(i + 1);
        j = static_cast<uint8_t>(j + s_[i]);
        std::swap(s_[i], s_[j]);
        destination[n] = source[n] ^ s_[static_cast<uint8_t>(s_[i] + s_[j])];
    }
    i_ = i;
    j_ = j;
}

void Rc4::Clear() {
    volatile uint8_t* p = s_;
    for (int n = 0; n < 256; ++n) p[n] = 0;
    i_ = j_ = 0;
}

}  // namespace ql
