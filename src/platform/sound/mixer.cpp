/*
 * Adds the playing channels into a 32-bit sum, one chunk at a time, and clips the result to 16-bit
 * output. MixerStart copies a sample's data pointer and settings into a channel; MixerRender then
 * picks the straight or the stepped path per channel and chunk. Both paths leave the position
 * inside the data or free the channel by clearing its sample, and the next chunk relies on that.
 * Nothing here locks, so callers must keep changes and rendering apart.
 */
#include "sound/mixer.h"

#include <cstring>

#include "sound/sample.h"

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

// The fast path: the channel steps one frame per output frame and has the
// output's layout, so its data adds straight onto the sum.
void MixStraight(KitChannel& channel, int32_t* sum, uint32_t frames, uint16_t outChannels, int32_t gain)
{
    uint32_t done = 0;
    while (done < frames && channel.sample) {
        uint32_t at = uint32_t(channel.position >> 16);
        // The position lies below the end here, so count is at least 1 and the loop moves on. A
        // looping sample of 300 frames fills a chunk of 512 with 300 frames, then 212 from its
        // start.
        uint32_t count = channel.frames - at;
        if (count > frames - done)
            count = frames - done;
        // Gain 0 skips the adding, but the position still moves, so a muted channel keeps its
        // place in time.
        if (gain != 0) {
            const int16_t* from = channel.data + size_t(at) * outChannels;
            int32_t* to = sum + size_t(done) * outChannels;
            uint32_t values = count * outChannels;
            for (uint32_t i = 0; i < values; ++i)
                to[i] += Scale(from[i], gain);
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

// The general path: any step, any layout (mono data is copied to both sides of
// a stereo output; stereo data is averaged for a mono output).
void MixStepped(KitChannel& channel, int32_t* sum, uint32_t frames, uint16_t outChannels, int32_t gain)
{
    const uint64_t end = uint64_t(channel.frames) << 16;
    for (uint32_t i = 0; i < frames; ++i) {
        if (channel.position >= end) {
            if (!channel.loop) {
                channel.sample = nullptr;
                return;
            }
            // The remainder keeps the overshoot: with 100 frames and a step of 1.5, position 100.5
            // wraps to 0.5.
            channel.position %= end;
        }
        const int16_t* frame = channel.data + size_t(channel.position >> 16) * channel.channels;
        int32_t* to = sum + size_t(i) * outChannels;
        if (channel.channels == outChannels) {
            for (uint16_t c = 0; c < outChannels; ++c)
                to[c] += Scale(frame[c], gain);
        } else if (channel.channels == 1) {
            int32_t value = Scale(frame[0], gain);
            to[0] += value;
            to[1] += value;
        } else {
            to[0] += Scale((int32_t(frame[0]) + int32_t(frame[1])) / 2, gain);
        }
        channel.position += channel.step;
    }
    // Settles the end now instead of in the next chunk, so a finished channel is free for reuse at
    // once.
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

} // namespace

void MixerStart(KitMixer* mixer, int32_t channel, const KitSample* sample)
{
    KitChannel& c = mixer->channels[channel];
    c.sample = sample;
    c.data = sample->data;
    c.frames = sample->frames;
    c.channels = sample->channels;
    c.position = 0;
    c.volume = sample->volume;
    c.loop = sample->loop;
    // rate/128 of the sample's own speed, measured in output frames.
    uint64_t rate = sample->rate > 0 ? uint64_t(sample->rate) : 0;
    // Data at the output's own rate with rate 128 gives exactly 65536, the step the straight path
    // needs; rate 64 gives 32768, so frames are used twice. Rate 0 gives 0: MixerRender skips the
    // channel, which stays busy.
    c.step = (uint64_t(sample->frequency) * rate * kOne) / (uint64_t(128) * mixer->rate);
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
            if (channel.step == kOne && channel.channels == outChannels && (channel.position & (kOne - 1)) == 0)
                MixStraight(channel, sum, count, outChannels, gain);
            else
                MixStepped(channel, sum, count, outChannels, gain);
        }
        uint32_t values = count * outChannels;
        // Clipping waits for the full sum: 30000 + 10000 - 20000 gives 20000, where clipping after
        // the second channel would give 12767.
        for (uint32_t i = 0; i < values; ++i)
            out[i] = Saturate(sum[i]);
        out += values;
        frames -= count;
    }
}
