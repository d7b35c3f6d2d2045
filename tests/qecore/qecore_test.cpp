/*
 * Checks the core object's start and stop, base path, replaceable file system and frame timing.
 * The fixture runs on a virtual clock, so a frame lasts exactly as long as a test says and float
 * results can be compared for equality. Each tick measures the time since the one before it and
 * updates the frame count, rate and average. The core also starts and stops the shared allocator,
 * so destroying it ends both.
 */
#include "qecore/qecore.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/clock.h"
#include "qecore/qeallocator.h"
#include "qecore/qefilesys.h"
#include "qecore/qestreamfile.h"

namespace {

// The core on the kit's virtual clock, which moves only when told to.
class QeCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is started before the core is made, so that its timers take their first
        // reading from the virtual clock.
        KitClockStart(KitClockSource::Virtual);
        QeCore::Create();
        core = QeCore::Instance();
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override
    {
        QeCore::Destroy();
        // Later tests in the same process may need real time, so the virtual clock is not left
        // behind.
        KitClockStart(KitClockSource::Real);
    }
    // The clock moves first, because Tick measures what has passed since the previous tick or
    // reset.
    void Frame(uint64_t microseconds)
    {
        KitClockAdvance(microseconds);
        core->Tick();
    }

    QeCore* core = nullptr;
};

TEST_F(QeCoreTest, CreateStartsTheAllocatorAndDestroyStopsIt)
{
    ASSERT_NE(QeAllocator::Instance(), nullptr);
    QeHeap* heap = QeAllocator::Instance()->DefaultHeap();
    EXPECT_EQ(heap->allocCount, 4u); // the core, its file system and two timers
    // A second Create keeps the existing core and allocates nothing.
    QeCore::Create();
    EXPECT_EQ(QeCore::Instance(), core);
    EXPECT_EQ(heap->allocCount, 4u);

    QeCore::Destroy();
    EXPECT_EQ(QeCore::Instance(), nullptr);
    EXPECT_EQ(QeAllocator::Instance(), nullptr);
    QeCore::Create(); // for TearDown
    // The old pointer died with Destroy, so the member has to be fetched again.
    core = QeCore::Instance();
}

TEST_F(QeCoreTest, BasePathIsNeverNull)
{
    ASSERT_NE(core->BasePath(), nullptr);
    EXPECT_STREQ(core->BasePath(), L"");
    core->SetBasePath(L"/games/korvane2/");
    EXPECT_STREQ(core->BasePath(), L"/games/korvane2/");
    core->SetBasePath(nullptr);
    EXPECT_STREQ(core->BasePath(), L"");
}

// A file system that only counts what is asked of it.
class CountingFileSys : public QeFileSys {
public:
    // Refuses each file, but still counts the attempt.
    void* Open(const char*, uint32_t) override { ++opens; return nullptr; }
    bool Close(void*) override { return false; }
    bool Seek(void*, uint32_t) override { return false; }
    uint32_t Tell(void*) override { return 0; }
    bool Read(void*, void*, uint32_t) override { return false; }
    bool Write(void*, const void*, uint32_t) override { return false; }
    uint32_t FileSize(const char*) override { ++sizes; return 0; }
    int opens = 0;
    int sizes = 0;
};

TEST_F(QeCoreTest, InstalledFileSystemServesStreamsUntilNullRestoresTheDefault)
{
    QeFileSys* standard = core->FileSystem();
    ASSERT_NE(standard, nullptr);
    CountingFileSys counting;
    core->SetFileSystem(&counting);
    EXPECT_EQ(core->FileSystem(), &counting);
    {
        // The stream is given no file system, so it has to use the one installed in the core.
        QeStreamFile stream;
        EXPECT_FALSE(stream.OpenFile("Options.ini", false, false));
    }
    EXPECT_EQ(counting.sizes, 1);
    EXPECT_EQ(counting.opens, 1);
    // The counting object lives on this test's stack, so it must be taken out before the test
    // ends.
    core->SetFileSystem(nullptr);
    EXPECT_EQ(core->FileSystem(), standard);
}

// The average is taken over the frame rates, not over total time: 50 and 25 frames a second give
// 37.5, where two frames in 0.06 seconds would give 33.3. The expected value is summed in double,
// as exact comparison needs the same rounding.
TEST_F(QeCoreTest, TickMeasuresFramesAndAveragesTheirRates)
{
    Frame(20000);
    EXPECT_EQ(core->FrameCount(), 1u);
    EXPECT_EQ(core->FrameSeconds(), 0.02f);
    EXPECT_EQ(core->Fps(), 1.0f / 0.02f);
    EXPECT_EQ(core->AverageFps(), core->Fps());
    Frame(40000);
    EXPECT_EQ(core->FrameCount(), 2u);
    EXPECT_EQ(core->FrameSeconds(), 0.04f);
    EXPECT_EQ(core->AverageFps(), (float)(((double)(1.0f / 0.02f) + (double)(1.0f / 0.04f)) / 2.0));
    EXPECT_DOUBLE_EQ(core->TotalSeconds(), 0.06);
}

TEST_F(QeCoreTest, ResetTimingLeavesTheLoadingPauseOut)
{
    Frame(20000);
    Frame(20000);
    KitClockAdvance(5000000); // a scene loads
    core->ResetTiming();
    Frame(10000);
    EXPECT_EQ(core->FrameCount(), 1u);
    EXPECT_EQ(core->FrameSeconds(), 0.01f);
    EXPECT_EQ(core->AverageFps(), core->Fps());
    EXPECT_EQ(core->Fps(), 1.0f / 0.01f);
    EXPECT_DOUBLE_EQ(core->TotalSeconds(), 5.05); // the run timer is never restarted
}

// The clock has not moved, so the rate is 1 / 0, which is infinity in floating point. Code that
// uses the rate has to expect that.
TEST_F(QeCoreTest, FrameOfNoTimeHasAnInfiniteRate)
{
    core->Tick();
    EXPECT_EQ(core->FrameSeconds(), 0.0f);
    EXPECT_TRUE(std::isinf(core->Fps()));
    EXPECT_TRUE(std::isinf(core->AverageFps()));
}

TEST_F(QeCoreTest, ClockRestartedBackwardsGivesAFrameOfZeroSeconds)
{
    KitClockAdvance(1000000);
    // The measured time would be one second below zero and is clamped to 0. The tick still takes
    // the new count as its start, so the next frame comes out right at 25 ms.
    KitClockStart(KitClockSource::Virtual); // count back to 0: a negative frame
    core->Tick();
    EXPECT_EQ(core->FrameSeconds(), 0.0f);
    Frame(25000);
    EXPECT_EQ(core->FrameSeconds(), 0.025f);
}

} // namespace
