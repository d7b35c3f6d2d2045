// Fuzz target of the sound kit's WAV loading from memory: SDL's loader, the
// checks around it and the conversion to the mix format; whatever loads is
// then mixed for a while at a playback rate taken from the input, looping.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/mixer.h"
#include "sound/sample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KitSample sample;
    if (SampleLoadMemory(&sample, data, size) != 0)
        return 0;
    KitMixer mixer;
    mixer.sampleChannels = 2;
    SampleSetRate(&sample, size > 0 ? int32_t(data[size - 1]) * 4 : 128);
    SampleSetLoop(&sample, true);
    MixerStart(&mixer, 1, &sample);
    SampleSetRate(&sample, 128);
    SampleSetLoop(&sample, false);
    MixerStart(&mixer, 2, &sample);
    std::vector<int16_t> out(4096);
    MixerRender(&mixer, out.data(), uint32_t(out.size()));
    SampleFree(&sample);
    return 0;
}
