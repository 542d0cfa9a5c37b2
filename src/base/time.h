// Local time stamps as the wallet stores them: a 16-byte SYSTEMTIME-shaped record,
// ordered through FILETIME (100 ns units since 1 January 1601). A year of 0 means never.
#pragma once

#include <cstdint>
#include <optional>

namespace ql {

struct SystemTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;  // 0 = Sunday
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;

    friend bool operator==(const SystemTime&, const SystemTime&) = default;
};
static_assert(sizeof(SystemTime) == 16);

inline bool IsNever(const SystemTime& t) { return t.wYear == 0; }

// FILETIME of a time; empty when a field is out of range (as the platform conversion fails:
// years before 1601, month 0, day 31 of a 30-day month...). The day of week is ignored.
std::optional<uint64_t> ToFileTime(const SystemTime& t);
SystemTime FromFileTime(uint64_t fileTime);

// 0 = Sunday ... 6 = Saturday, for the Gregorian calendar.
int DayOfWeek(int year, int month, int day);

// Builds a time from its calendar fields, filling in the day of week.
SystemTime MakeTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                    int milliseconds = 0);

// Orders two times by FILETIME: -1, 0 or 1. A time that does not convert sorts before every
// time that does (so "never" is older than any real change).
int CompareTimes(const SystemTime& a, const SystemTime& b);

// Where the core gets "now" from: the platform's local time, or a clock a test sets.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual SystemTime Now() const = 0;
};

// The local clock of this machine.
const Clock& LocalClock();

// A clock that stands still until told otherwise.
class FixedClock : public Clock {
  public:
    explicit FixedClock(SystemTime now) : now_(now) {}
    SystemTime Now() const override { return now_; }
    void Set(const SystemTime& now) { now_ = now; }
    void AdvanceSeconds(int64_t seconds);

  private:
    SystemTime now_;
};

}  // namespace ql
