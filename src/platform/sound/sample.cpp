// Samples: WAV data decoded by SDL's loader and converted once, by SDL's audio
// stream, to the signed 16-bit layout the mixer adds up.
#include "sound/sample.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "kit/file.h"
#include "kit/framestats.h"
#include "sound/device.h"

namespace {

// Rates and channel counts outside these are not sound the kit plays.
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 192000;
constexpr int kMaxChannels = 8;

// The largest file the kit reads into memory to load.
constexpr uint32_t kMaxFileBytes = 256u << 20;

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

// At most how many frames of converted data `bytes` of decoded data give.
uint64_t ConvertedFrames(const SDL_AudioSpec& audio, uint32_t bytes, uint32_t rate)
{
    uint32_t frameBytes = uint32_t(SDL_AUDIO_BITSIZE(audio.format) / 8) * audio.channels;
    uint64_t frames = bytes / frameBytes;
    // Rounded up, plus what the resampler may add at the end.
    return (frames * rate + uint64_t(audio.freq) - 1) / uint64_t(audio.freq) + 64;
}

// Converts SDL's decoded buffer into *data (malloc'd); frames out. Status as
// SampleLoadMemory's.
//
// The stream takes the data in pieces of at most 128 frames of output and is
// drained after each: SDL's stream loses frames when one put resamples into
// more than a few kilobytes.
int Convert(const SDL_AudioSpec& audio, const Uint8* buffer, Uint32 length, uint32_t rate, uint16_t channels,
            int16_t** data, uint32_t* frames)
{
    const uint32_t frameBytes = uint32_t(sizeof(int16_t)) * channels;
    const uint64_t capacity = ConvertedFrames(audio, length, rate) * frameBytes;
    if (capacity > KIT_SAMPLE_MAX_BYTES)
        return -2;
    SDL_AudioStream* stream = SDL_NewAudioStream(audio.format, audio.channels, audio.freq, AUDIO_S16SYS,
                                                 Uint8(channels), int(rate));
    if (!stream)
        return -3;
    Uint8* out = static_cast<Uint8*>(malloc(size_t(capacity)));
    if (!out) {
        SDL_FreeAudioStream(stream);
        return -2;
    }
    const uint32_t sourceFrameBytes = uint32_t(SDL_AUDIO_BITSIZE(audio.format) / 8) * audio.channels;
    uint64_t piece = uint64_t(128) * uint64_t(audio.freq) / rate;
    const uint32_t pieceBytes = uint32_t(piece < 1 ? 1 : piece > 128 ? 128 : piece) * sourceFrameBytes;
    uint64_t got = 0;
    int status = 0;
    auto drain = [&]() {
        while (status == 0 && SDL_AudioStreamAvailable(stream) > 0) {
            if (got >= capacity) {
                status = -2;
                break;
            }
            int n = SDL_AudioStreamGet(stream, out + got, int(capacity - got < 1u << 30 ? capacity - got : 1u << 30));
            if (n <= 0)
                break;
            got += uint64_t(n);
        }
    };
    for (uint32_t at = 0; status == 0 && at < length; at += pieceBytes) {
        uint32_t size = length - at < pieceBytes ? length - at : pieceBytes;
        if (SDL_AudioStreamPut(stream, buffer + at, int(size)) != 0)
            status = -2;
        drain();
    }
    if (status == 0 && SDL_AudioStreamFlush(stream) != 0)
        status = -2;
    drain();
    SDL_FreeAudioStream(stream);
    if (status == 0 && got < frameBytes)
        status = -3;
    if (status != 0) {
        free(out);
        return status;
    }
    *frames = uint32_t(got / frameBytes);
    void* shrunk = realloc(out, size_t(*frames) * frameBytes);
    *data = static_cast<int16_t*>(shrunk ? shrunk : out);
    return 0;
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Whether the bytes are a RIFF WAVE file whose chunks each fit in what follows
// their header. SDL's loader allocates a chunk's declared size before reading
// it, so a damaged size must be refused before it is called.
bool ChunksFit(const uint8_t* bytes, size_t size)
{
    if (size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    while (size - at >= 8) {
        uint32_t length = Le32(bytes + at + 4);
        at += 8;
        if (length > size - at)
            return false;
        at += length;
        if ((length & 1) && at < size)
            ++at;   // the pad byte after an odd-sized chunk
    }
    return true;
}

// Puts new data in place of the old, stopping the channels that play the old.
void Replace(KitSample* sample, int16_t* data, uint32_t frames, uint16_t channels, uint32_t frequency)
{
    SoundDetachSample(sample);
    free(sample->data);
    sample->data = data;
    sample->frames = frames;
    sample->channels = channels;
    sample->frequency = frequency;
}

// Decodes a whole WAV file into SDL's own buffer (freed with SDL_FreeWAV). Status
// as SampleLoadMemory's.
int DecodeWav(const void* bytes, size_t size, SDL_AudioSpec* audio, Uint8** buffer, Uint32* length)
{
    // Complete chunks only: a data chunk that claims more than the file holds is
    // a damaged file, not a short sound.
    if (!ChunksFit(static_cast<const uint8_t*>(bytes), size))
        return -3;
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* source = SDL_RWFromConstMem(bytes, int(size));
    if (!source)
        return -2;
    if (!SDL_LoadWAV_RW(source, 1, audio, buffer, length))
        return -3;
    if (audio->channels < 1 || audio->channels > kMaxChannels || audio->freq < kMinFrequency ||
        audio->freq > kMaxFrequency) {
        SDL_FreeWAV(*buffer);
        return -3;
    }
    return 0;
}

// Converts SDL's decoded buffer to the mix format into the sample and frees the
// buffer. Status as SampleLoadMemory's.
int ConvertInto(KitSample* sample, const SDL_AudioSpec& audio, Uint8* buffer, Uint32 length)
{
    uint32_t rate = 0;
    uint16_t channels = 0;
    SoundMixFormat(&rate, &channels);
    int16_t* data = nullptr;
    uint32_t frames = 0;
    int status = Convert(audio, buffer, length, rate, channels, &data, &frames);
    SDL_FreeWAV(buffer);
    if (status == 0)
        Replace(sample, data, frames, channels, rate);
    return status;
}

} // namespace

int SampleLoadMemory(KitSample* sample, const void* bytes, size_t size)
{
    if (!sample)
        return -4;
    SampleFree(sample);
    sample->rate = 128;
    if (!bytes && size > 0)
        return -4;
    if (size == 0)
        return -3;
    if (size > kMaxFileBytes)
        return -2;
    SDL_AudioSpec audio;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    int status = DecodeWav(bytes, size, &audio, &buffer, &length);
    return status != 0 ? status : ConvertInto(sample, audio, buffer, length);
}

namespace {

// Reads the whole of an open file and loads it. The file's bytes are freed once
// SDL has decoded them, before the converted copy is made: a long piece of music
// is held twice at most while it loads, not three times.
int LoadOpenFile(KitSample* sample, KitFile* file)
{
    uint64_t size = FileSize(file);
    if (size == 0)
        return -3;
    if (size > kMaxFileBytes)
        return -2;
    void* bytes = malloc(size_t(size));
    if (!bytes)
        return -2;
    if (FileSeek(file, 0, KIT_SEEK_SET) != 0 || FileRead(file, bytes, uint32_t(size)) != uint32_t(size)) {
        free(bytes);
        return -1;
    }
    SDL_AudioSpec audio;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    int status = DecodeWav(bytes, size_t(size), &audio, &buffer, &length);
    free(bytes);
    return status != 0 ? status : ConvertInto(sample, audio, buffer, length);
}

template <class Char>
int LoadFile(KitSample* sample, const Char* path)
{
    if (!sample || !path)
        return -4;
    SampleFree(sample);
    sample->rate = 128;
    KitFile file;
    if (FileOpen(&file, path, KIT_FILE_READ) != 0)
        return -1;
    KitFrameNoteLoad(KitLoadKind::Sound, path);
    int status = LoadOpenFile(sample, &file);
    FileClose(&file);
    return status;
}

} // namespace

int SampleLoadFile(KitSample* sample, const char* path)
{
    return LoadFile(sample, path);
}

int SampleLoadFile(KitSample* sample, const wchar_t* path)
{
    return LoadFile(sample, path);
}

void SampleFree(KitSample* sample)
{
    if (!sample || !sample->data)
        return;
    Replace(sample, nullptr, 0, 0, 0);
}

void SampleSetVolume(KitSample* sample, int32_t volume)
{
    if (sample)
        sample->volume = Clamp(volume, 0, 64);
}

int32_t SampleGetVolume(const KitSample* sample)
{
    return sample ? sample->volume : 0;
}

void SampleSetLoop(KitSample* sample, bool loop)
{
    if (sample)
        sample->loop = loop;
}

bool SampleGetLoop(const KitSample* sample)
{
    return sample && sample->loop;
}

void SampleSetRate(KitSample* sample, int32_t rate)
{
    if (sample)
        sample->rate = Clamp(rate, 0, 4096);
}

int32_t SampleGetRate(const KitSample* sample)
{
    return sample ? sample->rate : 0;
}
