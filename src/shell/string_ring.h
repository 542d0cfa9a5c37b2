// Ten text buffers used in turn, so that up to ten loaded numbered strings are valid at once:
// a text handed out stays untouched for the next nine loads.
#pragma once

#include <array>
#include <cstddef>

namespace ql {

inline constexpr std::size_t kStringRingSize = 10;
inline constexpr std::size_t kStringBufferUnits = 1024;  // 1023 characters and the terminator

class StringRing {
  public:
    using Buffer = std::array<char16_t, kStringBufferUnits>;

    // The next buffer in turn, emptied.
    Buffer& Next() {
        next_ = (next_ + 1) % kStringRingSize;
        Buffer& buffer = buffers_[next_];
        buffer.fill(u'\0');
        return buffer;
    }

  private:
    std::array<Buffer, kStringRingSize> buffers_{};
    std::size_t next_ = kStringRingSize - 1;
};

}  // namespace ql
