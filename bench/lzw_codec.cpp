// LZW decoding beside zlib's uncompress on the same data (dialog text and
// uncompressed pictures of a game), and LZW encoding beside zlib's compress.
// Throughput is counted in unpacked bytes, so the ratios read directly; each
// benchmark also reports its stream's size as a fraction of the input ("ratio").
//
// zlib runs at level 1, its fastest, whose output is nearest LZW's in size (on
// the text 0.32 against LZW's 0.33; on the pictures zlib stays smaller, 0.26
// against 0.37), and at level 6, its default, which packs 24-46 % tighter than
// LZW: speed is only comparable beside the ratio it buys.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "epk/lzw.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Linear congruential step; the unsigned wrap at 2^32 is its modulus. The low bits of such a state
// repeat after very few steps, and callers reduce the result with small divisors such as 4 and 8,
// so the low eight bits are dropped. The result lies below 2^24.
uint32_t Next(uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    return *state >> 8;
}

// Lines of a language table: numbers, a voice name and a sentence.
Bytes DialogText(size_t size)
{
    static const char* const words[] = {
        "the", "door", "is", "locked", "Maren", "looks", "at", "old", "key", "under", "a", "stone",
        "lantern", "harbour", "I", "need", "to", "find", "way", "into", "tower", "before", "night",
        "falls", "you", "can't", "go", "there", "yet", "keeper", "said", "something", "about",
        "north", "wind", "and", "ship", "that", "never", "came", "back", "perhaps", "map", "will"};
    uint32_t state = 1;
    std::string text;
    // Whole lines are added until size is reached, so the text can overshoot; the resize below
    // then cuts the last line wherever size falls.
    for (unsigned line = 1000; text.size() < size; ++line) {
        text += std::to_string(line) + " " + std::to_string(Next(&state) % 4) + " voice_" +
                std::to_string(Next(&state) % 900) + " ";
        // n is drawn once per line, 4 to 15 words; the last word gets a full stop and CR LF
        // instead of a space.
        for (uint32_t n = 4 + Next(&state) % 12, i = 0; i < n; ++i) {
            text += words[Next(&state) % (sizeof words / sizeof words[0])];
            text += i + 1 < n ? " " : ".\r\n";
        }
    }
    text.resize(size);
    return Bytes(text.begin(), text.end());
}

// 320 x 240 RGB565 scenes: painted gradients, flat interface panels, some grain.
Bytes Pictures(size_t count)
{
    Bytes out;
    uint32_t state = 7;
    for (size_t p = 0; p < count; ++p)
        for (uint32_t y = 0; y < 240; ++y)
            for (uint32_t x = 0; x < 320; ++x) {
                // p shifts the colours so that the pictures differ. The masks hold r and b to five
                // bits and g ends at 62, so the fields cannot overlap when packed.
                uint32_t r = (x * 31 / 320 + p) & 31, g = (y * 63) / 240, b = ((x + y + p * 9) / 16) & 31;
                if ((x / 40 + y / 30 + p) % 4 == 0)
                    r = 20, g = 40, b = 8;
                // About one pixel in eight has its lowest green bit flipped, which breaks up long
                // runs; g still fits six bits.
                if (Next(&state) % 8 == 0)
                    g ^= 1;
                uint16_t v = uint16_t(r << 11 | g << 5 | b);
                // Low byte first. Pixel 0 of picture 0 lies in a panel: 20 << 11 | 40 << 5 | 8 is
                // 0xA508, stored as 08 A5, or 28 A5 if the grain hits it.
                out.push_back(uint8_t(v));
                out.push_back(uint8_t(v >> 8));
            }
    return out;
}

// The first call builds both inputs, whichever is asked for, and later calls share them by
// reference. The benchmarks call this ahead of their timed loops, so generation is not measured.
// Sizes are 4 194 304 bytes of text and 24 x 153 600 = 3 686 400 of pictures.
const Bytes& Input(int which)
{
    static const Bytes text = DialogText(4 << 20);
    static const Bytes pictures = Pictures(24);
    return which == 0 ? text : pictures;
}

Bytes LzwStream(const Bytes& in)
{
    Bytes out(in.size() + in.size() / 100 + 12);
    // The returned length trims the buffer; a return of 0 leaves the stream empty, which
    // LzwDecodeBench reports as an error. The limit passed is six bytes under the input size, so
    // in must hold at least six bytes or the subtraction wraps.
    out.resize(LzwEncode(in.data(), uint32_t(in.size()), out.data(), uint32_t(in.size() - 6)));
    return out;
}

Bytes ZlibStream(const Bytes& in, int level)
{
    uLongf length = compressBound(uLong(in.size()));
    Bytes out(length);
    compress2(out.data(), &length, in.data(), uLong(in.size()), level);
    out.resize(length);
    return out;
}

void LzwDecodeBench(benchmark::State& state)
{
    const Bytes& in = Input(int(state.range(0)));
    Bytes stream = LzwStream(in);
    if (stream.empty()) {
        state.SkipWithError("LZW gave up");
        return;
    }
    Bytes out(in.size());
    for (auto _ : state) {
        bool ok = LzwDecode(stream.data(), uint32_t(stream.size()), out.data(), uint32_t(out.size()));
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(stream.size()) / double(in.size());
}

void ZlibUncompressBench(benchmark::State& state)
{
    const Bytes& in = Input(int(state.range(0)));
    Bytes stream = ZlibStream(in, int(state.range(1)));
    Bytes out(in.size());
    for (auto _ : state) {
        uLongf length = uLongf(out.size());
        int rc = uncompress(out.data(), &length, stream.data(), uLong(stream.size()));
        benchmark::DoNotOptimize(rc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(stream.size()) / double(in.size());
}

void LzwEncodeBench(benchmark::State& state)
{
    const Bytes& in = Input(int(state.range(0)));
    Bytes out(in.size() + in.size() / 100 + 12);
    uint32_t n = 0;
    for (auto _ : state) {
        n = LzwEncode(in.data(), uint32_t(in.size()), out.data(), uint32_t(in.size() - 6));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(n) / double(in.size());
}

void ZlibCompressBench(benchmark::State& state)
{
    const Bytes& in = Input(int(state.range(0)));
    const int level = int(state.range(1));
    Bytes out(compressBound(uLong(in.size())));
    uLongf length = 0;
    for (auto _ : state) {
        length = uLongf(out.size());
        int rc = compress2(out.data(), &length, in.data(), uLong(in.size()), level);
        benchmark::DoNotOptimize(rc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(length) / double(in.size());
}

} // namespace

// First argument 0: dialog text; 1: pictures. Second (zlib): the level.
BENCHMARK(LzwDecodeBench)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibUncompressBench)->ArgsProduct({{0, 1}, {1, 6}})->Unit(benchmark::kMillisecond);
BENCHMARK(LzwEncodeBench)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibCompressBench)->ArgsProduct({{0, 1}, {1, 6}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
