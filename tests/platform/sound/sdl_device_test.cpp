// The SDL audio device of window runs, under SDL's dummy and disk audio
// drivers: the mixer runs in SDL's callback and its output reaches the device;
// without a usable device the output does not open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>

#include "kit/app.h"
#include "support/temp_dir.h"
#include "sound/sample.h"
#include "sound/sound.h"
#include "support/scoped_env.h"
#include "support/wav.h"

namespace {

// Waits up to two seconds of real time for the channel to get past `frames`.
bool WaitForPosition(int32_t channel, uint32_t frames)
{
    // The steady clock does not jump when the system time is changed, so the limit holds.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        if (ChannelGetPosition(channel) > frames)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The callback runs on SDL's own thread, so progress is polled with a time limit instead of being
// expected after a fixed delay.
TEST(SoundSdlDevice, PlaysAndSuspendsOnTheDummyDriver)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(SoundOpen(44100, 16, false, 1, 8), 0);
    KitSample sample;
    // Four seconds of sound at 44100 frames a second, so the sample is normally still playing
    // after the pause and both waits.
    std::string bytes = wav::Constant16(100, 44100 * 4);
    ASSERT_EQ(SampleLoadMemory(&sample, bytes.data(), bytes.size()), 0);
    int32_t channel = SamplePlay(&sample);
    ASSERT_EQ(channel, 1);
    EXPECT_TRUE(WaitForPosition(channel, 0));

    SoundSuspend();
    // The position is read after SoundSuspend returns, so the mixer must have stopped by then; a
    // callback finishing later would break the comparison below.
    uint32_t held = ChannelGetPosition(channel);
    // A running device would use up about 4410 frames in this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ChannelGetPosition(channel), held);
    SoundResume();
    EXPECT_TRUE(WaitForPosition(channel, held));

    // Closing the output frees its channels but not the sample, which the test still has to free.
    SoundClose();
    EXPECT_EQ(ChannelGetSample(channel), nullptr);
    SampleFree(&sample);
}

// A window run that plays a sample from its first frame until it is heard.
class WindowSoundApp : public KitApplication {
public:
    using KitApplication::KitApplication;
    int OnInit() override
    {
        std::string bytes = wav::Constant16(100, 44100);
        // The output is opened first, and the sample is loaded only if that worked.
        if (SoundOpen(44100, 16, false, 1, 8) != 0 || SampleLoadMemory(&sample, bytes.data(), bytes.size()) != 0)
            return 1;
        channel = SamplePlay(&sample);
        return 0;
    }
    int OnFrame(KitDisplay*, uint32_t) override
    {
        // The run ends at the first sign of progress, or after 600 frames without any, so a silent
        // device fails the test instead of hanging it.
        if (ChannelGetPosition(channel) > 0 || ++frames > 600)
            AppQuit();
        return 0;
    }
    int OnQuit() override
    {
        // Has to be read before SoundClose, which frees the channel and its position with it.
        heard = ChannelGetPosition(channel) > 0;
        SoundClose();
        SampleFree(&sample);
        return 0;
    }
    KitSample sample;
    // No played channel has this number, so it shows when OnInit never got as far as playing.
    int32_t channel = -1;
    int frames = 0;
    bool heard = false;
};

// Both drivers are dummies, so the whole application run works on a machine with no screen or
// sound card.
TEST(SoundSdlDevice, PlaysBesideTheWindow)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    KitLaunchConfig launch;
    WindowSoundApp app(launch);
    EXPECT_EQ(app.AppRun(), 0);
    EXPECT_EQ(app.channel, 1);
    EXPECT_TRUE(app.heard);
}

// SDL's disk driver writes the raw device stream to a file, which lets the test compare the bytes
// that left the mixer. Each sample format gets its own run in a fresh directory.
TEST(SoundSdlDevice, TheMixReachesTheDiskDriver)
{
    struct Case {
        int32_t bits;
        uint32_t valueBytes;
    } cases[] = {{16, 2}, {8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        TempDir dir;
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", dir / "disk.raw");
        // Waits one millisecond between buffers instead of pacing the output in real time.
        ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
        ASSERT_EQ(SoundOpen(44100, c.bits, false, 1, 8), 0);
        KitSample sample;
        std::string bytes = wav::Constant16(3000, 4000);
        ASSERT_EQ(SampleLoadMemory(&sample, bytes.data(), bytes.size()), 0);
        SampleSetVolume(&sample, 32);
        int32_t channel = SamplePlay(&sample);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The channel reads as null once its sample has ended; the time limit keeps a stuck device
        // from blocking the test.
        while (ChannelGetSample(channel) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The device is closed before the file is read, so nothing is still writing to it.
        SoundClose();
        SampleFree(&sample);

        // Somewhere in the device's output are the 4000 mixed values, 3000 at
        // half volume, in the device's format.
        std::string raw = dir.Read("disk.raw");
        // 3000 at volume 32 of 64 is 1500, or 0x05DC, stored as DC 05. In 8 bits it is 1500 >> 8 =
        // 5, plus the unsigned midpoint 128, giving 133.
        std::string value = c.bits == 16 ? std::string("\xDC\x05", 2) : std::string(1, char((1500 >> 8) + 128));
        std::string run;
        for (int i = 0; i < 4000; ++i)
            run += value;
        EXPECT_NE(raw.find(run), std::string::npos) << raw.size();
        // A run of 4001 values must not occur, so together with the check above exactly 4000 were
        // written, none lost or repeated.
        EXPECT_EQ(raw.find(run + value), std::string::npos);
        EXPECT_EQ(raw.size() % c.valueBytes, 0u);
    }
}

TEST(SoundSdlDevice, WithoutADeviceTheOutputStaysClosed)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EQ(SoundOpen(44100, 16, false, 1, 8), 1);
    EXPECT_FALSE(SoundIsOpen());
    KitSample sample;
    std::string bytes = wav::Constant16(100, 10);
    // Samples still load, in the format the kit mixes when it is closed.
    ASSERT_EQ(SampleLoadMemory(&sample, bytes.data(), bytes.size()), 0);
    EXPECT_LT(SamplePlay(&sample), 0);
    SoundSuspend();
    EXPECT_FALSE(SoundIsSuspended());
    SampleFree(&sample);

    // Each set has one bad value: the rate, the bits, no channels, then too many. The driver name
    // is still unusable, so getting 4 and not 1 shows that arguments are checked before the device
    // is tried.
    for (auto args : {std::make_tuple(7999, 16, 8), std::make_tuple(44100, 12, 8), std::make_tuple(44100, 16, 0),
                      std::make_tuple(44100, 16, 33)})
        EXPECT_EQ(SoundOpen(std::get<0>(args), std::get<1>(args), false, 1, std::get<2>(args)), 4);
}

} // namespace
