// The kit's integer upsampling: blocks give what single frames give, data frames
// play as they are, a constant stays that constant, the ends read silence (or,
// looping, the other end), a tone keeps its level and its images stay down, and
// overshoot saturates instead of wrapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sound/upsample.h"

namespace {

std::vector<int16_t> Noise(size_t values, uint32_t seed)
{
    std::vector<int16_t> data(values);
    for (int16_t& v : data) {
        seed = seed * 1664525u + 1013904223u;
        v = int16_t(seed >> 16);
    }
    return data;
}

KitUpsampleSource Source(const std::vector<int16_t>& data, uint16_t channels, uint32_t ratio, bool loop)
{
    KitUpsampleSource source;
    source.data = data.data();
    source.frames = uint32_t(data.size() / channels);
    source.channels = channels;
    source.ratio = ratio;
    source.loop = loop;
    return source;
}

// Every output frame of the source, one UpsampleFrame at a time.
std::vector<int16_t> FrameByFrame(const KitUpsampleSource& source)
{
    const uint64_t frames = uint64_t(source.frames) * source.ratio;
    std::vector<int16_t> out(size_t(frames) * source.channels);
    for (uint64_t v = 0; v < frames; ++v)
        UpsampleFrame(source, v, &out[size_t(v) * source.channels]);
    return out;
}

TEST(SoundUpsample, BlocksGiveWhatSingleFramesGive)
{
    for (uint32_t ratio = 1; ratio <= uint32_t(kUpsampleMaxRatio); ++ratio) {
        for (uint16_t channels : {1, 2}) {
            for (bool loop : {false, true}) {
                for (size_t frames : {1, 5, 37, 700}) {
                    SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", " << channels << " channels, "
                                                    << (loop ? "looping, " : "") << frames << " frames");
                    const std::vector<int16_t> data = Noise(frames * channels, uint32_t(ratio * 100 + frames));
                    const KitUpsampleSource source = Source(data, channels, ratio, loop);
                    const std::vector<int16_t> expected = FrameByFrame(source);
                    // In runs of awkward lengths, crossing the kit's blocks.
                    std::vector<int16_t> out(expected.size());
                    const uint32_t total = uint32_t(frames * ratio);
                    uint32_t v = 0;
                    for (uint32_t run : {1u, 7u, 300u, 513u, 1024u}) {
                        const uint32_t n = run < total - v ? run : total - v;
                        UpsampleRun(source, v, n, &out[size_t(v) * channels]);
                        v += n;
                    }
                    UpsampleRun(source, v, total - v, &out[size_t(v) * channels]);
                    ASSERT_EQ(out, expected);
                }
            }
        }
    }
}

TEST(SoundUpsample, DataFramesPlayAsTheyAreAndAConstantStaysItself)
{
    for (uint32_t ratio = 2; ratio <= uint32_t(kUpsampleMaxRatio); ++ratio) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const std::vector<int16_t> noise = Noise(64, ratio);
        const std::vector<int16_t> noisy = FrameByFrame(Source(noise, 1, ratio, false));
        for (size_t i = 0; i < noise.size(); ++i)
            ASSERT_EQ(noisy[i * ratio], noise[i]) << i;

        const std::vector<int16_t> constant(100, -12345);
        const std::vector<int16_t> flat = FrameByFrame(Source(constant, 1, ratio, false));
        for (size_t v = 10 * ratio; v < 90 * ratio; ++v)
            ASSERT_EQ(flat[v], -12345) << v;
        // Looping, the constant has no ends.
        const std::vector<int16_t> looped = FrameByFrame(Source(constant, 1, ratio, true));
        for (size_t v = 0; v < looped.size(); ++v)
            ASSERT_EQ(looped[v], -12345) << v;
    }
}

TEST(SoundUpsample, TheEndsReadSilenceOrLoopingTheOtherEnd)
{
    for (uint32_t ratio : {2u, 3u, 8u}) {
        for (uint16_t channels : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", " << channels << " channels");
            const size_t frames = 30, pad = 12;
            const std::vector<int16_t> data = Noise(frames * channels, 7);
            std::vector<int16_t> padded(pad * channels, 0), tripled;
            padded.insert(padded.end(), data.begin(), data.end());
            padded.insert(padded.end(), pad * channels, 0);
            for (int copy = 0; copy < 3; ++copy)
                tripled.insert(tripled.end(), data.begin(), data.end());
            const std::vector<int16_t> once = FrameByFrame(Source(data, channels, ratio, false));
            const std::vector<int16_t> looped = FrameByFrame(Source(data, channels, ratio, true));
            const std::vector<int16_t> silentEnds = FrameByFrame(Source(padded, channels, ratio, false));
            const std::vector<int16_t> around = FrameByFrame(Source(tripled, channels, ratio, false));
            const size_t values = frames * ratio * channels;
            EXPECT_EQ(once, std::vector<int16_t>(silentEnds.begin() + pad * ratio * channels,
                                                 silentEnds.begin() + pad * ratio * channels + values));
            EXPECT_EQ(looped, std::vector<int16_t>(around.begin() + values, around.begin() + 2 * values));
        }
    }
}

// The level of a tone at output bin `bin` of `n` frames (a whole number of
// periods in the window, so no window is needed), in dB of full scale.
double Level(const std::vector<int16_t>& out, size_t first, size_t n, size_t bin)
{
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
        const double phase = 2 * M_PI * double(bin) * double(i) / double(n);
        re += out[first + i] * std::cos(phase);
        im += out[first + i] * std::sin(phase);
    }
    return 20 * std::log10(2 * std::sqrt(re * re + im * im) / double(n) / 32768.0 + 1e-12);
}

TEST(SoundUpsample, ATonePlaysAtItsLevelAndItsImagesStayDown)
{
    // n output frames are the window, a whole number of source frames; the tone
    // and its images fall on whole bins. Images of a tone at f lie at
    // k x (source rate) +- f. At 44 100 Hz, bin 929 of 8192 is 5 kHz.
    struct Case {
        uint32_t ratio;
        size_t n;
        size_t bin;   // the tone's
    } cases[] = {{2, 8192, 929}, {2, 8192, 1580}, {4, 8192, 372}, {3, 8190, 700}};
    for (const Case& c : cases) {
        const size_t n = c.n;
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", bin " << c.bin);
        const size_t binsPerSource = n / c.ratio;   // the source rate in bins (n/ratio need not be whole)
        std::vector<int16_t> data(3 * n / c.ratio);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = int16_t(std::lround(16384 * std::sin(2 * M_PI * double(c.bin) * double(i * c.ratio) / double(n))));
        const std::vector<int16_t> out = FrameByFrame(Source(data, 1, c.ratio, false));
        const double tone = Level(out, n, n, c.bin);
        EXPECT_NEAR(tone, 20 * std::log10(0.5), 0.1);
        for (uint32_t k = 1; k < c.ratio; ++k) {
            for (long sign : {-1L, 1L}) {
                const long image = long(n * k / c.ratio) + sign * long(c.bin);
                if (image <= 0 || image >= long(n / 2))
                    continue;
                EXPECT_LT(Level(out, n, n, size_t(image)), tone - 50.0)
                    << "image at bin " << image << " (source rate " << binsPerSource << " bins)";
            }
        }
    }
}

TEST(SoundUpsample, OvershootSaturatesInsteadOfWrapping)
{
    std::vector<int16_t> square(20, 32767);
    square.insert(square.end(), 20, -32768);
    const std::vector<int16_t> out = FrameByFrame(Source(square, 1, 2, false));
    bool clipped = false;
    for (size_t v = 4; v <= 34; ++v) {
        EXPECT_GE(out[v], 30000) << v;
        clipped = clipped || out[v] == 32767;
    }
    for (size_t v = 44; v <= 74; ++v)
        EXPECT_LE(out[v], -30000) << v;
    EXPECT_TRUE(clipped);
}

} // namespace
