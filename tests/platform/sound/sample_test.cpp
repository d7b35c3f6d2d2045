// Samples and channels: defaults and what loading keeps, channel numbers and
// what a stale number reads, loading over a playing sample, and damaged WAV
// data, which must fail without reading outside its buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/sample.h"
#include "sound/sound.h"
#include "sound_fixture.h"
#include "support/wav.h"

namespace {

// The length is passed explicitly, so zero bytes inside the WAV data do not cut it short. Callers
// often pass a temporary string, which is gone once the call's statement ends, so tests that later
// mix the sample rely on it not pointing into these bytes.
int Load(KitSample* sample, const std::string& bytes)
{
    return SampleLoadMemory(sample, bytes.data(), bytes.size());
}

// Volume and loop belong to the sample and survive a load, while the rate goes back to its default
// of 128 whether the load works or fails.
TEST(SoundSample, LoadingResetsTheRateAndKeepsVolumeAndLoop)
{
    KitSample sample;
    EXPECT_EQ(SampleGetVolume(&sample), 64);
    EXPECT_FALSE(SampleGetLoop(&sample));
    EXPECT_EQ(SampleGetRate(&sample), 128);

    // Volumes are clamped to 0..64 instead of being refused: 100 becomes 64 and -3 becomes 0.
    SampleSetVolume(&sample, 100);
    EXPECT_EQ(SampleGetVolume(&sample), 64);
    SampleSetVolume(&sample, -3);
    EXPECT_EQ(SampleGetVolume(&sample), 0);
    // All three settings now differ from their defaults, so the checks after the load can tell a
    // kept value from a reset one.
    SampleSetVolume(&sample, 20);
    SampleSetLoop(&sample, true);
    SampleSetRate(&sample, 64);
    ASSERT_EQ(Load(&sample, wav::Pcm16({1, 2, 3})), 0);
    EXPECT_EQ(SampleGetVolume(&sample), 20);
    EXPECT_TRUE(SampleGetLoop(&sample));
    EXPECT_EQ(SampleGetRate(&sample), 128);

    // A failed load empties the sample and resets the rate as well.
    SampleSetRate(&sample, 300);
    // Four bytes hold the RIFF tag but not the rest of the header, so this load has to fail.
    EXPECT_LT(Load(&sample, "RIFF"), 0);
    EXPECT_EQ(sample.data, nullptr);
    EXPECT_EQ(sample.frames, 0u);
    EXPECT_EQ(SampleGetRate(&sample), 128);
    EXPECT_EQ(SampleGetVolume(&sample), 20);
    SampleFree(&sample);
}

// The name in the call differs from the one on disk in letter case and separator, and still has to
// find the file. Each kind of failure has its own status: -1 for a missing file, -3 for an empty
// one and -4 for a null name.
TEST(SoundSample, LoadsFromAFileByGamePath)
{
    TempDir dir;
    dir.Write("MUSIC/Tune.wav", wav::Pcm16({5, 6, 7, 8}));
    // Relative names are looked up below this directory, so it has to be set before the first
    // load.
    KitSetAppDirectory(dir.Path().c_str());
    KitSample sample;
    EXPECT_EQ(SampleLoadFile(&sample, L"music\\tune.WAV"), 0);
    EXPECT_EQ(sample.frames, 4u);
    // The sample still holds four frames here, so the null data checked next shows that a failed
    // file load drops the old contents too.
    EXPECT_EQ(SampleLoadFile(&sample, L"MUSIC\\missing.wav"), -1);
    EXPECT_EQ(sample.data, nullptr);
    dir.Write("MUSIC/empty.wav", "");
    EXPECT_EQ(SampleLoadFile(&sample, "MUSIC/empty.wav"), -3);
    // The cast picks the narrow-character form; a bare nullptr would fit the wide-character one
    // just as well.
    EXPECT_EQ(SampleLoadFile(&sample, static_cast<const char*>(nullptr)), -4);
    SampleFree(&sample);
}

// A successful play returns a channel number from 1 to 8, and a negative result means that nothing
// was started. The clock is not advanced in this test, so no channel ends by itself and each
// change comes from a call.
TEST(SoundSample, ChannelsAreHandedOutFromOne)
{
    HeadlessSound sound(44100, 16, false, false);
    KitSample sample;
    EXPECT_LT(SamplePlay(&sample), 0);                       // empty
    ASSERT_EQ(Load(&sample, wav::Constant16(100, 100)), 0);
    for (int32_t n = 1; n <= 8; ++n)
        EXPECT_EQ(SamplePlay(&sample), n);
    EXPECT_LT(SamplePlay(&sample), 0);                       // all eight busy
    // With the other seven channels still busy, 3 is the only number that the next play can
    // return.
    ChannelStop(3);
    EXPECT_EQ(ChannelGetSample(3), nullptr);
    EXPECT_EQ(SamplePlay(&sample), 3);

    // Loop and volume are set per channel here, so looping channel 3 must leave channel 4 alone
    // although both play the same sample.
    ChannelSetLoop(3, true);
    EXPECT_TRUE(ChannelGetLoop(3));
    EXPECT_FALSE(ChannelGetLoop(4));
    // Channel volumes have the same upper limit as sample volumes, so 70 is stored as 64.
    ChannelSetVolume(4, 70);
    EXPECT_EQ(ChannelGetVolume(4), 64);
    EXPECT_EQ(ChannelGetLength(4), 100u);

    // Free, out-of-range and module channels read nothing and take nothing.
    for (int32_t channel : {0, -1, 9, 1000}) {
        // The setters return nothing to check; they only have to leave the kit working for the
        // calls that follow.
        ChannelSetVolume(channel, 10);
        ChannelStop(channel);
        EXPECT_EQ(ChannelGetSample(channel), nullptr) << channel;
        EXPECT_EQ(ChannelGetLength(channel), 0u) << channel;
    }
    SoundStopAll();
    for (int32_t n = 1; n <= 8; ++n)
        EXPECT_EQ(ChannelGetSample(n), nullptr) << n;
    SampleFree(&sample);
}

// A channel number is only good while its sound plays. Once the sound ends, the same number can
// name a different sample, so code that keeps a number should compare ChannelGetSample with the
// sample it started.
TEST(SoundSample, AnEndedChannelIsFreeAndItsNumberGoesToTheNextSample)
{
    HeadlessSound sound(44100, 16, false, false);
    KitSample shortOne, other;
    ASSERT_EQ(Load(&shortOne, wav::Constant16(100, 10)), 0);
    ASSERT_EQ(Load(&other, wav::Constant16(200, 1000)), 0);
    int32_t channel = SamplePlay(&shortOne);
    // At the default rate one sample frame is used per output frame, so four output frames put the
    // position at 4.
    sound.Advance(4);
    EXPECT_EQ(ChannelGetSample(channel), &shortOne);
    EXPECT_EQ(ChannelGetPosition(channel), 4u);
    // 4 + 6 = 10 frames is the exact length of the sample. The channel must be free as soon as the
    // last frame is mixed, without waiting for another mix.
    sound.Advance(6);
    EXPECT_EQ(ChannelGetSample(channel), nullptr);
    EXPECT_EQ(SamplePlay(&other), channel);
    EXPECT_EQ(ChannelGetSample(channel), &other);
    SampleFree(&shortOne);
    SampleFree(&other);
}

// A channel reads from its sample while mixing, so replacing or freeing the data has to stop every
// channel that plays it, and no others. The mixed output is checked as well as the channel state.
TEST(SoundSample, LoadingOrFreeingAPlayingSampleStopsItsChannels)
{
    // This test keeps the fixture's default of writing a file, because Output() reads the mix back
    // from it.
    HeadlessSound sound;
    KitSample playing, bystander;
    ASSERT_EQ(Load(&playing, wav::Constant16(1000, 64)), 0);
    ASSERT_EQ(Load(&bystander, wav::Constant16(7, 64)), 0);
    int32_t a = SamplePlay(&playing);
    int32_t b = SamplePlay(&playing);
    int32_t c = SamplePlay(&bystander);
    sound.Advance(2);
    // Two channels play this sample, so stopping just the first one found would not be enough. The
    // new value of -50 must not be heard, since nothing plays the sample again.
    ASSERT_EQ(Load(&playing, wav::Constant16(-50, 64)), 0);
    EXPECT_EQ(ChannelGetSample(a), nullptr);
    EXPECT_EQ(ChannelGetSample(b), nullptr);
    EXPECT_EQ(ChannelGetSample(c), &bystander);
    sound.Advance(2);
    SampleFree(&bystander);
    EXPECT_EQ(ChannelGetSample(c), nullptr);
    sound.Advance(1);
    // Two frames of 1000 + 1000 + 7 = 2007, then two of the bystander's 7 alone, then one frame of
    // silence after it is freed.
    EXPECT_EQ(sound.Output(), (std::vector<int32_t>{2007, 2007, 7, 7, 0}));
    SampleFree(&playing);
}

TEST(SoundSample, DamagedWavDataFails)
{
    const std::string good = wav::Pcm16({1, 2, 3, 4});
    // Builds a file with eight data bytes whose format differs from a valid one only by the given
    // change. Lambdas that capture nothing convert to the plain function pointer it takes.
    auto withFormat = [](void (*change)(wav::Format&)) {
        wav::Format f;
        change(f);
        return wav::File(f, std::string(8, '\1'));
    };
    // The format chunk is valid, but the data chunk header is written by hand: it claims 4000
    // bytes and only 8 follow.
    std::string dataPastEnd = wav::Riff(wav::Chunk("fmt ", wav::FmtBody(wav::Format())));
    dataPastEnd += "data";
    wav::Put32(dataPastEnd, 4000);
    dataPastEnd += std::string(8, '\0');
    std::string dataOf2GiB = dataPastEnd;
    // The last 12 bytes are the chunk's size field and its 8 data bytes, so offsets -12 to -9 hold
    // the size, lowest byte first. It becomes 0x80FFFE10, just over 2 GiB, which is negative when
    // taken as a signed 32-bit number.
    dataOf2GiB[dataOf2GiB.size() - 12] = '\x10';
    dataOf2GiB[dataOf2GiB.size() - 11] = '\xfe';
    dataOf2GiB[dataOf2GiB.size() - 10] = '\xff';
    dataOf2GiB[dataOf2GiB.size() - 9] = '\x80';
    std::string fmtPastEnd = wav::Riff("fmt ");
    wav::Put32(fmtPastEnd, 1000);
    fmtPastEnd += wav::FmtBody(wav::Format());
    std::string noData = wav::Riff(wav::Chunk("fmt ", wav::FmtBody(wav::Format())));
    std::string imaBadBlock = wav::ImaAdpcm(100, 1);
    // The offset skips the RIFF header, the 8-byte chunk header and the first 12 bytes of the
    // format body, which end where the two-byte block align begins.
    imaBadBlock[wav::Riff("").size() + 8 + 12] = 0;   // block align 0
    imaBadBlock[wav::Riff("").size() + 8 + 13] = 0;

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated header", good.substr(0, 20)},
        {"header without the data chunk", noData},
        {"data chunk size past the end", dataPastEnd},
        {"data chunk claiming 2 GiB", dataOf2GiB},
        {"fmt chunk size past the end", fmtPastEnd},
        {"data cut short", good.substr(0, good.size() - 3)},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"zero channels", withFormat([](wav::Format& f) { f.channels = 0; f.blockAlign = 2; })},
        {"rate 0", withFormat([](wav::Format& f) { f.rate = 0; })},
        {"rate 5 Hz", withFormat([](wav::Format& f) { f.rate = 5; })},
        {"rate 4 GHz", withFormat([](wav::Format& f) { f.rate = 4000000000u; })},
        {"rate 1 MHz", withFormat([](wav::Format& f) { f.rate = 1000000; })},
        {"zero bits", withFormat([](wav::Format& f) { f.bits = 0; f.blockAlign = 2; })},
        {"12 bits", withFormat([](wav::Format& f) { f.bits = 12; f.blockAlign = 2; })},
        {"unknown encoding", withFormat([](wav::Format& f) { f.tag = 0x55; })},
        {"ADPCM with block align 0", imaBadBlock},
    };
    for (const Case& c : cases) {
        KitSample sample;
        // An exact-size copy, so that a read past the end is caught by the sanitizer.
        std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        // An empty case is passed as null with size 0, so that pair has to fail like any other
        // damaged input.
        int status = SampleLoadMemory(&sample, bytes.empty() ? nullptr : bytes.data(), bytes.size());
        EXPECT_LT(status, 0) << c.name;
        EXPECT_EQ(sample.data, nullptr) << c.name;
        SampleFree(&sample);
    }
    KitSample sample;
    // A null buffer with a non-zero size and a null sample are argument errors with a status of
    // their own, separate from damaged data.
    EXPECT_EQ(SampleLoadMemory(&sample, nullptr, 10), -4);
    EXPECT_EQ(SampleLoadMemory(nullptr, good.data(), good.size()), -4);
}

} // namespace
