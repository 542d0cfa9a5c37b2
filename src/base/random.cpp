#include "base/random.h"

#include <ctime>

namespace ql {

int Random::Next() {
    // Linear congruential generator with the classic C library constants.
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

Random& SharedRandom() {
    static Random shared(static_cast<uint32_t>(std::time(nullptr)));
    return shared;
}

}  // namespace ql
