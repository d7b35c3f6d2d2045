// The mix the kit outputs, read back from the headless device's --audio-out
// file: volume and master scaling, saturation, looping, playback rates, and
// the WAV encodings the loader takes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sound/sample.h"
#include "sound/sound.h"
#include "sound_fixture.h"
#include "support/wav.h"

namespace {

// Frees its samples even when an ASSERT leaves the test early. Declared after the sound device, it
// is destroyed first, so the samples go before the device does.
struct Samples {
    KitSample s[3];
    ~Samples()
    {
        for (KitSample& sample : s)
            SampleFree(&sample);
    }
};

// Returns void because the ASSERT macros need it. A failed load therefore ends only this helper:
// the test is marked failed but carries on with an empty sample.
void Load(KitSample* sample, const std::string& bytes)
{
    ASSERT_EQ(SampleLoadMemory(sample, bytes.data(), bytes.size()), 0);
}

TEST(SoundMixer, MixesChannelsAsTheTableSays)
{
    struct Case {
        const char* name;
        std::function<void(Samples&)> start;
        // One value per frame, as the output is mono. The length also sets how many frames are
        // mixed, so a trailing 0 checks that the channel ended.
        std::vector<int32_t> expected;    // the first output values
    } cases[] = {
        {"full volume passes values through",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({1000, -1000, 32767, -32768}));
             SamplePlay(&k.s[0]);
         },
         {1000, -1000, 32767, -32768, 0}},
        {"sample volume scales, truncating toward zero",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({1000, -1001, 3}));
             // Full volume is 64, so 32 halves: -1001 gives -500 where rounding down would give
             // -501, and 3 gives 1.
             SampleSetVolume(&k.s[0], 32);
             SamplePlay(&k.s[0]);
         },
         {500, -500, 1}},
        {"master volume scales every channel",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({1000, 2000}));
             Load(&k.s[1], wav::Pcm16({100, 100}));
             // A quarter of the full 64: (1000 + 100) x 16 / 64 = 275, then 2100 / 4 = 525. No
             // case restores the master volume, yet the next one expects 1000, which holds only if
             // a new device starts at full volume.
             SoundSetMasterVolume(16);
             SamplePlay(&k.s[0]);
             SamplePlay(&k.s[1]);
         },
         {275, 525, 0}},
        {"channel volume, set while playing",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({4000, 4000}));
             ChannelSetVolume(SamplePlay(&k.s[0]), 16);
         },
         {1000, 1000, 0}},
        {"the sum saturates to 16 bits",
         [](Samples& k) {
             // The sums are 60000 and -60000, clamped at either end of the range. The third value
             // is 20000 - 20000, so that 0 is a mixed frame and not the end of the data.
             Load(&k.s[0], wav::Pcm16({30000, -30000, 20000}));
             Load(&k.s[1], wav::Pcm16({30000, -30000, -20000}));
             SamplePlay(&k.s[0]);
             SamplePlay(&k.s[1]);
         },
         {32767, -32768, 0}},
        {"a looping sample wraps to its start",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({1, 2, 3}));
             SampleSetLoop(&k.s[0], true);
             SamplePlay(&k.s[0]);
         },
         {1, 2, 3, 1, 2, 3, 1}},
        {"rate 64 plays each frame twice",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({10, 20, 30}));
             // Set after the load, because loading resets the rate to 128, the normal speed. At 64
             // the position moves half a frame per output frame.
             SampleSetRate(&k.s[0], 64);
             SamplePlay(&k.s[0]);
         },
         {10, 10, 20, 20, 30, 30, 0}},
        {"rate 256 skips every other frame",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({10, 20, 30, 40, 50, 60}));
             SampleSetRate(&k.s[0], 256);
             SamplePlay(&k.s[0]);
         },
         {10, 30, 50, 0}},
        {"rate 256 looping wraps past the end",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({10, 20, 30}));
             // The position moves two frames at a time and keeps its overshoot when it wraps: 0,
             // 2, then 4 - 3 = 1, 3 - 3 = 0, 2. Restarting at frame 0 would give 10, 30, 10
             // instead.
             SampleSetRate(&k.s[0], 256);
             SampleSetLoop(&k.s[0], true);
             SamplePlay(&k.s[0]);
         },
         {10, 30, 20, 10, 30}},
        {"rate 0 holds the channel silent",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({10, 20}));
             // The zeros show that a channel which does not move is silent, rather than repeating
             // its first value, 10.
             SampleSetRate(&k.s[0], 0);
             SamplePlay(&k.s[0]);
         },
         {0, 0, 0}},
        {"8-bit data is widened: (v - 128) x 256",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm8({192, 64, 128, 255}));
             SamplePlay(&k.s[0]);
         },
         {16384, -16384, 0, 32512, 0}},
        {"a stopped channel falls silent",
         [](Samples& k) {
             Load(&k.s[0], wav::Pcm16({7, 7, 7}));
             ChannelStop(SamplePlay(&k.s[0]));
         },
         {0, 0}},
        {"IMA ADPCM decodes",
         [](Samples& k) {
             Load(&k.s[0], wav::ImaAdpcm(1200, 1));
             SamplePlay(&k.s[0]);
         },
         {1200, 1200, 1200}},
        {"MS ADPCM decodes",
         [](Samples& k) {
             Load(&k.s[0], wav::MsAdpcm(-300, 900, 1));
             SamplePlay(&k.s[0]);
         },
         {-300, 900, 900, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, opened before the samples load because loading readies data
        // for the current output. Its output holds this case alone.
        HeadlessSound sound;
        ASSERT_EQ(sound.OpenStatus(), 0);
        Samples samples;
        c.start(samples);
        sound.Advance(c.expected.size());
        std::vector<int32_t> out = sound.Output();
        EXPECT_EQ(out, c.expected);
    }
}

TEST(SoundMixer, AdpcmPlaysEveryDecodedFrame)
{
    HeadlessSound sound;
    KitSample ima, ms;
    std::string imaBytes = wav::ImaAdpcm(1200, 3);
    std::string msBytes = wav::MsAdpcm(-300, 900, 2);
    ASSERT_EQ(SampleLoadMemory(&ima, imaBytes.data(), imaBytes.size()), 0);
    ASSERT_EQ(SampleLoadMemory(&ms, msBytes.data(), msBytes.size()), 0);
    // A mono block decodes to 65 frames here, one from its header and 64 coded, so three give 195.
    // An MS ADPCM block gives 52, two of them from its header.
    EXPECT_EQ(ima.frames, 3u * 65u);
    EXPECT_EQ(ms.frames, 2u * 52u);
    SampleFree(&ima);
    SampleFree(&ms);
}

TEST(SoundMixer, StereoOutputKeepsBothSides)
{
    HeadlessSound sound(44100, 16, true);
    ASSERT_EQ(sound.OpenStatus(), 0);
    Samples k;
    // Stereo data as it is; mono data on both sides.
    Load(&k.s[0], wav::Pcm16({1000, -1000, 2000, -2000}, 2));
    Load(&k.s[1], wav::Pcm16({0, 4000}));
    ASSERT_EQ(k.s[0].channels, 2);
    SamplePlay(&k.s[0]);
    SamplePlay(&k.s[1]);
    sound.Advance(3);
    // Values are interleaved, left then right. The second frame is 2000 + 4000 and -2000 + 4000;
    // the third is silent on both sides.
    EXPECT_EQ(sound.Output(), (std::vector<int32_t>{1000, -1000, 6000, 2000, 0, 0}));
}

TEST(SoundMixer, StereoDataOnAMonoOutputIsAveraged)
{
    // Loaded for a stereo output, then played after the output reopened mono.
    Samples k;
    {
        // Loading while the output is stereo keeps both channels in the data. The samples are
        // declared outside this block so that they outlive the device.
        HeadlessSound stereo(44100, 16, true, false);
        Load(&k.s[0], wav::Pcm16({1000, 3000, -1000, -3001}, 2));
    }
    HeadlessSound sound;
    SampleSetRate(&k.s[0], 128);
    SamplePlay(&k.s[0]);
    sound.Advance(3);
    // (1000 + 3000) / 2 = 2000, and -4001 / 2 is truncated toward zero to -2000.
    EXPECT_EQ(sound.Output(), (std::vector<int32_t>{2000, -2000, 0}));
}

TEST(SoundMixer, DataAtAnIntegerRatioIsUpsampledAsItPlays)
{
    // 22 050 and 11 025 Hz data stays at its rate; the mixer plays each data
    // frame on the output frame it falls on and the kit's filter between them,
    // so one value plays back as exactly that value away from the edges.
    struct Case {
        uint32_t rate;
        uint32_t ratio;
    } cases[] = {{22050, 2}, {11025, 4}, {44100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        HeadlessSound sound;
        Samples k;
        // Divisible by each ratio, so the data frames times the ratio give exactly this length:
        // 5512 x 2 or 2756 x 4.
        const uint32_t length = 11024;   // output frames
        Load(&k.s[0], wav::Constant16(8000, length / c.ratio, c.rate));
        EXPECT_EQ(k.s[0].frequency, c.rate);
        EXPECT_EQ(k.s[0].upsample, c.ratio);
        EXPECT_EQ(k.s[0].frames, length / c.ratio);
        const int32_t channel = SamplePlay(&k.s[0]);
        // The channel's length counts output frames, while the sample's frames count data frames.
        EXPECT_EQ(ChannelGetLength(channel), length);
        sound.Advance(length + 5);
        std::vector<int32_t> out = sound.Output();
        ASSERT_EQ(out.size(), length + 5u);
        // Skips 40 frames at either end, where the filter also reaches beyond the data and the
        // value need not be exact.
        for (size_t i = 40; i < length - 40; ++i)
            ASSERT_EQ(out[i], 8000) << i;
        for (size_t i = length; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0) << "past the end, at " << i;
    }

    // The data frames themselves fall on every other output frame (22 050 Hz),
    // at any playback rate; the ones between are filtered, not repeated.
    HeadlessSound sound;
    Samples k;
    Load(&k.s[0], wav::Pcm16({1000, 2000, 3000, -4000}, 1, 22050));
    Load(&k.s[1], wav::Pcm16({1000, 2000, 3000, -4000}, 1, 22050));
    SamplePlay(&k.s[0]);
    sound.Advance(8);
    // Ends the first play so that nothing of it mixes into the second. Both plays go to one
    // output: values 0 to 7 are the first, 8 to 23 the second.
    SoundStopAll();
    SampleSetRate(&k.s[1], 64);   // half speed: each output frame twice
    SamplePlay(&k.s[1]);
    sound.Advance(16);
    std::vector<int32_t> out = sound.Output();
    ASSERT_EQ(out.size(), 24u);
    const int32_t data[] = {1000, 2000, 3000, -4000};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out[2 * i], data[i]) << i;
        // At half speed each value of the first play appears twice. For i = 1, out[2] is repeated
        // at 12 and 13, and the filtered out[3] at 14 and 15.
        EXPECT_EQ(out[8 + 4 * i], out[2 * i]) << i;
        EXPECT_EQ(out[8 + 4 * i + 1], out[2 * i]) << i;
        EXPECT_EQ(out[8 + 4 * i + 2], out[2 * i + 1]) << i;
        EXPECT_EQ(out[8 + 4 * i + 3], out[2 * i + 1]) << i;
    }
    // The value between the first two data frames must equal neither, which rules out plain
    // repetition.
    EXPECT_NE(out[1], 1000);
    EXPECT_NE(out[1], 2000);
}

TEST(SoundMixer, OtherRatesAreConvertedToTheOutputRateWhenLoaded)
{
    HeadlessSound sound;
    Samples k;
    // A quarter second at 32 000 Hz of one value: SDL's converter makes it
    // 44 100 Hz data.
    Load(&k.s[0], wav::Constant16(8000, 8000, 32000));
    EXPECT_EQ(k.s[0].frequency, 44100u);
    EXPECT_EQ(k.s[0].upsample, 1u);
    // 8000 x 44100 / 32000 = 11025. The margin allows for the converter giving a few frames more
    // or fewer.
    EXPECT_NEAR(double(k.s[0].frames), 11025.0, 30.0);
    SamplePlay(&k.s[0]);
    sound.Advance(11025);
    std::vector<int32_t> out = sound.Output();
    ASSERT_EQ(out.size(), 11025u);
    // Away from the edges the resampled value is the value.
    for (size_t i = 1000; i < 10000; i += 97)
        EXPECT_NEAR(out[i], 8000, 80) << i;
}

TEST(SoundMixer, EightBitOutputWritesEightBitValues)
{
    HeadlessSound sound(22050, 8, false);
    ASSERT_EQ(sound.OpenStatus(), 0);
    Samples k;
    Load(&k.s[0], wav::Pcm16({16384, -16384, 256}, 1, 22050));
    SamplePlay(&k.s[0]);
    sound.Advance(4);
    // The 16-bit values are divided by 256: 16384 gives 64 and 256 gives 1. The data is at the
    // output's own rate, so each frame plays once.
    EXPECT_EQ(sound.Output(), (std::vector<int32_t>{64, -64, 1, 0}));
}

} // namespace
