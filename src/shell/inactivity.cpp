/*
 * Provides a steady millisecond clock and the auto-close rules: stored minutes mapped to and from
 * a period list choice, and whether the inactivity period has passed.
 */
#include "shell/inactivity.h"

#include <chrono>

namespace ql {
namespace {

class SteadyTickSource : public TickSource {
  public:
    uint64_t NowMs() const override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
};

constexpr uint64_t kMsPerMinute = 60000;

}  // namespace

const TickSource& SteadyTicks() {
    // Built once on the first call and shared by every caller.
    static const SteadyTickSource ticks;
    return ticks;
}

int AutoClosePeriodChoice(uint32_t minutes) {
    for (std::size_t k = 0; k < kAutoClosePeriods.size(); ++k)
        if (kAutoClosePeriods[k].minutes == minutes) return static_cast<int>(k);
    return -1;
}

uint32_t AutoClosePeriodAfterOk(int choice, uint32_t stored) {
    // A choice outside the list keeps the stored minutes.
    if (choice < 0 || choice >= static_cast<int>(kAutoClosePeriods.size())) return stored;
    return kAutoClosePeriods[static_cast<std::size_t>(choice)].minutes;
}

bool InactivityElapsed(uint64_t lastActivityMs, uint64_t nowMs, uint32_t periodMinutes) {
    // A period of 0 never elapses, and a time earlier than the last activity counts as not
    // elapsed. Example: 5 minutes elapse at 300000 ms.
    if (periodMinutes == 0 || nowMs < lastActivityMs) return false;
    return nowMs - lastActivityMs >= periodMinutes * kMsPerMinute;
}

}  // namespace ql
