// The RC4 stream cipher: a key schedule, then a keystream XORed over the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ql {

class Rc4 {
  public:
    // Runs the key-scheduling algorithm; the keystream then starts at its first byte.
    explicit Rc4(std::span<const uint8_t> key);

    // XORs the next `count` keystream bytes over `source` into `destination` (may be the same).
    void Apply(const uint8_t* source, uint8_t* destination, std::size_t count);

    // Wipes the state.
    void Clear();

  private:
    uint8_t s_[256];
    uint8_t i_ = 0;
    uint8_t j_ = 0;
};

}  // namespace ql
