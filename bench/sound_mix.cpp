// The sound kit: mixing, upsampling as it mixes, and loading. Targets: no
// slower than each reference (ratio <= 1.0).
//
// - Eight channels playing for one second of 44 100 Hz, 16-bit mono output,
//   rendered in 512-frame buffers as the SDL device's callback asks for them.
//   Reference: SDL_MixAudioFormat mixing the same eight sounds into each
//   buffer, one call per channel, at the same volume (SDL's 0..128 scale).
// - Two channels of 22 050 Hz sound (a music and a voice) for one second of
//   44 100 Hz output: the kit upsamples them through its filter as it mixes.
//   Reference: SDL's audio stream converting the same two sounds to 44 100 Hz
//   (as the kit did when it loaded them), and SDL_MixAudioFormat mixing them.
// - Loading twenty seconds of 22 050 Hz 16-bit mono music from memory, the
//   demo's menu music. Reference: SDL_LoadWAV_RW and SDL's audio stream
//   converting it to 44 100 Hz, the kit's load before it upsampled as it mixes.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sample.h"

namespace {

constexpr int kChannels = 8;
constexpr uint32_t kRate = 44100;
constexpr uint32_t kBufferFrames = 512;

// Sounds of differing noise, `frames` long.
std::vector<std::vector<int16_t>> Sounds(int count, uint32_t frames)
{
    std::vector<std::vector<int16_t>> sounds;
    sounds.assign(size_t(count), std::vector<int16_t>(frames));
    uint32_t seed = 12345;
    for (auto& sound : sounds) {
        for (int16_t& v : sound) {
            seed = seed * 1664525u + 1013904223u;
            v = int16_t(seed >> 17);
        }
    }
    return sounds;
}

// Samples over the sounds' data (not owned: Release empties them).
std::vector<KitSample> Samples(std::vector<std::vector<int16_t>>& sounds, uint32_t frequency, uint32_t upsample)
{
    std::vector<KitSample> samples(sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i) {
        samples[i].data = sounds[i].data();
        samples[i].frames = uint32_t(sounds[i].size());
        samples[i].channels = 1;
        samples[i].frequency = frequency;
        samples[i].upsample = upsample;
        samples[i].volume = 48;
        samples[i].loop = true;
    }
    return samples;
}

void Release(std::vector<KitSample>& samples)
{
    for (KitSample& sample : samples)
        sample.data = nullptr;
}

// One second of output, in the SDL device's buffers.
void RenderSecond(KitMixer* mixer, std::vector<int16_t>& out)
{
    for (uint32_t done = 0; done < kRate; done += kBufferFrames) {
        uint32_t frames = kRate - done < kBufferFrames ? kRate - done : kBufferFrames;
        MixerRender(mixer, out.data(), frames);
        benchmark::ClobberMemory();
    }
}

// The kit's mixer playing `count` looping sounds of one second at `frequency`,
// upsampled by `upsample`, one second of output per iteration.
void MixSeconds(benchmark::State& state, int count, uint32_t frequency, uint32_t upsample)
{
    auto sounds = Sounds(count, frequency);
    std::vector<KitSample> samples = Samples(sounds, frequency, upsample);
    KitMixer mixer;
    mixer.sampleChannels = count;
    for (int i = 0; i < count; ++i)
        MixerStart(&mixer, i + 1, &samples[size_t(i)]);
    std::vector<int16_t> out(kBufferFrames);
    for (auto _ : state)
        RenderSecond(&mixer, out);
    state.SetItemsProcessed(state.iterations() * kRate);
    Release(samples);
}

void BM_KitMixerEightChannels(benchmark::State& state)
{
    MixSeconds(state, kChannels, kRate, 1);
}
BENCHMARK(BM_KitMixerEightChannels)->Unit(benchmark::kMicrosecond);

// SDL_MixAudioFormat of `sounds` (at the output rate) into each buffer.
void SdlMixSecond(const std::vector<std::vector<int16_t>>& sounds, std::vector<int16_t>& out, int volume)
{
    for (uint32_t done = 0; done < kRate; done += kBufferFrames) {
        uint32_t frames = kRate - done < kBufferFrames ? kRate - done : kBufferFrames;
        memset(out.data(), 0, frames * sizeof(int16_t));
        for (const auto& sound : sounds)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(sound.data() + done),
                               AUDIO_S16SYS, Uint32(frames * sizeof(int16_t)), volume);
        benchmark::ClobberMemory();
    }
}

void BM_ReferenceSdlMixAudioFormat(benchmark::State& state)
{
    auto sounds = Sounds(kChannels, kRate);
    std::vector<int16_t> out(kBufferFrames);
    for (auto _ : state)
        SdlMixSecond(sounds, out, 48 * SDL_MIX_MAXVOLUME / 64);
    state.SetItemsProcessed(state.iterations() * kRate);
}
BENCHMARK(BM_ReferenceSdlMixAudioFormat)->Unit(benchmark::kMicrosecond);

void BM_KitMixerUpsamplingTwoChannels(benchmark::State& state)
{
    MixSeconds(state, 2, kRate / 2, 2);
}
BENCHMARK(BM_KitMixerUpsamplingTwoChannels)->Unit(benchmark::kMicrosecond);

// SDL's audio stream from 22 050 to 44 100 Hz over one sound, in the pieces the
// kit fed it.
std::vector<int16_t> SdlUpsample(const int16_t* data, uint32_t frames)
{
    std::vector<int16_t> out(size_t(frames) * 2 + 64);
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, int(kRate / 2), AUDIO_S16SYS, 1, int(kRate));
    size_t got = 0;
    auto drain = [&]() {
        int n;
        while ((n = SDL_AudioStreamGet(stream, out.data() + got, int((out.size() - got) * sizeof(int16_t)))) > 0)
            got += size_t(n) / sizeof(int16_t);
    };
    for (uint32_t at = 0; at < frames; at += 64) {
        uint32_t n = frames - at < 64 ? frames - at : 64;
        SDL_AudioStreamPut(stream, data + at, int(n * sizeof(int16_t)));
        drain();
    }
    SDL_AudioStreamFlush(stream);
    drain();
    SDL_FreeAudioStream(stream);
    out.resize(got < kRate ? kRate : got);
    return out;
}

void BM_ReferenceSdlStreamUpsampleAndMix(benchmark::State& state)
{
    auto sounds = Sounds(2, kRate / 2);
    std::vector<std::vector<int16_t>> converted(2);
    std::vector<int16_t> out(kBufferFrames);
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i)
            converted[size_t(i)] = SdlUpsample(sounds[size_t(i)].data(), uint32_t(sounds[size_t(i)].size()));
        SdlMixSecond(converted, out, 48 * SDL_MIX_MAXVOLUME / 64);
    }
    state.SetItemsProcessed(state.iterations() * kRate);
}
BENCHMARK(BM_ReferenceSdlStreamUpsampleAndMix)->Unit(benchmark::kMicrosecond);

// The demo's menu music: twenty seconds of 22 050 Hz 16-bit mono.
std::string MenuMusicFile()
{
    auto sounds = Sounds(1, 20 * kRate / 2);
    const std::vector<int16_t>& values = sounds[0];
    auto put = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += char((v >> (8 * i)) & 0xFF);
    };
    std::string file = "RIFF";
    put(file, uint32_t(36 + values.size() * 2), 4);
    file += "WAVEfmt ";
    put(file, 16, 4);
    put(file, 1, 2);
    put(file, 1, 2);
    put(file, kRate / 2, 4);
    put(file, kRate, 4);
    put(file, 2, 2);
    put(file, 16, 2);
    file += "data";
    put(file, uint32_t(values.size() * 2), 4);
    file.append(reinterpret_cast<const char*>(values.data()), values.size() * 2);
    return file;
}

void BM_KitSampleLoadMusic(benchmark::State& state)
{
    const std::string file = MenuMusicFile();
    KitSample sample;
    for (auto _ : state) {
        if (SampleLoadMemory(&sample, file.data(), file.size()) != 0)
            state.SkipWithError("the music did not load");
        benchmark::DoNotOptimize(sample.data);
    }
    SampleFree(&sample);
}
BENCHMARK(BM_KitSampleLoadMusic)->Unit(benchmark::kMicrosecond);

void BM_ReferenceSdlLoadAndStreamMusic(benchmark::State& state)
{
    const std::string file = MenuMusicFile();
    for (auto _ : state) {
        SDL_AudioSpec audio;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1, &audio, &buffer, &length)) {
            state.SkipWithError("SDL did not load the music");
            break;
        }
        std::vector<int16_t> converted = SdlUpsample(reinterpret_cast<const int16_t*>(buffer), length / 2);
        benchmark::DoNotOptimize(converted.data());
        SDL_FreeWAV(buffer);
    }
}
BENCHMARK(BM_ReferenceSdlLoadAndStreamMusic)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
