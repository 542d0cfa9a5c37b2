/*
 * Checks that InactivityElapsed measures the idle time on a millisecond tick count from the last
 * action, not by wall-clock minutes. A period of 0 never elapses, and a reading from before the
 * last action never counts. It also checks that the auto-close list maps stored minutes to
 * positions and keeps unlisted values on OK.
 */
#include "shell/inactivity.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

TEST(Inactivity, ClosesOnceTheWholePeriodHasPassedOnTheTickCount) {
    ManualTicks ticks;
    ticks.Set(10 * 60000 + 59000);  // a last action at 10:59 into the count
    const uint64_t last = ticks.NowMs();
    ticks.AdvanceMs(6000);  // the wall clock's minute changed, the minute has not passed
    EXPECT_FALSE(InactivityElapsed(last, ticks.NowMs(), 1));
    // One millisecond short of the minute still fails, so the period counts only from exactly
    // 60000 ms on.
    ticks.Set(last + 59999);
    EXPECT_FALSE(InactivityElapsed(last, ticks.NowMs(), 1));
    ticks.Set(last + 60000);
    EXPECT_TRUE(InactivityElapsed(last, ticks.NowMs(), 1));
    // Back to the last action, so the 30-minute period is checked at 29 minutes (short) and at 30
    // (enough).
    ticks.Set(last);
    ticks.AdvanceMinutes(29);
    EXPECT_FALSE(InactivityElapsed(last, ticks.NowMs(), 30));
    ticks.AdvanceMinutes(1);
    EXPECT_TRUE(InactivityElapsed(last, ticks.NowMs(), 30));
    ticks.AdvanceMinutes(1000);
    EXPECT_FALSE(InactivityElapsed(last, ticks.NowMs(), 0));  // never
    EXPECT_FALSE(InactivityElapsed(last, last - 1, 1));       // a reading from before
}

TEST(Inactivity, AStoredPeriodOutsideTheListIsKeptOnOk) {
    const struct {
        uint32_t stored;
        int choice;
    } cases[] = {{0, 0}, {1, 1}, {5, 2}, {10, 3}, {30, 4}, {60, 5}, {15, -1}, {120, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(AutoClosePeriodChoice(c.stored), c.choice) << c.stored;
        // Choosing the position a value already maps to, or -1 for an unlisted one, gives back the
        // stored value unchanged.
        EXPECT_EQ(AutoClosePeriodAfterOk(c.choice, c.stored), c.stored) << c.stored;
    }
    // Position 4 replaces an unlisted 15 with the list's 30.
    EXPECT_EQ(AutoClosePeriodAfterOk(4, 15), 30u);
    EXPECT_EQ(AutoClosePeriodAfterOk(6, 15), 15u);  // past the list
    EXPECT_EQ(AutoClosePeriodAfterOk(0, 15), 0u);
}

}  // namespace
}  // namespace ql
