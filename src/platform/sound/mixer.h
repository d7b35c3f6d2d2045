#pragma once
// The sound kit's integer mixer (internal to the kit).
//
// A KitMixer holds the channels of the open output; the device renders from it
// (on SDL's audio thread, or on the loop's thread for the virtual device) while
// the kit's calls change it under the device lock.
#include <cstdint>

#include "sound/sound.h"

struct KitSample;

// One playback channel. Free when sample is null.
//
// A channel plays the sample as readied for the output: its data, upsampled
// by `ratio` through the kit's filter (sound/upsample.h) when that is above 1.
// Positions and lengths count frames of that readied sound.
struct KitChannel {
    const KitSample* sample = nullptr;   // what it plays; not owned
    const int16_t* data = nullptr;       // the sample's data when it started
    uint32_t dataFrames = 0;             // frames of data
    uint32_t ratio = 1;                  // readied frames per data frame
    uint32_t frames = 0;                 // readied frames: dataFrames x ratio
    uint16_t channels = 1;
    uint64_t position = 0;               // in readied frames, 16.16 fixed point
    uint64_t step = 0;                   // position increment per output frame, 16.16
    int32_t volume = 64;
    bool loop = false;
};

struct KitMixer {
    KitChannel channels[KIT_SOUND_MAX_CHANNELS + 1];  // indexed by channel number
    int32_t sampleChannels = 0;          // channels 1..sampleChannels are in use
    int32_t master = 64;
    uint32_t rate = 44100;               // output frames per second
    uint16_t outChannels = 1;            // 1 mono, 2 stereo (interleaved)
};

// Starts `sample` on channel number `channel` of the mixer at the sample's
// settings, stepping through its data at rate/128 of its own frequency.
void MixerStart(KitMixer* mixer, int32_t channel, const KitSample* sample);

// Whether no channel plays: rendering would give silence and change nothing.
bool MixerIdle(const KitMixer* mixer);

// Renders `frames` output frames (frames x outChannels values) from every busy
// channel, advancing them; channels without loop that reach their end are freed.
void MixerRender(KitMixer* mixer, int16_t* out, uint32_t frames);
