#include "sound/mixer.h"

#include <cstring>

#include "sound/sample.h"
#include "sound/upsample.h"

namespace {

// Output frames mixed per pass through the channels.
constexpr uint32_t kChunkFrames = 512;

constexpr uint64_t kOne = uint64_t(1) << 16;   // one frame in 16.16

// One channel's contribution: value * volume * master / 4096, truncated toward zero.
inline int32_t Scale(int32_t value, int32_t gain)
{
    // Volume 64 at master 64 is a gain of 4096 and returns the value unchanged; volume 32 gives
    // 2048 and halves it.
    return value * gain / 4096;
}

KitUpsampleSource Source(const KitChannel& channel)
{
    KitUpsampleSource source;
    source.data = channel.data;
    source.frames = channel.dataFrames;
    source.channels = channel.channels;
    source.ratio = channel.ratio;
    source.loop = channel.loop;
    return source;
}

// Adds `count` frames of a channel's readied sound onto the sum: the same
// layout straight, mono copied to both sides of a stereo output, stereo
// averaged for a mono output. Built for AVX2 as well (its 32-bit multiply),
// taken where the processor has it: the same integers either way.
__attribute__((target_clones("avx2", "default"))) void Add(const int16_t* from, uint16_t channels, int32_t* to,
                                                          uint16_t outChannels, uint32_t count, int32_t gain)
{
    if (channels == outChannels) {
        const uint32_t values = count * outChannels;
        for (uint32_t i = 0; i < values; ++i)
            to[i] += Scale(from[i], gain);
    } else if (channels == 1) {
        for (uint32_t i = 0; i < count; ++i) {
            const int32_t value = Scale(from[i], gain);
            to[2 * i] += value;
            to[2 * i + 1] += value;
        }
    } else {
        for (uint32_t i = 0; i < count; ++i)
            to[i] += Scale((int32_t(from[2 * i]) + int32_t(from[2 * i + 1])) / 2, gain);
    }
}

// The fast path: the channel steps one readied frame per output frame, so
// its frames are taken a run at a time (upsampled as a block when it is
// upsampled).
void MixStraight(KitChannel& channel, int32_t* sum, uint32_t frames, uint16_t outChannels, int32_t gain)
{
    int16_t readied[kChunkFrames * 2];
    uint32_t done = 0;
    while (done < frames && channel.sample) {
        uint32_t at = uint32_t(channel.position >> 16);
        uint32_t count = channel.frames - at;
        if (count > frames - done)
            count = frames - done;
        if (gain != 0) {
            const int16_t* from = channel.data + size_t(at) * channel.channels;
            if (channel.ratio > 1) {
                UpsampleRun(Source(channel), at, count, readied);
                from = readied;
            }
            Add(from, channel.channels, sum + size_t(done) * outChannels, outChannels, count, gain);
        }
        done += count;
        at += count;
        if (at < channel.frames)
            channel.position = uint64_t(at) << 16;
        else if (channel.loop)
            channel.position = 0;
        else
            channel.sample = nullptr;
    }
}

// The general path: any step, one output frame at a time.
void MixStepped(KitChannel& channel, int32_t* sum, uint32_t frames, uint16_t outChannels, int32_t gain)
{
    const uint64_t end = uint64_t(channel.frames) << 16;
    const KitUpsampleSource source = Source(channel);
    int16_t frame[2];
    for (uint32_t i = 0; i < frames; ++i) {
        if (channel.position >= end) {
            if (!channel.loop) {
                channel.sample = nullptr;
                return;
            }
            channel.position %= end;
        }
        UpsampleFrame(source, channel.position >> 16, frame);
        Add(frame, channel.channels, sum + size_t(i) * outChannels, outChannels, 1, gain);
        channel.position += channel.step;
    }
    if (channel.position >= end) {
        if (channel.loop)
            channel.position %= end;
        else
            channel.sample = nullptr;
    }
}

inline int16_t Saturate(int32_t value)
{
    return int16_t(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

// The sum of `values` samples into the output, each saturated to 16 bits.
__attribute__((target_clones("avx2", "default"))) void SaturateAll(const int32_t* sum, int16_t* out,
                                                                  uint32_t values)
{
    for (uint32_t i = 0; i < values; ++i)
        out[i] = Saturate(sum[i]);
}

} // namespace

void MixerStart(KitMixer* mixer, int32_t channel, const KitSample* sample)
{
    KitChannel& c = mixer->channels[channel];
    c.sample = sample;
    c.data = sample->data;
    c.dataFrames = sample->frames;
    c.ratio = sample->upsample >= 1 && sample->upsample <= uint32_t(kUpsampleMaxRatio) ? sample->upsample : 1;
    c.frames = sample->frames * c.ratio;
    c.channels = sample->channels;
    c.position = 0;
    c.volume = sample->volume;
    c.loop = sample->loop;
    // rate/128 of the readied sound's speed, measured in output frames.
    uint64_t rate = sample->rate > 0 ? uint64_t(sample->rate) : 0;
    c.step = (uint64_t(sample->frequency) * c.ratio * rate * kOne) / (uint64_t(128) * mixer->rate);
}

bool MixerIdle(const KitMixer* mixer)
{
    for (int32_t n = 1; n <= mixer->sampleChannels; ++n) {
        if (mixer->channels[n].sample)
            return false;
    }
    return true;
}

void MixerRender(KitMixer* mixer, int16_t* out, uint32_t frames)
{
    int32_t sum[kChunkFrames * 2];
    const uint16_t outChannels = mixer->outChannels;
    while (frames > 0) {
        uint32_t count = frames < kChunkFrames ? frames : kChunkFrames;
        memset(sum, 0, sizeof(int32_t) * count * outChannels);
        for (int32_t n = 1; n <= mixer->sampleChannels; ++n) {
            KitChannel& channel = mixer->channels[n];
            if (!channel.sample || channel.step == 0)
                continue;
            int32_t gain = channel.volume * mixer->master;
            if (channel.step == kOne && (channel.position & (kOne - 1)) == 0)
                MixStraight(channel, sum, count, outChannels, gain);
            else
                MixStepped(channel, sum, count, outChannels, gain);
        }
        uint32_t values = count * outChannels;
        SaturateAll(sum, out, values);
        out += values;
        frames -= count;
    }
}
