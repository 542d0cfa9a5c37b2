/*
 * Supplies the process-wide local clock: one function-local static whose Now copies the platform's
 * local time field by field into the 16-byte record.
 */
#include <windows.h>

#include "base/time.h"

namespace ql {
namespace {

class Win32LocalClock : public Clock {
  public:
    SystemTime Now() const override {
        SYSTEMTIME local{};
        ::GetLocalTime(&local);
        return SystemTime{local.wYear, local.wMonth,  local.wDayOfWeek, local.wDay,
                          local.wHour, local.wMinute, local.wSecond,    local.wMilliseconds};
    }
};

}  // namespace

const Clock& LocalClock() {
    static const Win32LocalClock clock;
    return clock;
}

}  // namespace ql
