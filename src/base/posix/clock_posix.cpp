/*
 * Provides the process-wide local clock, reading wall time to the microsecond and splitting it
 * into local calendar fields.
 */
#include <sys/time.h>

#include <ctime>

#include "base/time.h"

namespace ql {
namespace {

class PosixLocalClock : public Clock {
  public:
    SystemTime Now() const override {
        timeval now{};
        ::gettimeofday(&now, nullptr);
        std::tm local{};
        const std::time_t seconds = now.tv_sec;
        ::localtime_r(&seconds, &local);
        // A leap second (tm_sec 60) is held at 59, and milliseconds come from truncating
        // microseconds.
        return MakeTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                        static_cast<int>(now.tv_usec / 1000));
    }
};

}  // namespace

const Clock& LocalClock() {
    static const PosixLocalClock clock;
    return clock;
}

}  // namespace ql
