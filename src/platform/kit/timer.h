#pragma once
// The kit's timers, all measured on the kit clock (kit/clock.h).
//
// KitTimer counts milliseconds of "timer time". Time is added in two ways:
// - TimerUpdate adds the clock time that passed while the timer ran since the
//   later of TimerStart and the previous TimerUpdate (time spent paused is not
//   counted);
// - TimerAdvance adds a given number of milliseconds (the game clock and the
//   sprite timers are driven this way by the frame time).
// A timer is normally driven by one of the two; TimerAdvance does not move the
// point from which TimerUpdate measures.
//
// Pause stops both ways: while paused, TimerAdvance does nothing and
// TimerUpdate counts only up to the moment of the pause. TimerResume goes on
// from the moment of the resume. TimerStart clears the total and ends a pause.
//
// Speed is in per mille of clock time (1000 = as fast as the clock, 500 = half
// as fast, 0 = stands still) and scales every later addition; to change speed
// at an exact moment of an updated timer, call TimerUpdate first. The timer
// keeps time in microseconds and carries the part of a microsecond that the
// scaling leaves, and TimerTotal keeps the part of a millisecond it does not
// report, so no time is lost or gained however small the steps.
//
// A timer that was never started counts from clock count 0. When the clock is
// restarted (KitClockStart) a timer measures from the new count on.
#include <cstdint>

struct KitTimer {
    uint64_t totalMicros = 0;  // timer time counted so far
    uint32_t carry = 0;        // thousandths of a microsecond left over by the speed
    uint64_t reference = 0;    // clock count up to which TimerUpdate has counted
    uint64_t pausedAt = 0;     // clock count when paused
    uint32_t speed = 1000;     // per mille
    bool paused = false;
};

// Clears the total and the carried fraction, measures from now and runs (ends
// a pause). The speed is kept.
void TimerStart(KitTimer* timer);
// Adds the running clock time since the last start or update, at the timer's speed.
void TimerUpdate(KitTimer* timer);
// Adds milliseconds at the timer's speed. Nothing while paused or for ms <= 0.
void TimerAdvance(KitTimer* timer, int32_t milliseconds);
// Timer time counted so far, in whole milliseconds.
uint64_t TimerTotal(const KitTimer* timer);
// Pausing a paused timer, or resuming a running one, does nothing.
void TimerPause(KitTimer* timer);
void TimerResume(KitTimer* timer);
bool TimerIsPaused(const KitTimer* timer);
void TimerSetSpeed(KitTimer* timer, uint32_t perMille);
uint32_t TimerGetSpeed(const KitTimer* timer);

// KitStopwatch measures the interval between its last two samples.
struct KitStopwatch {
    uint64_t last = 0;       // clock count of the last sample
    uint64_t previous = 0;   // clock count of the sample before it
    bool sampled = false;    // at least one sample taken
};

// Takes a sample: the lap from the previous sample to now becomes the delta.
// The first sample of a stopwatch gives a delta of 0.
void StopwatchSample(KitStopwatch* stopwatch);
// Milliseconds between the last two samples (0 before the second sample).
uint32_t StopwatchDelta(const KitStopwatch* stopwatch);

// The local time of day at the current clock count: hours 0-23, minutes and
// seconds 0-59. A null pointer is not written. On the virtual clock the day
// starts at 10:00:00 and moves only as the clock is advanced.
void GetClockTime(uint32_t* hours, uint32_t* minutes, uint32_t* seconds);
