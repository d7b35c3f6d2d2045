#pragma once
// The kit's one clock. Every time source of the program reads it: the counter
// behind the engine's high-resolution timers, KitTimer, KitStopwatch,
// GetClockTime and the frame's elapsed milliseconds. Nothing above the kit reads
// the system's clocks directly, so a recorded input script replays exactly.
//
// Two sources:
// - real: the monotonic system clock, scaled by a rate in per mille (the window
//   driver sets 2500 or 400 while a clock key is held, 1000 otherwise); changing
//   the rate never makes the count jump or run backwards;
// - virtual: stands still until KitClockAdvance moves it (the headless driver
//   advances it by exactly the frame time each frame).
// Counts are microseconds since the clock was started. The wall-clock time of
// day starts at the local time when a real clock starts, at 10:00:00 for a
// virtual one, and moves with the count.
#include <cstdint>

enum class KitClockSource { Real, Virtual };

// Counts per second of KitClockCount.
constexpr uint64_t KIT_CLOCK_FREQUENCY = 1000000;

// Restarts the clock at count 0 on the given source with rate 1000. Before the
// first call the clock is a real clock started on first use.
void KitClockStart(KitClockSource source);
KitClockSource KitClockGetSource();

// Microseconds since the clock started; never decreases.
uint64_t KitClockCount();

// Virtual source only: moves the count forward. Ignored on the real source.
void KitClockAdvance(uint64_t microseconds);

// Real source only: speed in per mille of real time (1000 = real time; 0 is taken as 1000).
void KitClockSetRate(uint32_t perMille);
uint32_t KitClockGetRate();

// Local time of day at the current count, in seconds since midnight (0..86399).
uint32_t KitClockSecondOfDay();

// The second of the day the clock started in plus the whole seconds counted
// since: KitClockSecondOfDay without the wrap at midnight, so that a deadline
// in these seconds never comes early or late across midnight.
uint64_t KitClockWholeSeconds();

// The frame periods of virtual time that the headless driver and a recording
// window run on, taken alike so that a recorded play replays to the same frames:
// each period moves the virtual clock by the frame time scaled by the clock rate
// in per mille, the fractions of a microsecond carried to the next period.
class KitFrameClock {
public:
    // frameMs is --frame-ms; 0 or less is taken as 16.
    explicit KitFrameClock(int32_t frameMs = 16) : m_frameMicros(uint64_t(frameMs > 0 ? frameMs : 16) * 1000u) {}

    // The frame time at rate 1000, in microseconds.
    uint64_t FrameMicros() const { return m_frameMicros; }

    // One frame period at the clock rate perMille (KitClockAdvance).
    void Advance(uint32_t perMille);

private:
    uint64_t m_frameMicros;
    uint64_t m_remainder = 0;    // the fraction of a microsecond carried, in thousandths
};
