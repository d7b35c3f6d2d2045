// The sound kit's mixer: eight channels playing for one second of 44 100 Hz,
// 16-bit mono output, rendered in 512-frame buffers as the SDL device's
// callback asks for them. Target: no slower than the reference (ratio <= 1.0).
//
// Reference: SDL_MixAudioFormat mixing the same eight sounds into each buffer,
// one call per channel, at the same volume (SDL's 0..128 scale).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/mixer.h"
#include "sound/sample.h"

namespace {

constexpr int kChannels = 8;
constexpr uint32_t kRate = 44100;
constexpr uint32_t kBufferFrames = 512;

// Eight seconds-long sounds of differing noise.
std::vector<std::vector<int16_t>> Sounds()
{
    std::vector<std::vector<int16_t>> sounds(kChannels, std::vector<int16_t>(kRate));
    uint32_t seed = 12345;
    for (auto& sound : sounds) {
        for (int16_t& v : sound) {
            seed = seed * 1664525u + 1013904223u;
            v = int16_t(seed >> 16);
        }
    }
    return sounds;
}

void BM_KitMixerEightChannels(benchmark::State& state)
{
    auto sounds = Sounds();
    std::vector<KitSample> samples(kChannels);
    for (int i = 0; i < kChannels; ++i) {
        samples[i].data = sounds[i].data();
        samples[i].frames = kRate;
        samples[i].channels = 1;
        samples[i].frequency = kRate;
        samples[i].volume = 48;
        samples[i].loop = true;
    }
    KitMixer mixer;
    mixer.sampleChannels = kChannels;
    for (int i = 0; i < kChannels; ++i)
        MixerStart(&mixer, i + 1, &samples[i]);
    std::vector<int16_t> out(kBufferFrames);
    for (auto _ : state) {
        for (uint32_t done = 0; done < kRate; done += kBufferFrames) {
            uint32_t frames = kRate - done < kBufferFrames ? kRate - done : kBufferFrames;
            MixerRender(&mixer, out.data(), frames);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRate);
    // The samples' data belongs to `sounds`.
    for (KitSample& sample : samples)
        sample.data = nullptr;
}
BENCHMARK(BM_KitMixerEightChannels)->Unit(benchmark::kMicrosecond);

void BM_ReferenceSdlMixAudioFormat(benchmark::State& state)
{
    auto sounds = Sounds();
    std::vector<int16_t> out(kBufferFrames);
    const int volume = 48 * SDL_MIX_MAXVOLUME / 64;
    for (auto _ : state) {
        for (uint32_t done = 0; done < kRate; done += kBufferFrames) {
            uint32_t frames = kRate - done < kBufferFrames ? kRate - done : kBufferFrames;
            memset(out.data(), 0, frames * sizeof(int16_t));
            for (int i = 0; i < kChannels; ++i)
                SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                                   reinterpret_cast<const Uint8*>(sounds[i].data() + done), AUDIO_S16SYS,
                                   Uint32(frames * sizeof(int16_t)), volume);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRate);
}
BENCHMARK(BM_ReferenceSdlMixAudioFormat)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
