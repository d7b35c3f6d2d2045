// The headless virtual device: play positions follow the kit clock to the
// frame, suspend holds them, and the --audio-out file covers the run with
// silence where nothing played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/app.h"
#include "sound/sample.h"
#include "sound/sound.h"
#include "sound_fixture.h"
#include "support/wav.h"

namespace {

// Plays constant samples on the headless output, moves the virtual clock by hand and checks the
// channel's position, the frames in the output file, or both. The last test instead runs a whole
// application that opens and closes the sound output, and checks its exit status and the file it
// leaves.
int Load(KitSample* sample, const std::string& bytes)
{
    return SampleLoadMemory(sample, bytes.data(), bytes.size());
}

TEST(SoundHeadless, PositionsFollowTheClockWithTheFractionCarried)
{
    for (bool writeFile : {true, false}) {
        SCOPED_TRACE(writeFile ? "with --audio-out" : "without --audio-out");
        HeadlessSound sound(44100, 16, false, writeFile);
        ASSERT_EQ(sound.OpenStatus(), 0);
        KitSample sample;
        ASSERT_EQ(Load(&sample, wav::Constant16(1, 44100)), 0);
        int32_t channel = SamplePlay(&sample);
        // Ten 16 ms frames are 7056 frames, not ten times 705.
        for (int i = 0; i < 10; ++i)
            KitClockAdvance(16000);
        EXPECT_EQ(ChannelGetPosition(channel), 7056u);
        // This brings the clock to 160 + 90 = 250 ms after the play, exactly 11025 frames at 44100
        // Hz, so any fraction lost in the ten steps would show here.
        KitClockAdvance(90000);
        EXPECT_EQ(ChannelGetPosition(channel), 11025u);
        SampleFree(&sample);
    }
}

TEST(SoundHeadless, SuspendHoldsTheMixAndWritesSilence)
{
    HeadlessSound sound;
    KitSample sample;
    ASSERT_EQ(Load(&sample, wav::Constant16(500, 100)), 0);
    int32_t channel = SamplePlay(&sample);
    sound.Advance(3);
    SoundSuspend();
    EXPECT_TRUE(SoundIsSuspended());
    sound.Advance(4);
    // The four suspended frames reach the file as zeros but do not move the channel: nine frames
    // written, five of them from the sample.
    EXPECT_EQ(ChannelGetPosition(channel), 3u);
    SoundResume();
    EXPECT_FALSE(SoundIsSuspended());
    sound.Advance(2);
    EXPECT_EQ(ChannelGetPosition(channel), 5u);
    EXPECT_EQ(sound.Output(), (std::vector<int32_t>{500, 500, 500, 0, 0, 0, 0, 500, 500}));
    SampleFree(&sample);
}

TEST(SoundHeadless, TheFileSpansACloseAndIsWholeAfterIt)
{
    HeadlessSound sound;
    KitSample sample;
    ASSERT_EQ(Load(&sample, wav::Constant16(-9, 1000)), 0);
    SamplePlay(&sample);
    sound.Advance(2);
    SoundClose();
    // Complete after the close: 44-byte header and two frames.
    EXPECT_EQ(sound.Dir().Read("out.wav").size(), 44u + 4u);
    // These three frames pass with no output open, yet they belong to the file's timeline: they
    // are the three zeros in the final comparison.
    sound.Advance(3);
    EXPECT_FALSE(SoundIsOpen());
    EXPECT_LT(SamplePlay(&sample), 0);
    ASSERT_EQ(SoundOpen(44100, 16, false, 1, 8), 0);
    // The sample loaded before the close plays again without a reload, since its data outlives the
    // output.
    SamplePlay(&sample);
    sound.Advance(1);
    EXPECT_EQ(sound.Output(), (std::vector<int32_t>{-9, -9, 0, 0, 0, -9}));
    SampleFree(&sample);
}

TEST(SoundHeadless, ARestartedClockIsNotTakenAsTimeGoneBack)
{
    HeadlessSound sound(44100, 16, false, false);
    KitSample sample;
    ASSERT_EQ(Load(&sample, wav::Constant16(1, 44100)), 0);
    KitClockAdvance(500000);
    int32_t channel = SamplePlay(&sample);
    // The count falls from 500000 to 0 while the channel plays. The position must stay at 0, then
    // follow the new count: 100 ms later it is 4410.
    KitClockStart(KitClockSource::Virtual);
    EXPECT_EQ(ChannelGetPosition(channel), 0u);
    KitClockAdvance(100000);
    EXPECT_EQ(ChannelGetPosition(channel), 4410u);
    SampleFree(&sample);
}

// Opens the sound output at start-up and plays nothing.
class SoundApp : public KitApplication {
public:
    using KitApplication::KitApplication;
    int OnInit() override { return SoundOpen(44100, 16, false, 1, 8); }
    int OnQuit() override
    {
        SoundClose();
        return 0;
    }
};

TEST(SoundHeadless, ARunWhoseAudioFileCannotBeWrittenFails)
{
    TempDir dir;
    KitLaunchConfig launch;
    launch.options.headless = true;
    launch.options.frames = 3;
    launch.options.audioOut = dir / "no such directory/out.wav";
    {
        // The inner scope destroys this application before the second one is built from the same
        // launch settings.
        SoundApp app(launch);
        EXPECT_EQ(app.AppRun(), 1);
    }
    launch.options.audioOut = dir / "out.wav";
    launch.options.frameMs = 10;
    SoundApp app(launch);
    // Three frames of 10 ms give at least 3 * 441 = 1323 frames of silence; the exact length comes
    // from the clock after the run.
    EXPECT_EQ(app.AppRun(), 0);
    // Silence for as long as the run's clock went, 441 frames per 10 ms.
    uint64_t frames = KitClockCount() * 44100 / 1000000;
    EXPECT_GE(frames, 3u * 441u);
    std::string written = dir.Read("out.wav");
    EXPECT_TRUE(written == wav::Pcm16(std::vector<int16_t>(frames, 0))) << written.size();
}

} // namespace
