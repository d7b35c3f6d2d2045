// The kit clock: a virtual clock moves only when advanced, and the real
// clock's count never runs backwards, whatever its rate does.
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/clock.h"
#include "kit/timer.h"

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { KitClockStart(KitClockSource::Real); }
};

TEST_F(ClockTest, VirtualStandsStillUntilAdvanced)
{
    KitClockStart(KitClockSource::Virtual);
    EXPECT_EQ(KitClockGetSource(), KitClockSource::Virtual);
    EXPECT_EQ(KitClockCount(), 0u);
    EXPECT_EQ(KitClockCount(), 0u);
    KitClockAdvance(16000);
    EXPECT_EQ(KitClockCount(), 16000u);
    KitClockSetRate(2500); // the rate belongs to the real clock
    KitClockAdvance(1000);
    EXPECT_EQ(KitClockCount(), 17000u);
    // The count stops at its largest value rather than wrap to a smaller one.
    KitClockAdvance(UINT64_MAX);
    EXPECT_EQ(KitClockCount(), UINT64_MAX);
    KitClockAdvance(5);
    EXPECT_EQ(KitClockCount(), UINT64_MAX);

    KitClockStart(KitClockSource::Virtual); // a restart begins at 0 again
    EXPECT_EQ(KitClockCount(), 0u);
}

TEST_F(ClockTest, VirtualTimeOfDayStartsAtTen)
{
    KitClockStart(KitClockSource::Virtual);
    uint32_t h = 99, m = 99, s = 99;
    GetClockTime(&h, &m, &s);
    EXPECT_EQ(h, 10u);
    EXPECT_EQ(m, 0u);
    EXPECT_EQ(s, 0u);
    KitClockAdvance(999999);
    GetClockTime(&h, &m, &s);
    EXPECT_EQ(s, 0u); // whole seconds only
    KitClockAdvance(1);
    GetClockTime(&h, &m, &s);
    EXPECT_EQ(s, 1u);
    KitClockAdvance(uint64_t(3600 + 61) * KIT_CLOCK_FREQUENCY);
    GetClockTime(&h, &m, &s);
    EXPECT_EQ(h, 11u);
    EXPECT_EQ(m, 1u);
    EXPECT_EQ(s, 2u);
    EXPECT_EQ(KitClockSecondOfDay(), 11u * 3600 + 62);
    // The day wraps at midnight: 14 hours after 10:00:00 is 00:00:00 (plus what was added).
    KitClockAdvance(uint64_t(13 * 3600 - 62) * KIT_CLOCK_FREQUENCY);
    EXPECT_EQ(KitClockSecondOfDay(), 0u);
    GetClockTime(nullptr, nullptr, &s); // null outputs are not written
    EXPECT_EQ(s, 0u);
}

TEST_F(ClockTest, RealCountNeverGoesBackwards)
{
    KitClockStart(KitClockSource::Real);
    EXPECT_EQ(KitClockGetSource(), KitClockSource::Real);
    EXPECT_EQ(KitClockGetRate(), 1000u);
    KitClockAdvance(1000000000); // ignored on the real clock
    EXPECT_LT(KitClockCount(), 1000000000u);

    const uint32_t rates[] = {2500, 400, 1, 1000, 4000000000u, 0, 2500, 400, 1000};
    uint64_t last = KitClockCount();
    for (int round = 0; round < 200; ++round) {
        KitClockSetRate(rates[round % (sizeof rates / sizeof rates[0])]);
        for (int i = 0; i < 20; ++i) {
            uint64_t now = KitClockCount();
            ASSERT_GE(now, last) << "round " << round;
            last = now;
        }
    }
    KitClockSetRate(0); // 0 is taken as real time
    EXPECT_EQ(KitClockGetRate(), 1000u);
}

} // namespace
