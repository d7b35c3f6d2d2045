#include "sound/upsample.h"

#include <cstring>

namespace {

// Taps before the data frame an output frame follows.
constexpr int32_t kBefore = kUpsampleTaps / 2 - 1;
constexpr int32_t kRound = 1 << (kUpsampleShift - 1);

// Output frames UpsampleRun computes at a time, and the data frames they span
// at ratio 2 or more.
constexpr uint32_t kBlockFrames = 512;
constexpr uint32_t kBlockSpan = kBlockFrames / 2 + 1;

inline int16_t Saturate(int32_t value)
{
    return int16_t(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

inline const int16_t* Filter(uint32_t ratio, uint32_t phase)
{
    return kUpsampleFilters + kUpsampleOffset[ratio] + (phase - 1) * uint32_t(kUpsampleTaps);
}

// The value of channel c at data frame j, which may lie beyond either end.
inline int32_t At(const KitUpsampleSource& source, int64_t j, uint16_t c)
{
    const int64_t frames = int64_t(source.frames);
    if (j < 0 || j >= frames) {
        if (!source.loop)
            return 0;
        j %= frames;
        if (j < 0)
            j += frames;
    }
    return source.data[size_t(j) * source.channels + c];
}

// UpsampleRun for count <= kBlockFrames output frames at ratio 2 or more: each
// phase is computed for every data frame the block spans, then the block is
// taken from the phases in order. Built for AVX2 as well, taken where the
// processor has it: the same integers either way.
__attribute__((target_clones("avx2", "default"))) void Block(const KitUpsampleSource& source, uint64_t v, uint32_t count, int16_t* out)
{
    const uint32_t ratio = source.ratio;
    const uint16_t channels = source.channels;
    const uint64_t first = v / ratio;
    const uint32_t firstPhase = uint32_t(v % ratio);
    const uint32_t span = uint32_t((v + count - 1) / ratio - first + 1);
    const uint32_t padCount = span + uint32_t(kUpsampleTaps) - 1;
    const int64_t start = int64_t(first) - kBefore;

    int16_t pad[kBlockSpan + kUpsampleTaps];
    int32_t sum[kBlockSpan];
    int16_t phases[kUpsampleMaxRatio][kBlockSpan];
    int16_t ordered[kBlockSpan * kUpsampleMaxRatio];
    for (uint16_t c = 0; c < channels; ++c) {
        // pad[j] is data frame start + j.
        if (start >= 0 && uint64_t(start) + padCount <= source.frames) {
            const int16_t* from = source.data + size_t(start) * channels + c;
            if (channels == 1) {
                memcpy(pad, from, padCount * sizeof(int16_t));
            } else {
                for (uint32_t j = 0; j < padCount; ++j)
                    pad[j] = from[size_t(j) * channels];
            }
        } else {
            for (uint32_t j = 0; j < padCount; ++j)
                pad[j] = int16_t(At(source, start + int64_t(j), c));
        }
        memcpy(phases[0], pad + kBefore, span * sizeof(int16_t));
        for (uint32_t p = 1; p < ratio; ++p) {
            const int16_t* taps = Filter(ratio, p);
            for (uint32_t i = 0; i < span; ++i)
                sum[i] = kRound;
            for (int32_t k = 0; k < kUpsampleTaps; ++k) {
                const int32_t tap = taps[k];
                const int16_t* from = pad + k;
                for (uint32_t i = 0; i < span; ++i)
                    sum[i] += tap * int32_t(from[i]);
            }
            for (uint32_t i = 0; i < span; ++i)
                phases[p][i] = Saturate(sum[i] >> kUpsampleShift);
        }
        // The frames in order, phase p of data frame i being frame i x ratio + p;
        // the block starts at its first frame's phase.
        if (ratio == 2) {
            for (uint32_t i = 0; i < span; ++i) {
                ordered[2 * i] = phases[0][i];
                ordered[2 * i + 1] = phases[1][i];
            }
        } else {
            for (uint32_t i = 0; i < span; ++i)
                for (uint32_t p = 0; p < ratio; ++p)
                    ordered[i * ratio + p] = phases[p][i];
        }
        const int16_t* frames = ordered + firstPhase;
        if (channels == 1) {
            memcpy(out, frames, count * sizeof(int16_t));
        } else {
            for (uint32_t f = 0; f < count; ++f)
                out[size_t(f) * channels + c] = frames[f];
        }
    }
}

} // namespace

void UpsampleFrame(const KitUpsampleSource& source, uint64_t v, int16_t* out)
{
    const uint64_t i = v / source.ratio;
    const uint32_t p = uint32_t(v % source.ratio);
    for (uint16_t c = 0; c < source.channels; ++c) {
        if (p == 0) {
            out[c] = source.data[size_t(i) * source.channels + c];
            continue;
        }
        const int16_t* taps = Filter(source.ratio, p);
        int32_t sum = kRound;
        for (int32_t k = 0; k < kUpsampleTaps; ++k)
            sum += int32_t(taps[k]) * At(source, int64_t(i) - kBefore + k, c);
        out[c] = Saturate(sum >> kUpsampleShift);
    }
}

void UpsampleRun(const KitUpsampleSource& source, uint64_t v, uint32_t count, int16_t* out)
{
    if (source.ratio <= 1) {
        memcpy(out, source.data + size_t(v) * source.channels, size_t(count) * source.channels * sizeof(int16_t));
        return;
    }
    while (count > 0) {
        const uint32_t n = count < kBlockFrames ? count : kBlockFrames;
        Block(source, v, n, out);
        v += n;
        count -= n;
        out += size_t(n) * source.channels;
    }
}
