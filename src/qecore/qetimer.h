#pragma once
// The engine's stopwatches. QeTimerWin32 counts on the kit clock (kit/clock.h),
// the program's one time source, in the manner of a performance counter: a
// frequency in counts per second and a start count, both signed 64-bit.
#include <cstdint>

class QeTimer {
public:
    // Takes the current count as the start.
    virtual void Restart() = 0;
    // Seconds since the last Restart.
    virtual double ElapsedSeconds() = 0;
    virtual ~QeTimer() = default;
};

class QeTimerWin32 : public QeTimer {
public:
    // Starts at construction.
    QeTimerWin32() { Restart(); }

    // Reads the counter frequency and the current count as the start.
    void Restart() override;
    // (now - start) / frequency; 0.0 when the frequency is 0. Negative when the
    // kit clock was restarted since (the core's frame time then clamps to 0).
    double ElapsedSeconds() override;

private:
    int64_t frequency = 0;
    int64_t start = 0;
};
