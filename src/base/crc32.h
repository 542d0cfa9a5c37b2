// CRC-32 (the IEEE 802.3 polynomial, reflected, as in zip and PNG).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ql {

// Continues a CRC over `size` more bytes; start with crc = 0.
uint32_t Crc32(const void* data, std::size_t size, uint32_t crc = 0);

}  // namespace ql
