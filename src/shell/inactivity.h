// Closing a wallet after a period without user action: the periods the Security dialog offers,
// and the decision, taken on a monotonic tick count so that setting the clock (or the
// daylight-saving hour) neither closes a wallet early nor keeps it open longer.
#pragma once

#include <array>
#include <cstdint>

namespace ql {

// A monotonic count of milliseconds; never goes back.
class TickSource {
  public:
    virtual ~TickSource() = default;
    virtual uint64_t NowMs() const = 0;
};

// The steady clock of this machine.
const TickSource& SteadyTicks();

// A tick count a test moves by hand.
class ManualTicks : public TickSource {
  public:
    uint64_t NowMs() const override { return now_; }
    void Set(uint64_t now) { now_ = now; }
    void AdvanceMinutes(uint64_t minutes) { now_ += minutes * 60000; }
    void AdvanceMs(uint64_t ms) { now_ += ms; }

  private:
    uint64_t now_ = 0;
};

struct AutoClosePeriod {
    uint32_t minutes;  // 0: never
    int textId;
};

// The Security dialog's list, in its order.
inline constexpr std::array<AutoClosePeriod, 6> kAutoClosePeriods{{
    {0, 28504}, {1, 28510}, {5, 28505}, {10, 28509}, {30, 28507}, {60, 28508}}};

// The list position of a stored period; -1 when the list does not hold it (nothing selected).
int AutoClosePeriodChoice(uint32_t minutes);

// The period after OK with `choice` selected: the listed minutes, or the stored period when
// nothing (or something outside the list) is selected.
uint32_t AutoClosePeriodAfterOk(int choice, uint32_t stored);

// True when `periodMinutes` (not 0) or more have passed since the last action. A reading
// before the last action (a tick source that was replaced) never closes.
bool InactivityElapsed(uint64_t lastActivityMs, uint64_t nowMs, uint32_t periodMinutes);

}  // namespace ql
