// Samples and channels: defaults and what loading keeps, channel numbers and
// what a stale number reads, loading over a playing sample, and damaged WAV
// data, which must fail without reading outside its buffer.
#include <gtest/gtest.h>

#include <unistd.h>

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

// The sound kit's memory budget lowered for as long as it lives.
class MemoryBudget {
public:
    explicit MemoryBudget(uint64_t bytes) : old(SampleSetMemoryBudget(bytes)) {}
    ~MemoryBudget() { SampleSetMemoryBudget(old); }
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

private:
    uint64_t old;
};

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

TEST(SoundSample, LoadsFromAFileByGamePath)
{
    TempDir dir;
    dir.Write("MUSIC/Tune.wav", wav::Pcm16({5, 6, 7, 8}));
    KitSetAppDirectory(dir.Path().c_str());
    KitSample sample;
    EXPECT_EQ(SampleLoadFile(&sample, L"music\\tune.WAV"), 0);
    EXPECT_EQ(sample.frames, 4u);
    std::string reason;
    EXPECT_EQ(SampleLoadFile(&sample, L"MUSIC\\missing.wav", &reason), -1);
    EXPECT_EQ(reason, "cannot be opened");
    EXPECT_EQ(sample.data, nullptr);
    dir.Write("MUSIC/empty.wav", "");
    EXPECT_EQ(SampleLoadFile(&sample, "MUSIC/empty.wav"), -3);
    // A load that fails releases what the sample held (the leak checker sees it).
    for (int status : {-1, -3, -4}) {
        ASSERT_EQ(SampleLoadFile(&sample, L"music\\tune.WAV"), 0);
        const char* path = status == -1 ? "MUSIC/missing.wav" : status == -3 ? "MUSIC/empty.wav" : nullptr;
        EXPECT_EQ(SampleLoadFile(&sample, path), status);
        EXPECT_EQ(sample.data, nullptr);
    }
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

// Every encoding that plays, in small files as tools write them, played on a
// 44 100 Hz mono output: the first output values are the decoded ones.
TEST(SoundSample, EveryFormatThatPlaysPlays)
{
    auto file = [](uint16_t tag, uint16_t bits, const std::string& data, uint16_t channels = 1) {
        wav::Format f;
        f.tag = tag;
        f.bits = bits;
        f.channels = channels;
        return wav::File(f, data);
    };
    auto extensible = [](uint16_t tag, uint16_t bits, const std::string& data) {
        return wav::File(wav::Extensible(tag, bits), data);
    };
    const std::string pcm16 = wav::Samples({1000, -1000, 7}, 2);
    const std::string fmt = wav::Chunk("fmt ", wav::FmtBody(wav::Format()));
    std::string oddTail = wav::Pcm16({1000, -1000, 7});
    oddTail += '\x55';   // half a frame more
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int32_t> played;   // the first output values
    } cases[] = {
        {"PCM 8-bit", wav::Pcm8({192, 64, 128, 255, 0}), {16384, -16384, 0, 32512, -32768}},
        {"PCM 16-bit", wav::Pcm16({1000, -1000, 7}), {1000, -1000, 7}},
        {"PCM 24-bit", file(1, 24, wav::Samples({0x400000, -0x400000, 0x7FFFFF, -0x800000, -1}, 3)),
         {16384, -16384, 32767, -32768, -1}},
        {"PCM 32-bit", file(1, 32, wav::Samples({0x40000000, -0x40000000, 0x7FFFFFFF, 0x10000, 0xFFFF}, 4)),
         {16384, -16384, 32767, 1, 0}},
        {"32-bit float", file(3, 32, wav::Floats({0.5f, -0.25f, 0.0f, 1.5f, -2.0f, 1.0f})),
         {16384, -8192, 0, 32767, -32768, 32767}},
        {"A-law", file(6, 8, std::string("\xAA\x2A\xD5", 3)), {32256, -32256, 8}},
        {"mu-law", file(7, 8, std::string("\x80\x00\xFF", 3)), {32124, -32124, 0}},
        {"IMA ADPCM", wav::ImaAdpcm(1200, 1), {1200, 1200, 1200}},
        {"MS ADPCM", wav::MsAdpcm(-300, 900, 1), {-300, 900, 900}},
        {"extensible PCM 16-bit", extensible(1, 16, pcm16), {1000, -1000, 7}},
        {"extensible PCM 24-bit", extensible(1, 24, wav::Samples({0x400000, 0, 0}, 3)), {16384, 0, 0}},
        {"extensible float", extensible(3, 32, wav::Floats({0.5f, 0.0f, 0.0f})), {16384, 0, 0}},
        {"stereo, averaged for mono", wav::Pcm16({1000, 3000, -1000, -3001, 0, 0}, 2), {2000, -2000, 0}},
        {"a LIST chunk before fmt",
         wav::Riff(wav::Chunk("LIST", std::string("INFOISFT\x04\0\0\0sox", 15)) + fmt + wav::Chunk("data", pcm16)),
         {1000, -1000, 7}},
        {"fact and an odd-sized chunk before data, one after",
         wav::Riff(fmt + wav::Chunk("fact", std::string("\x03\0\0\0", 4)) + wav::Chunk("junk", "odd") +
                   wav::Chunk("data", pcm16) + wav::Chunk("id3 ", "tag")),
         {1000, -1000, 7}},
        {"streamed to a pipe (sizes 0xFFFFFFFF)", wav::Streamed(wav::Pcm16({1000, -1000, 7})), {1000, -1000, 7, 0}},
        {"streamed, ending in half a frame", wav::Streamed(oddTail), {1000, -1000, 7, 0}},
        {"streamed 8-bit", wav::Streamed(wav::Pcm8({192, 64})), {16384, -16384, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSound sound;
        KitSample sample;
        std::string reason = "left over";
        std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        ASSERT_EQ(SampleLoadMemory(&sample, bytes.data(), bytes.size(), &reason), 0) << reason;
        EXPECT_EQ(reason, "");
        ASSERT_GT(SamplePlay(&sample), 0);
        sound.Advance(c.played.size());
        EXPECT_EQ(sound.Output(), c.played);
        SampleFree(&sample);
    }
}

// Files the kit does not play: each is refused, leaves the sample empty, and
// says why, in a phrase that names the real reason (and, for an encoding or a
// sample size, every format that plays).
TEST(SoundSample, AWavThatDoesNotPlayIsRefusedWithItsReason)
{
    const std::string good = wav::Pcm16({1, 2, 3, 4});
    auto withFormat = [](void (*change)(wav::Format&)) {
        wav::Format f;
        change(f);
        return wav::File(f, std::string(8, '\1'));
    };
    std::string dataPastEnd = wav::Riff(wav::Chunk("fmt ", wav::FmtBody(wav::Format())));
    dataPastEnd += "data";
    wav::Put32(dataPastEnd, 4000);
    dataPastEnd += std::string(8, '\0');
    std::string dataOf2GiB = dataPastEnd;
    dataOf2GiB[dataOf2GiB.size() - 12] = '\x10';
    dataOf2GiB[dataOf2GiB.size() - 11] = '\xfe';
    dataOf2GiB[dataOf2GiB.size() - 10] = '\xff';
    dataOf2GiB[dataOf2GiB.size() - 9] = '\x80';
    std::string fmtPastEnd = wav::Riff("fmt ");
    wav::Put32(fmtPastEnd, 1000);
    fmtPastEnd += wav::FmtBody(wav::Format());
    std::string noData = wav::Riff(wav::Chunk("fmt ", wav::FmtBody(wav::Format())));
    std::string imaBadBlock = wav::ImaAdpcm(100, 1);
    imaBadBlock[wav::Riff("").size() + 8 + 12] = 0;   // block align 0
    imaBadBlock[wav::Riff("").size() + 8 + 13] = 0;
    wav::Format mp3 = wav::Extensible(0x55, 16);
    wav::Format ambisonic = wav::Extensible(1, 16);
    ambisonic.extra[ambisonic.extra.size() - 1] = '\0';   // a GUID that is no WAVE encoding
    wav::Format floats = wav::Format();
    floats.tag = 3;
    floats.bits = 64;
    // A thousand frames a second, 8-bit: ten minutes and one second.
    wav::Format slow = wav::Format();
    slow.rate = 1000;
    slow.bits = 8;
    const std::string plays = "; the sound kit plays " KIT_SOUND_FORMATS;

    struct Case {
        const char* name;
        std::string bytes;
        int status;
        std::string reason;   // the whole reason, or its start when it ends in "..."
    } cases[] = {
        {"empty", "", -3, "not a WAV file (no RIFF WAVE header)" + plays},
        {"not RIFF", "RIFX" + good.substr(4), -3, "not a WAV file (no RIFF WAVE header)" + plays},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), -3, "not a WAV file (no RIFF WAVE header)" + plays},
        {"truncated header", good.substr(0, 20), -3, "cut short: its 'fmt ' chunk declares 16 bytes, 0 follow"},
        {"header without the data chunk", noData, -3, "damaged: it has no data chunk"},
        {"no fmt chunk", wav::Riff(wav::Chunk("data", "ab")), -3, "damaged: it has no fmt chunk"},
        {"fmt chunk of 12 bytes", wav::Riff(wav::Chunk("fmt ", std::string(12, '\1')) + wav::Chunk("data", "ab")), -3,
         "damaged: its fmt chunk is 12 bytes, too short"},
        {"data chunk size past the end", dataPastEnd, -3, "cut short: its 'data' chunk declares 4000 bytes, 8 follow"},
        {"data chunk claiming 2 GiB", dataOf2GiB, -3, "cut short: its 'data' chunk declares 2164260368 bytes, 8 follow"},
        {"fmt chunk size past the end", fmtPastEnd, -3, "cut short: its 'fmt ' chunk declares 1000 bytes, 16 follow"},
        {"data cut short", good.substr(0, good.size() - 3), -3, "cut short: its 'data' chunk declares 8 bytes, 5 follow"},
        {"no whole frame", wav::File(wav::Format(), "a"), -3, "no sound in it (its data chunk holds no whole frame)"},
        {"zero channels", withFormat([](wav::Format& f) { f.channels = 0; f.blockAlign = 2; }), -3,
         "damaged: it declares no channels"},
        {"six channels", withFormat([](wav::Format& f) { f.channels = 6; }), -3,
         "6 channels do not play; the sound kit plays mono or stereo"},
        {"rate 0", withFormat([](wav::Format& f) { f.rate = 0; }), -3,
         "a rate of 0 Hz does not play; the sound kit plays 1000 to 96000 Hz"},
        {"rate 5 Hz", withFormat([](wav::Format& f) { f.rate = 5; }), -3, "a rate of 5 Hz does not play..."},
        {"rate 192 kHz", withFormat([](wav::Format& f) { f.rate = 192000; }), -3, "a rate of 192000 Hz does not play..."},
        {"rate 4 GHz", withFormat([](wav::Format& f) { f.rate = 4000000000u; }), -3,
         "a rate of 4000000000 Hz does not play..."},
        {"zero bits", withFormat([](wav::Format& f) { f.bits = 0; f.blockAlign = 2; }), -3,
         "PCM of 0 bits a sample does not play" + plays},
        {"12 bits", withFormat([](wav::Format& f) { f.bits = 12; f.blockAlign = 2; }), -3,
         "PCM of 12 bits a sample does not play" + plays},
        {"64-bit float", wav::File(floats, std::string(16, '\0')), -3, "float of 64 bits a sample does not play" + plays},
        {"MP3 in a WAV", withFormat([](wav::Format& f) { f.tag = 0x55; }), -3,
         "encoding 0x0055 (MPEG layer 3) does not play" + plays},
        {"GSM in a WAV", withFormat([](wav::Format& f) { f.tag = 0x31; }), -3,
         "encoding 0x0031 (GSM 6.10) does not play" + plays},
        {"an encoding nobody knows", withFormat([](wav::Format& f) { f.tag = 0x4321; }), -3,
         "encoding 0x4321 (not one the sound kit knows) does not play" + plays},
        {"extensible MP3", wav::File(mp3, std::string(8, '\0')), -3,
         "extensible WAV of encoding 0x0055 (MPEG layer 3) does not play" + plays},
        {"extensible, not a WAVE encoding", wav::File(ambisonic, std::string(8, '\0')), -3,
         "an extensible WAV of a sub-format that is not a WAVE encoding" + plays},
        {"PCM block align 4 for mono 16-bit", withFormat([](wav::Format& f) { f.blockAlign = 4; }), -3,
         "damaged: a block of 4 bytes does not fit 1 channel of 16 bits"},
        {"ADPCM with block align 0", imaBadBlock, -3, "damaged: a block of 0 bytes does not fit 1 channel of 4 bits"},
        {"ten minutes and a second", wav::File(slow, std::string(601000, '\x80')), -2,
         "lasts 10 min 1 s; the sound kit plays at most ten minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitSample sample;
        std::string reason;
        // An exact-size copy, so that a read past the end is caught by the sanitizer.
        std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        int status = SampleLoadMemory(&sample, bytes.empty() ? nullptr : bytes.data(), bytes.size(), &reason);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(sample.data, nullptr);
        const size_t dots = c.reason.size() >= 3 && c.reason.compare(c.reason.size() - 3, 3, "...") == 0 ? 3 : 0;
        if (dots)
            EXPECT_EQ(reason.substr(0, c.reason.size() - dots), c.reason.substr(0, c.reason.size() - dots));
        else
            EXPECT_EQ(reason, c.reason);
        SampleFree(&sample);
    }
    KitSample sample;
    std::string reason;
    EXPECT_EQ(SampleLoadMemory(&sample, nullptr, 10, &reason), -4);
    EXPECT_EQ(SampleLoadMemory(nullptr, good.data(), good.size()), -4);
}

// Ten minutes is the limit: a sound of exactly ten minutes plays; a file larger
// than the kit reads is refused before it is read (from memory, before a byte
// is touched; from a file, before anything is allocated).
TEST(SoundSample, TenMinutesIsTheLimit)
{
    wav::Format f;
    f.rate = 11025;
    f.bits = 8;
    const std::string tenMinutes = wav::File(f, std::string(size_t(11025) * 600, '\xC0'));
    KitSample sample;
    std::string reason;
    ASSERT_EQ(SampleLoadMemory(&sample, tenMinutes.data(), tenMinutes.size(), &reason), 0) << reason;
    EXPECT_EQ(uint64_t(sample.frames) * sample.upsample, uint64_t(44100) * 600);

    const uint8_t byte = 0;
    EXPECT_EQ(SampleLoadMemory(&sample, &byte, KIT_SOUND_MAX_FILE_BYTES + 1, &reason), -2);
    EXPECT_EQ(reason, std::to_string(KIT_SOUND_MAX_FILE_BYTES + 1) + " bytes, more than the " +
                          std::to_string(KIT_SOUND_MAX_FILE_BYTES) +
                          " bytes the sound kit reads (a sound of ten minutes of 48000 Hz stereo 16-bit and 1 MiB of "
                          "other chunks)");
    EXPECT_EQ(sample.data, nullptr);

    TempDir dir;
    KitSetAppDirectory(dir.Path().c_str());
    dir.Write("MUSIC/huge.wav", tenMinutes);
    ASSERT_EQ(truncate((dir / "MUSIC/huge.wav").c_str(), off_t(KIT_SOUND_MAX_FILE_BYTES) + 1), 0);   // sparse
    EXPECT_EQ(SampleLoadFile(&sample, "MUSIC/huge.wav", &reason), -2);
    EXPECT_EQ(reason.substr(0, reason.find(' ')), std::to_string(KIT_SOUND_MAX_FILE_BYTES + 1));
    SampleFree(&sample);
}

// A sound's data may take KIT_SOUND_MAX_SOUND_BYTES as SDL decodes it and as it
// is readied for the output, worked out from the header before SDL decodes:
// ten minutes of 48 000 Hz stereo 16-bit plays; what decodes wider (ADPCM and
// A-law into two bytes a value, 24-bit PCM into four) or is readied wider (8-bit
// data widened and converted to the output's rate) is refused past the bound.
TEST(SoundSample, OneSoundTakesAtMostItsBound)
{
    auto sound = [](uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes) {
        wav::Format f;
        f.tag = tag;
        f.channels = channels;
        f.rate = rate;
        f.bits = bits;
        if (tag == 0x11) {   // stereo IMA ADPCM blocks of 232 bytes, 225 frames each (all zero: silence)
            f.blockAlign = 232;
            wav::Put16(f.extra, 2);
            wav::Put16(f.extra, 225);
        }
        std::string bytes = wav::Header(f, dataBytes);
        bytes.resize(bytes.size() + dataBytes, bits == 8 ? '\x80' : '\0');
        return bytes;
    };
    const std::string past = " bytes once decoded, more than the 115200000 a sound may take (ten minutes of 48000 Hz "
                             "stereo 16-bit)";
    struct Case {
        const char* name;
        std::string bytes;
        int32_t outputRate;   // of a stereo output; at 44 100 Hz 96 kHz data is readied to under half
        int status;
        std::string reason;
    } cases[] = {
        {"ten minutes of 48 kHz stereo 16-bit PCM", sound(1, 2, 48000, 16, 600 * 48000 * 4), 48000, 0, ""},
        {"IMA ADPCM, a block of 96 kHz stereo past it", sound(0x11, 2, 96000, 4, (128000 + 1) * 232), 44100, -2,
         std::to_string((128000 + 1) * 225 * 4) + past},
        {"24-bit PCM, a frame of 96 kHz stereo past it", sound(1, 2, 96000, 24, (14400000 + 1) * 6), 44100, -2,
         std::to_string((14400000 + 1) * 8) + past},
        {"8-bit PCM of 1000 Hz, ten minutes, for a 96 kHz stereo output", sound(1, 1, 1000, 8, 600000), 96000, -2,
         std::to_string(600000 * 96 * 4) + past},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSound output(c.outputRate, 16, true, false);
        KitSample sample;
        std::string reason;
        EXPECT_EQ(SampleLoadMemory(&sample, c.bytes.data(), c.bytes.size(), &reason), c.status);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(SampleMemoryHeld(), c.status == 0 ? uint64_t(KIT_SOUND_MAX_SOUND_BYTES) : 0u);
        SampleFree(&sample);
    }
}

// The samples together, with what a load holds while it runs, keep to the
// sound kit's budget (lowered here to 8 MB): a load that would pass it is
// refused with the reason and the samples already loaded stay; a file's bytes
// count while SDL reads them, and a file that alone would pass the budget is
// not read at all; a large sample that is loaded again lets its old data go
// first.
TEST(SoundSample, LoadsKeepToTheMemoryBudget)
{
    MemoryBudget budget(8000000);
    const std::string sound = wav::Constant16(5, 2250000);   // 4 500 000 bytes of data, 44 bytes of header
    TempDir dir;
    KitSetAppDirectory(dir.Path().c_str());
    dir.Write("MUSIC/sound.wav", sound);
    dir.Write("MUSIC/large.wav", "not a WAV, and larger than the budget");
    ASSERT_EQ(truncate((dir / "MUSIC/large.wav").c_str(), 8000001), 0);
    auto refused = [](uint64_t need, uint64_t held) {
        return "loading it would take " + std::to_string(need) + " bytes beside the " + std::to_string(held) +
               " that the sounds already loaded take, more than the 8000000 bytes the sound kit keeps to";
    };

    KitSample a, b;
    std::string reason;
    ASSERT_EQ(SampleLoadMemory(&a, sound.data(), sound.size(), &reason), 0) << reason;
    EXPECT_EQ(SampleMemoryHeld(), 4500000u);
    ASSERT_EQ(SampleLoadMemory(&a, sound.data(), sound.size(), &reason), 0) << reason;   // the old data went first
    EXPECT_EQ(SampleLoadMemory(&b, sound.data(), sound.size(), &reason), -2);
    EXPECT_EQ(reason, refused(4500000, 4500000));
    EXPECT_EQ(b.data, nullptr);
    EXPECT_NE(a.data, nullptr);
    EXPECT_EQ(SampleMemoryHeld(), 4500000u);

    SampleFree(&a);
    EXPECT_EQ(SampleMemoryHeld(), 0u);
    EXPECT_EQ(SampleLoadFile(&b, "MUSIC/sound.wav", &reason), -2);   // its bytes and SDL's copy of them
    EXPECT_EQ(reason, refused(sound.size() + 4500000, 0));
    EXPECT_EQ(SampleLoadFile(&b, "MUSIC/large.wav", &reason), -2);   // not read: no word of its header
    EXPECT_EQ(reason, refused(8000001, 0));
    EXPECT_EQ(SampleLoadMemory(&b, sound.data(), sound.size(), &reason), 0) << reason;
    SampleFree(&b);
}

// What a load holds beside the samples, by the path its data takes (read from
// the reason with a budget of nothing): SDL's block of the data chunk, and the
// block it decodes ADPCM into; the copy 8-bit data widens into; the block a
// rate the mixer does not upsample is converted into.
TEST(SoundSample, ALoadCountsEveryBlockItHolds)
{
    MemoryBudget budget(0);
    wav::Format at48k;
    at48k.rate = 48000;
    struct Case {
        const char* name;
        std::string bytes;
        uint64_t need;
    } cases[] = {
        {"16-bit, upsampled as it plays: SDL's block, readied in place", wav::Constant16(1, 1000, 22050), 2000},
        {"IMA ADPCM: the blocks and what they decode to", wav::ImaAdpcm(1, 10), 360 + 650 * 2},
        {"8-bit: SDL's block and the copy it widens into", wav::Pcm8(std::vector<uint8_t>(1000, 9), 22050),
         1000 + 2000},
        {"16-bit at 48 kHz: SDL's block and the one it is converted into", wav::File(at48k, std::string(2000, '\0')),
         2000 + (919 + 64) * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitSample sample;
        std::string reason;
        EXPECT_EQ(SampleLoadMemory(&sample, c.bytes.data(), c.bytes.size(), &reason), -2);
        EXPECT_EQ(reason.substr(0, reason.find(" bytes")), "loading it would take " + std::to_string(c.need));
    }
}

} // namespace
