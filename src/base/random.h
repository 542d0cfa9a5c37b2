// The system's pseudo-random numbers: 0..32767, the same sequence on every platform for the
// same seed, so that a test can predict identifiers. Safe to call from several threads: each
// call takes the next number of the one sequence.
#pragma once

#include <atomic>
#include <cstdint>

namespace ql {

class Random {
  public:
    explicit Random(uint32_t seed) : state_(seed) {}
    void Seed(uint32_t seed) { state_.store(seed); }
    int Next();  // 0..32767

  private:
    std::atomic<uint32_t> state_;
};

// The one generator of the process, seeded once on first use from the time in seconds and the
// process id.
Random& SharedRandom();

}  // namespace ql
