#include "kit/timer.h"

#include "kit/clock.h"

namespace {

// Clock time since reference, up to now; a clock restarted below the reference
// counts from the new count on.
uint64_t Since(uint64_t& reference, uint64_t now)
{
    if (now < reference) {
        reference = now;
        return 0;
    }
    uint64_t elapsed = now - reference;
    reference = now;
    return elapsed;
}

// Adds micros of clock time at the timer's speed, carrying the thousandths of a
// microsecond that the division leaves: micros * speed / 1000 is split so that
// the product cannot overflow for any elapsed time the clock can reach.
void AddScaled(KitTimer* timer, uint64_t micros)
{
    uint64_t whole = micros / 1000u;
    uint64_t rest = (micros % 1000u) * timer->speed + timer->carry;
    timer->totalMicros += whole * timer->speed + rest / 1000u;
    timer->carry = uint32_t(rest % 1000u);
}

} // namespace

void TimerStart(KitTimer* timer)
{
    if (!timer)
        return;
    timer->totalMicros = 0;
    timer->carry = 0;
    timer->reference = KitClockCount();
    timer->pausedAt = 0;
    timer->paused = false;
}

void TimerUpdate(KitTimer* timer)
{
    if (!timer)
        return;
    uint64_t now = timer->paused ? timer->pausedAt : KitClockCount();
    AddScaled(timer, Since(timer->reference, now));
}

void TimerAdvance(KitTimer* timer, int32_t milliseconds)
{
    if (!timer || timer->paused || milliseconds <= 0)
        return;
    AddScaled(timer, uint64_t(milliseconds) * 1000u);
}

uint64_t TimerTotal(const KitTimer* timer)
{
    return timer ? timer->totalMicros / 1000u : 0;
}

void TimerPause(KitTimer* timer)
{
    if (!timer || timer->paused)
        return;
    timer->paused = true;
    timer->pausedAt = KitClockCount();
    if (timer->pausedAt < timer->reference) // the clock was restarted
        timer->reference = timer->pausedAt;
}

void TimerResume(KitTimer* timer)
{
    if (!timer || !timer->paused)
        return;
    // Skip the paused span: what ran before the pause stays to be counted.
    uint64_t now = KitClockCount();
    uint64_t before = timer->pausedAt - timer->reference;
    timer->reference = now >= before ? now - before : 0;
    timer->paused = false;
}

bool TimerIsPaused(const KitTimer* timer)
{
    return timer && timer->paused;
}

void TimerSetSpeed(KitTimer* timer, uint32_t perMille)
{
    if (timer)
        timer->speed = perMille;
}

uint32_t TimerGetSpeed(const KitTimer* timer)
{
    return timer ? timer->speed : 0;
}

void StopwatchSample(KitStopwatch* stopwatch)
{
    if (!stopwatch)
        return;
    uint64_t now = KitClockCount();
    stopwatch->previous = stopwatch->sampled ? stopwatch->last : now;
    stopwatch->last = now;
    stopwatch->sampled = true;
}

uint32_t StopwatchDelta(const KitStopwatch* stopwatch)
{
    if (!stopwatch || stopwatch->last < stopwatch->previous)
        return 0;
    uint64_t ms = (stopwatch->last - stopwatch->previous) / (KIT_CLOCK_FREQUENCY / 1000u);
    return ms > UINT32_MAX ? UINT32_MAX : uint32_t(ms);
}

void GetClockTime(uint32_t* hours, uint32_t* minutes, uint32_t* seconds)
{
    uint32_t second = KitClockSecondOfDay();
    if (hours)
        *hours = second / 3600u;
    if (minutes)
        *minutes = second / 60u % 60u;
    if (seconds)
        *seconds = second % 60u;
}
