/*
 * Checks that CompareTimes follows the calendar, checks conversion to and from Windows file time,
 * and checks that invalid dates are rejected. It also checks that MakeTime fills in the weekday
 * and that both clocks behave: the fixed clock moves only when asked, and the local clock gives a
 * valid time.
 */
#include "base/time.h"

#include <gtest/gtest.h>

namespace ql {
namespace {

TEST(TimeOrdering, FollowsTheCalendarAcrossMonthAndYearBoundaries) {
    struct Case {
        SystemTime earlier, later;
    };
    const Case cases[] = {
        {MakeTime(2024, 1, 31, 23, 59, 59, 999), MakeTime(2024, 2, 1)},    // month boundary
        {MakeTime(2023, 12, 31, 23, 59, 59), MakeTime(2024, 1, 1)},        // year boundary
        {MakeTime(2024, 2, 28, 12), MakeTime(2024, 2, 29, 0)},             // leap day
        {MakeTime(2024, 3, 9, 10, 0, 0), MakeTime(2024, 3, 10, 9, 0, 0)},  // day beats hour
        {MakeTime(1601, 1, 1), MakeTime(1601, 1, 1, 0, 0, 0, 1)},          // the epoch itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareTimes(c.earlier, c.later), -1)
            << c.earlier.wYear << "-" << c.earlier.wMonth;
        EXPECT_EQ(CompareTimes(c.later, c.earlier), 1);
        EXPECT_EQ(CompareTimes(c.later, c.later), 0);
    }
}

TEST(TimeOrdering, FileTimeHasTheWindowsEpochAndUnits) {
    EXPECT_EQ(ToFileTime(MakeTime(1601, 1, 1)), 0u);
    // 1970-01-01 is 11644473600 seconds after 1601-01-01.
    EXPECT_EQ(ToFileTime(MakeTime(1970, 1, 1)), 116444736000000000ull);
    const SystemTime t = MakeTime(2026, 12, 12, 15, 21, 7, 250);
    // The milliseconds of 250 must survive the round trip through file time.
    EXPECT_EQ(FromFileTime(*ToFileTime(t)), t);
}

TEST(TimeOrdering, InvalidTimesDoNotConvertAndSortFirst) {
    // A default SystemTime has year 0. It counts as never, does not convert, and sorts before even
    // 1601-01-01.
    SystemTime never;  // year 0
    EXPECT_TRUE(IsNever(never));
    EXPECT_FALSE(ToFileTime(never));
    // 2023 is not a leap year and April has 30 days, so both dates are refused like month 13.
    EXPECT_FALSE(ToFileTime(MakeTime(2023, 2, 29)));
    EXPECT_FALSE(ToFileTime(MakeTime(2024, 4, 31)));
    EXPECT_FALSE(ToFileTime(MakeTime(2024, 13, 1)));
    EXPECT_EQ(CompareTimes(never, MakeTime(1601, 1, 1)), -1);
    EXPECT_EQ(CompareTimes(never, never), 0);
}

TEST(TimeOrdering, DayOfWeekIsFilledIn) {
    EXPECT_EQ(MakeTime(2026, 12, 12).wDayOfWeek, 6);  // a Saturday
    EXPECT_EQ(MakeTime(2000, 1, 1).wDayOfWeek, 6);
    EXPECT_EQ(MakeTime(1601, 1, 1).wDayOfWeek, 1);  // a Monday
}

TEST(Clocks, AFixedClockStandsStillUntilMoved) {
    FixedClock clock(MakeTime(2024, 12, 31, 23, 59, 30));
    EXPECT_EQ(clock.Now(), MakeTime(2024, 12, 31, 23, 59, 30));
    EXPECT_EQ(clock.Now(), clock.Now());
    // 23:59:30 plus 45 seconds crosses the day, month and year at once, giving 00:00:15 on
    // 2025-01-01.
    clock.AdvanceSeconds(45);
    EXPECT_EQ(clock.Now(), MakeTime(2025, 1, 1, 0, 0, 15));
    clock.Set(MakeTime(2020, 6, 1));
    EXPECT_EQ(clock.Now().wYear, 2020);
}

TEST(Clocks, TheLocalClockGivesAValidTime) {
    const SystemTime now = LocalClock().Now();
    ASSERT_TRUE(ToFileTime(now));
    EXPECT_GE(now.wYear, 2024);
    // The local clock's stored weekday must agree with the one DayOfWeek works out from its date.
    EXPECT_EQ(now.wDayOfWeek, DayOfWeek(now.wYear, now.wMonth, now.wDay));
}

}  // namespace
}  // namespace ql
