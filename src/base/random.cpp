#include "base/random.h"

#include <ctime>

#ifdef _WIN32
#include <process.h>
#define QL_PROCESS_ID _getpid
#else
#include <unistd.h>
#define QL_PROCESS_ID getpid
#endif

namespace ql {

int Random::Next() {
    // Linear congruential generator with the classic C library constants.
    uint32_t state = state_.load();
    uint32_t next = 0;
    do {
        next = state * 214013u + 2531011u;
    } while (!state_.compare_exchange_weak(state, next));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

Random& SharedRandom() {
    // The time in seconds alone gives two processes started in the same second the same
    // numbers, and so the same item identifiers; the process id tells them apart.
    static Random shared(static_cast<uint32_t>(std::time(nullptr)) ^
                         (static_cast<uint32_t>(QL_PROCESS_ID()) * 2654435761u));
    return shared;
}

}  // namespace ql
