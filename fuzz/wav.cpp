// Fuzz target of the sound kit's WAV loading from memory: the chunk checks and
// their reasons, SDL's loader and the readying for the mix format; whatever
// loads is then mixed for a while (upsampled by the kit's filter when its rate
// divides the output's) at a playback rate taken from the input, looping.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "sound/mixer.h"
#include "sound/sample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KitSample sample;
    std::string reason;
    if (SampleLoadMemory(&sample, data, size, &reason) != 0) {
        Check(!reason.empty() && sample.data == nullptr);   // every refusal says why
        Check(SampleMemoryHeld() == 0);
        return 0;
    }
    Check(SampleMemoryHeld() == uint64_t(sample.frames) * sample.channels * 2 &&
          SampleMemoryHeld() <= KIT_SOUND_MAX_SOUND_BYTES);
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
    Check(SampleMemoryHeld() == 0);   // what the samples hold is counted to the byte
    return 0;
}
