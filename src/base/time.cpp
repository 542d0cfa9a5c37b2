/*
 * Converts between the 16-byte calendar record and FILETIME ticks by counting days with day-number
 * arithmetic on the proleptic Gregorian calendar, then adding the time of day in 100 ns ticks.
 * ToFileTime checks every field first and yields nothing when one is out of range. FromFileTime
 * splits a tick count into whole days and a remainder. CompareTimes and FixedClock::AdvanceSeconds
 * both go through ToFileTime, so a time that fails to convert sorts first and cannot be advanced.
 * The day of the week is always computed from the date, never taken from input.
 */
#include "base/time.h"

namespace ql {
namespace {

// A tick is 100 ns, so a millisecond is 10,000 ticks and a day is 864,000,000,000 ticks.
constexpr uint64_t kTicksPerMillisecond = 10'000;
constexpr uint64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
constexpr uint64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// 1900 is not a leap year because it divides by 100; 2000 is, because it divides by 400.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs a month from 1 to 12, since the table is indexed by month - 1; ToFileTime checks the
    // month before it calls this.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1 January 1970 of a Gregorian date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end; January and February belong
    // to the year before.
    y -= m <= 2;
    // An era is a 400-year cycle; subtracting 399 makes the division round down for negative
    // years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day of the year counts from 1 March: March gives 0 for the month term, and January gives
    // (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Traced for 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080. Then 4*146097 + 135080 =
    // 719468, and subtracting 719468 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The positive count of days from 1601-01-01 to 1970-01-01, added to move day numbers onto the
// FILETIME origin.
const int64_t kDays1601To1970 = -DaysFromCivil(1601, 1, 1);

}  // namespace

std::optional<uint64_t> ToFileTime(const SystemTime& t) {
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 ||
        t.wSecond > 59 || t.wMilliseconds > 999) {
        return std::nullopt;
    }
    // The day count cannot be negative here, because years before 1601 were rejected above.
    const int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) + kDays1601To1970;
    const uint64_t seconds = uint64_t(t.wHour) * 3600 + uint64_t(t.wMinute) * 60 + t.wSecond;
    // For example, 1601-01-01 00:00:00.000 gives 0, and 1601-01-02 gives 864,000,000,000.
    return uint64_t(days) * kTicksPerDay + seconds * kTicksPerSecond +
           uint64_t(t.wMilliseconds) * kTicksPerMillisecond;
}

SystemTime FromFileTime(uint64_t fileTime) {
    // Day numbers go back to a 1970 origin for the civil-date steps; `rest` keeps the time of day
    // in ticks.
    int64_t days = static_cast<int64_t>(fileTime / kTicksPerDay) - kDays1601To1970;
    uint64_t rest = fileTime % kTicksPerDay;
    // civil_from_days (Howard Hinnant)
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // The year of the era runs from 0 to 399; the corrections remove the leap days at the 4-, 100-
    // and 400-year steps before dividing by 365.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March: 0 to 9 are March to December, and 10 and 11 are January and
    // February.
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    // January and February move into the next calendar year, which undoes the March-based count.
    const int64_t year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2);

    SystemTime t;
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    t.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(t.wYear, t.wMonth, t.wDay));
    t.wHour = static_cast<uint16_t>(rest / (3600 * kTicksPerSecond));
    rest %= 3600 * kTicksPerSecond;
    t.wMinute = static_cast<uint16_t>(rest / (60 * kTicksPerSecond));
    rest %= 60 * kTicksPerSecond;
    t.wSecond = static_cast<uint16_t>(rest / kTicksPerSecond);
    rest %= kTicksPerSecond;
    t.wMilliseconds = static_cast<uint16_t>(rest / kTicksPerMillisecond);
    return t;
}

int DayOfWeek(int year, int month, int day) {
    const int64_t days = DaysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
    // In C++ days % 7 is negative for dates before 1970, so 7 is added; the 4 shifts day 0 to
    // Thursday. For example, 1970-01-04 gives (3+7+4)%7 = 0, a Sunday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

SystemTime MakeTime(int year, int month, int day, int hour, int minute, int second,
                    int milliseconds) {
    SystemTime t;
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    // For a month outside 1..12 the day of week stays 0. The other fields are stored unchecked,
    // and ToFileTime rejects them later.
    t.wDayOfWeek =
        month >= 1 && month <= 12 ? static_cast<uint16_t>(DayOfWeek(year, month, day)) : 0;
    t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    t.wMilliseconds = static_cast<uint16_t>(milliseconds);
    return t;
}

int CompareTimes(const SystemTime& a, const SystemTime& b) {
    const auto fa = ToFileTime(a);
    const auto fb = ToFileTime(b);
    // A time that does not convert sorts before one that does; two such times compare equal.
    if (!fa || !fb) return fa ? 1 : (fb ? -1 : 0);
    return *fa < *fb ? -1 : (*fa > *fb ? 1 : 0);
}

void FixedClock::AdvanceSeconds(int64_t seconds) {
    const auto now = ToFileTime(now_);
    // A negative count wraps in the unsigned cast, and the wrapping add then subtracts: -60 moves
    // back one minute. If now_ does not convert, the clock stays where it is.
    if (now) now_ = FromFileTime(*now + static_cast<uint64_t>(seconds) * kTicksPerSecond);
}

}  // namespace ql
