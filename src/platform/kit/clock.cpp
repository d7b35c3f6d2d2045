#include "kit/clock.h"

#include <ctime>

namespace {

struct ClockState {
    bool started = false;
    KitClockSource source = KitClockSource::Real;
    uint32_t rate = 1000;
    uint64_t baseCount = 0;      // count at the last rebase
    uint64_t baseSystem = 0;     // system microseconds at the last rebase (real source)
    uint64_t virtualCount = 0;   // the count itself (virtual source)
    uint32_t startSecondOfDay = 0;
};

ClockState g_clock;

uint64_t SystemMicros()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

uint32_t LocalSecondOfDay()
{
    time_t now = time(nullptr);
    tm local;
    if (!localtime_r(&now, &local))
        return 0;
    return uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// elapsed * rate / 1000, split so that the product cannot overflow for any
// rate and any elapsed time below about fifty days at the highest rate.
uint64_t Scale(uint64_t elapsed, uint32_t rate)
{
    return elapsed / 1000u * rate + elapsed % 1000u * rate / 1000u;
}

void EnsureStarted()
{
    if (!g_clock.started)
        KitClockStart(KitClockSource::Real);
}

} // namespace

void KitClockStart(KitClockSource source)
{
    g_clock = ClockState();
    g_clock.started = true;
    g_clock.source = source;
    if (source == KitClockSource::Real) {
        g_clock.baseSystem = SystemMicros();
        g_clock.startSecondOfDay = LocalSecondOfDay();
    } else {
        g_clock.startSecondOfDay = 10 * 3600;
    }
}

KitClockSource KitClockGetSource()
{
    EnsureStarted();
    return g_clock.source;
}

uint64_t KitClockCount()
{
    EnsureStarted();
    if (g_clock.source == KitClockSource::Virtual)
        return g_clock.virtualCount;
    return g_clock.baseCount + Scale(SystemMicros() - g_clock.baseSystem, g_clock.rate);
}

void KitClockAdvance(uint64_t microseconds)
{
    EnsureStarted();
    if (g_clock.source != KitClockSource::Virtual)
        return;
    // The count never wraps: it stops at the largest value.
    if (microseconds > UINT64_MAX - g_clock.virtualCount)
        g_clock.virtualCount = UINT64_MAX;
    else
        g_clock.virtualCount += microseconds;
}

void KitClockSetRate(uint32_t perMille)
{
    EnsureStarted();
    if (perMille == 0)
        perMille = 1000;
    if (g_clock.source != KitClockSource::Real || perMille == g_clock.rate)
        return;
    // Rebase so that the count continues from where it is at the old rate.
    uint64_t now = SystemMicros();
    g_clock.baseCount += Scale(now - g_clock.baseSystem, g_clock.rate);
    g_clock.baseSystem = now;
    g_clock.rate = perMille;
}

uint32_t KitClockGetRate()
{
    EnsureStarted();
    return g_clock.rate;
}

uint32_t KitClockSecondOfDay()
{
    return uint32_t(KitClockWholeSeconds() % 86400u);
}

uint64_t KitClockWholeSeconds()
{
    uint64_t seconds = KitClockCount() / KIT_CLOCK_FREQUENCY;
    return g_clock.startSecondOfDay + seconds;
}

void KitFrameClock::Advance(uint32_t perMille)
{
    uint64_t scaled = m_frameMicros * perMille + m_remainder;
    m_remainder = scaled % 1000u;
    KitClockAdvance(scaled / 1000u);
}
