// KitTimer and KitStopwatch on the virtual clock: exact milliseconds, pauses,
// speeds with carried fractions, and the laps of a stopwatch.
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/clock.h"
#include "kit/timer.h"

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { KitClockStart(KitClockSource::Virtual); }
    void TearDown() override { KitClockStart(KitClockSource::Real); }
    static void AdvanceMs(uint64_t ms) { KitClockAdvance(ms * 1000u); }
};

TEST_F(TimerTest, UpdateMeasuresClockTime)
{
    KitTimer timer;
    AdvanceMs(500); // before the start: not counted
    TimerStart(&timer);
    EXPECT_EQ(TimerTotal(&timer), 0u);
    AdvanceMs(16);
    EXPECT_EQ(TimerTotal(&timer), 0u); // nothing is added until an update
    TimerUpdate(&timer);
    EXPECT_EQ(TimerTotal(&timer), 16u);
    TimerUpdate(&timer);
    EXPECT_EQ(TimerTotal(&timer), 16u); // the clock stood still
    KitClockAdvance(1500);
    TimerUpdate(&timer);
    EXPECT_EQ(TimerTotal(&timer), 17u);
    KitClockAdvance(500); // the half milliseconds add up
    TimerUpdate(&timer);
    EXPECT_EQ(TimerTotal(&timer), 18u);
    TimerStart(&timer); // a restart clears the total
    EXPECT_EQ(TimerTotal(&timer), 0u);
}

TEST_F(TimerTest, AdvanceAddsMilliseconds)
{
    KitTimer timer;
    TimerStart(&timer);
    TimerAdvance(&timer, 16);
    TimerAdvance(&timer, 17);
    EXPECT_EQ(TimerTotal(&timer), 33u);
    TimerAdvance(&timer, 0);
    TimerAdvance(&timer, -50); // time never runs backwards
    EXPECT_EQ(TimerTotal(&timer), 33u);
    // Advancing leaves the point from which updates measure alone.
    AdvanceMs(10);
    TimerUpdate(&timer);
    EXPECT_EQ(TimerTotal(&timer), 43u);
}

TEST_F(TimerTest, PauseStopsBothWays)
{
    KitTimer timer;
    TimerStart(&timer);
    AdvanceMs(100);
    TimerPause(&timer);
    EXPECT_TRUE(TimerIsPaused(&timer));
    AdvanceMs(1000);
    TimerAdvance(&timer, 200); // does nothing while paused
    TimerUpdate(&timer);       // counts the 100 ms before the pause only
    EXPECT_EQ(TimerTotal(&timer), 100u);
    TimerPause(&timer); // pausing again keeps the first pause moment
    AdvanceMs(1000);
    TimerResume(&timer);
    EXPECT_FALSE(TimerIsPaused(&timer));
    AdvanceMs(30);
    TimerUpdate(&timer);
    EXPECT_EQ(TimerTotal(&timer), 130u);
    TimerResume(&timer); // resuming a running timer does nothing
    TimerAdvance(&timer, 20);
    EXPECT_EQ(TimerTotal(&timer), 150u);
}

TEST_F(TimerTest, TimeBeforeAPauseIsKeptWithoutAnUpdate)
{
    KitTimer timer;
    TimerStart(&timer);
    AdvanceMs(40);
    TimerPause(&timer);
    AdvanceMs(5000);
    TimerResume(&timer);
    AdvanceMs(2);
    TimerUpdate(&timer);
    EXPECT_EQ(TimerTotal(&timer), 42u);
}

TEST_F(TimerTest, StartEndsAPause)
{
    KitTimer timer;
    TimerStart(&timer);
    TimerPause(&timer);
    TimerStart(&timer);
    EXPECT_FALSE(TimerIsPaused(&timer));
    TimerAdvance(&timer, 16);
    EXPECT_EQ(TimerTotal(&timer), 16u);
}

TEST_F(TimerTest, SpeedCarriesFractions)
{
    struct Case {
        uint32_t speed;
        int32_t stepMs;
        int steps;
        uint64_t expectedMs;
    };
    const Case cases[] = {
        {1000, 16, 1000, 16000},
        {500, 1, 1001, 500},     // half a millisecond per step
        {333, 1, 3000, 999},     // 0.333 ms per step: nothing dropped
        {1, 1, 1000000, 1000},   // a thousandth of a millisecond per step
        {2500, 16, 100, 4000},
        {0, 16, 100, 0},
        {1500, 1, 7, 10},        // 10.5 ms: the half waits for the next step
    };
    for (const Case& c : cases) {
        KitTimer timer;
        TimerSetSpeed(&timer, c.speed);
        TimerStart(&timer);
        EXPECT_EQ(TimerGetSpeed(&timer), c.speed);
        for (int i = 0; i < c.steps; ++i)
            TimerAdvance(&timer, c.stepMs);
        EXPECT_EQ(TimerTotal(&timer), c.expectedMs) << "advance, speed " << c.speed;

        // The same steps on the clock through TimerUpdate.
        KitTimer updated;
        TimerSetSpeed(&updated, c.speed);
        TimerStart(&updated);
        for (int i = 0; i < c.steps; ++i) {
            AdvanceMs(uint64_t(c.stepMs));
            TimerUpdate(&updated);
        }
        EXPECT_EQ(TimerTotal(&updated), c.expectedMs) << "update, speed " << c.speed;
    }
}

TEST_F(TimerTest, SpeedFractionsBelowAMicrosecond)
{
    // 1 microsecond steps at 0.7 speed: 0.7 us each, a million steps are 700 ms.
    KitTimer timer;
    TimerSetSpeed(&timer, 700);
    TimerStart(&timer);
    for (int i = 0; i < 1000000; ++i) {
        KitClockAdvance(1);
        TimerUpdate(&timer);
    }
    EXPECT_EQ(TimerTotal(&timer), 700u);
}

TEST_F(TimerTest, ClockRestartBelowTheTimer)
{
    KitTimer timer;
    AdvanceMs(1000);
    TimerStart(&timer);
    KitClockStart(KitClockSource::Virtual); // count back at 0, below the timer's start
    AdvanceMs(5);
    TimerUpdate(&timer); // measures from the new count on, never a huge jump
    EXPECT_LE(TimerTotal(&timer), 5u);
    AdvanceMs(5);
    TimerUpdate(&timer);
    EXPECT_LE(TimerTotal(&timer), 10u);
    EXPECT_GE(TimerTotal(&timer), 5u);
}

TEST_F(TimerTest, StopwatchLaps)
{
    KitStopwatch stopwatch;
    EXPECT_EQ(StopwatchDelta(&stopwatch), 0u);
    AdvanceMs(700);
    StopwatchSample(&stopwatch);
    EXPECT_EQ(StopwatchDelta(&stopwatch), 0u); // no lap yet
    AdvanceMs(33);
    StopwatchSample(&stopwatch);
    EXPECT_EQ(StopwatchDelta(&stopwatch), 33u);
    EXPECT_EQ(StopwatchDelta(&stopwatch), 33u); // reading does not sample
    KitClockAdvance(40999);
    StopwatchSample(&stopwatch);
    EXPECT_EQ(StopwatchDelta(&stopwatch), 40u); // whole milliseconds
    StopwatchSample(&stopwatch);
    EXPECT_EQ(StopwatchDelta(&stopwatch), 0u);
}

TEST_F(TimerTest, NullObjectsAreIgnored)
{
    TimerStart(nullptr);
    TimerUpdate(nullptr);
    TimerAdvance(nullptr, 5);
    TimerPause(nullptr);
    TimerResume(nullptr);
    TimerSetSpeed(nullptr, 5);
    StopwatchSample(nullptr);
    EXPECT_EQ(TimerTotal(nullptr), 0u);
    EXPECT_FALSE(TimerIsPaused(nullptr));
    EXPECT_EQ(StopwatchDelta(nullptr), 0u);
}

} // namespace
