#include "qecore/qetimer.h"

#include "kit/clock.h"

namespace {

// The kit clock's count as a performance-counter value. Microsecond counts stay
// below 2^63 for some 292 000 years.
int64_t CounterNow()
{
    return (int64_t)KitClockCount();
}

} // namespace

void QeTimerWin32::Restart()
{
    frequency = (int64_t)KIT_CLOCK_FREQUENCY;
    start = CounterNow();
}

double QeTimerWin32::ElapsedSeconds()
{
    if (frequency == 0)
        return 0.0;
    return (double)(CounterNow() - start) / (double)frequency;
}
