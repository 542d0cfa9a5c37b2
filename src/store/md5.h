// MD5 message digest (RFC 1321), used to derive the wallet's keys and to fingerprint icons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ql {

using Md5Bytes = std::array<uint8_t, 16>;

// Incremental MD5: Update any number of times, then Final once.
class Md5 {
  public:
    Md5();
    void Update(const void* bytes, std::size_t count);
    Md5Bytes Final();

  private:
    void Transform(const uint8_t* block);

    uint32_t state_[4];
    uint64_t length_ = 0;  // bytes hashed so far
    uint8_t buffer_[64];
};

// The MD5 of a block of bytes.
Md5Bytes Md5Digest(const void* bytes, std::size_t count);
inline Md5Bytes Md5Digest(std::span<const uint8_t> bytes) {
    return Md5Digest(bytes.data(), bytes.size());
}

}  // namespace ql
