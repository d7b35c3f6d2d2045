// Samples: WAV data checked from its chunks (sound/wavinfo.h), decoded by SDL's
// loader and readied for the mixer: kept at its own rate when the mixer
// upsamples it, else converted once by SDL's audio stream.
#include "sound/sample.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kit/file.h"
#include "kit/framestats.h"
#include "sound/device.h"
#include "sound/upsample.h"
#include "sound/wavinfo.h"

namespace {

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

int Fail(std::string* reason, int status, const std::string& why)
{
    if (reason)
        *reason = why;
    return status;
}

// The bytes the samples' data takes, and the budget loads keep to (sample.h).
// Set keeps the count, from the frames and channels a sample holds (so two
// samples that exchange their data and its fields keep it right). Loads and
// frees run on the loop's thread only.
uint64_t g_heldBytes = 0;
uint64_t g_budget = KIT_SOUND_MEMORY_BUDGET_BYTES;
// The bytes of the old data the load under way still holds (Begin's spare).
uint64_t g_spareBytes = 0;

uint64_t Bytes(const KitSample& sample)
{
    return uint64_t(sample.frames) * sample.channels * sizeof(int16_t);
}

// Converts SDL's decoded buffer to `rate` and `channels` into *data (SDL's
// allocator); frames out. Status as SampleLoadMemory's.
//
// The stream takes the data in pieces of at most 128 frames of output and is
// drained after each: SDL's stream loses frames when one put resamples into
// more than a few kilobytes.
int Resample(const SDL_AudioSpec& audio, const Uint8* buffer, Uint32 length, uint32_t rate, uint16_t channels,
             int16_t** data, uint32_t* frames)
{
    const uint32_t frameBytes = uint32_t(sizeof(int16_t)) * channels;
    const uint32_t sourceFrameBytes = uint32_t(SDL_AUDIO_BITSIZE(audio.format) / 8) * audio.channels;
    // Rounded up, plus what the resampler may add at the end.
    const uint64_t capacity =
        ((uint64_t(length / sourceFrameBytes) * rate + uint64_t(audio.freq) - 1) / uint64_t(audio.freq) + 64) *
        frameBytes;
    SDL_AudioStream* stream = SDL_NewAudioStream(audio.format, audio.channels, audio.freq, AUDIO_S16SYS,
                                                 Uint8(channels), int(rate));
    if (!stream)
        return -3;
    Uint8* out = static_cast<Uint8*>(SDL_malloc(size_t(capacity)));
    if (!out) {
        SDL_FreeAudioStream(stream);
        return -2;
    }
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
        SDL_free(out);
        return status;
    }
    *frames = uint32_t(got / frameBytes);
    void* shrunk = SDL_realloc(out, size_t(*frames) * frameBytes);
    *data = static_cast<int16_t*>(shrunk ? shrunk : out);
    return 0;
}

// Writes SDL's decoded values as signed 16 bits into `to`, at their own rate
// and channel count; `to` may be `from` itself for values of 16 bits or more
// (each lands at or before its own bytes). SDL's loader gives unsigned 8 bits
// (PCM 8), signed 16 bits (PCM 16, A-law, µ-law, ADPCM), signed 32 bits (PCM 24
// and 32) or 32-bit float. The kit's own rules are exact, so that a file gives the same samples
// whatever its length or alignment (SDL's converter rounds its vector and scalar
// parts differently) and no buffer is needed beyond the result (SDL's converter
// goes through floats, four times the size of 8-bit data):
//   8 bits: (v - 128) x 256;  32 bits: v / 65536, rounded down;
//   float: v x 32767 rounded to nearest, clamped to -32768..32767, NaN as 0.
// Status 0, or -3 for a layout SDL's loader does not give.
int Narrow(SDL_AudioFormat format, const Uint8* from, uint32_t values, int16_t* to)
{
    switch (format) {
    case AUDIO_S16SYS:
        memmove(to, from, size_t(values) * sizeof(int16_t));
        return 0;
    case AUDIO_U8:
        for (uint32_t i = 0; i < values; ++i)
            to[i] = int16_t((int32_t(from[i]) - 128) * 256);
        return 0;
    case AUDIO_S32SYS:
        for (uint32_t i = 0; i < values; ++i) {
            int32_t wide;
            memcpy(&wide, from + size_t(i) * 4, 4);
            to[i] = int16_t(wide >> 16);   // an arithmetic shift: rounded down
        }
        return 0;
    case AUDIO_F32SYS:
        for (uint32_t i = 0; i < values; ++i) {
            float wide;
            memcpy(&wide, from + size_t(i) * 4, 4);
            const double scaled = std::nearbyint(double(wide) * 32767.0);
            int32_t value = 0;
            if (scaled >= 32767.0)
                value = 32767;
            else if (scaled <= -32768.0)
                value = -32768;
            else if (scaled == scaled)
                value = int32_t(scaled);
            to[i] = int16_t(value);
        }
        return 0;
    default:
        return -3;
    }
}

// Puts the new data into the sample (whose old data the load has taken out).
void Set(KitSample* sample, int16_t* data, uint32_t frames, uint16_t channels, uint32_t frequency,
         uint32_t upsample)
{
    const uint64_t old = Bytes(*sample);
    g_heldBytes -= old < g_heldBytes ? old : g_heldBytes;
    g_heldBytes += uint64_t(frames) * channels * sizeof(int16_t);
    sample->data = data;
    sample->frames = frames;
    sample->channels = channels;
    sample->frequency = frequency;
    sample->upsample = upsample;
}

// Readies SDL's decoded buffer (which it takes) for the mix format. Data that
// stays at its own rate keeps SDL's block, narrowed in place, or for 8-bit data,
// widens into `spare` (the sample's old data, which this takes; null: none):
// growing or shrinking a block keeps the pages it has, and fresh pages cost a
// load more than the values written into them. Status as SampleLoadMemory's.
int Ready(KitSample* sample, int16_t* spare, const SDL_AudioSpec& audio, Uint8* buffer, Uint32 length,
          std::string* reason)
{
    uint32_t rate = 0;
    uint16_t channels = 0;
    SoundMixFormat(&rate, &channels);
    const uint32_t ratio = rate % uint32_t(audio.freq) == 0 ? rate / uint32_t(audio.freq) : 0;
    int16_t* data = nullptr;
    uint32_t frames = 0;
    int status = 0;
    if (ratio >= 1 && ratio <= uint32_t(kUpsampleMaxRatio)) {
        const uint32_t width = uint32_t(SDL_AUDIO_BITSIZE(audio.format) / 8);
        const uint32_t values = length / width;
        frames = values / audio.channels;
        if (frames == 0) {
            status = -3;
        } else if (width == 1) {
            // 8-bit data widens into the sample's old block.
            data = static_cast<int16_t*>(SDL_realloc(spare, size_t(values) * sizeof(int16_t)));
            if (data)
                spare = nullptr;
            status = data ? Narrow(audio.format, buffer, values, data) : -2;
        } else {
            // SDL's block becomes the data, narrowed in place.
            data = reinterpret_cast<int16_t*>(buffer);
            buffer = nullptr;
            status = Narrow(audio.format, reinterpret_cast<const Uint8*>(data), values, data);
            if (status == 0 && width > 2)
                if (int16_t* shrunk = static_cast<int16_t*>(SDL_realloc(data, size_t(values) * sizeof(int16_t))))
                    data = shrunk;
        }
        if (status == 0)
            Set(sample, data, frames, audio.channels, uint32_t(audio.freq), ratio);
    } else {
        status = Resample(audio, buffer, length, rate, channels, &data, &frames);
        if (status == 0)
            Set(sample, data, frames, channels, rate, 1);
    }
    SDL_free(buffer);
    SDL_free(spare);
    if (status == 0)
        return 0;
    if (data != sample->data)
        SDL_free(data);
    if (status == -2)
        return Fail(reason, status, "out of memory");
    return Fail(reason, status, "cannot be decoded: no sound comes out of its data");
}

// The bytes of the files read to load them, kept between loads so that their
// pages are mapped already (fresh ones cost a load more than reading into them),
// resized to each file in place. Loads run on the loop's thread only. A buffer
// above kKeptScratchBytes is released after its load.
constexpr size_t kKeptScratchBytes = size_t(4) << 20;
uint8_t* g_scratch = nullptr;

uint8_t* Scratch(size_t bytes)
{
    uint8_t* grown = static_cast<uint8_t*>(realloc(g_scratch, bytes ? bytes : 1));
    if (grown)
        g_scratch = grown;
    return grown;
}

void TrimScratch(size_t used)
{
    if (used > kKeptScratchBytes) {
        free(g_scratch);
        g_scratch = nullptr;
    }
}

// Refuses a load that would take the samples past the budget: `need` bytes
// beside those the samples hold. Status 0, or -2.
int WithinBudget(uint64_t need, std::string* reason)
{
    if (g_heldBytes + need <= g_budget)
        return 0;
    return Fail(reason, -2,
                "loading it would take " + std::to_string(need) + " bytes beside the " + std::to_string(g_heldBytes) +
                    " that the sounds already loaded take, more than the " + std::to_string(g_budget) +
                    " bytes the sound kit keeps to");
}

// Refuses, from its header, a sound that would take more than a sound may
// once decoded or readied (KIT_SOUND_MAX_SOUND_BYTES), or whose load would
// take the samples past the budget. `fileBytes` are the file's bytes the kit
// holds while SDL reads them (0 for bytes the caller holds). What a load holds
// at once: those bytes and SDL's blocks while it decodes (WavInfo's
// decodingBytes); then the decoded block (with the file's bytes when the read
// buffer keeps them) and beside it the readied copy, unless the data is
// readied in place (16-bit data at a rate the mixer upsamples; 32-bit data
// shrinks to half, counted as a copy); and the spare block all along. Status
// 0, or -2.
int CheckMemory(const WavInfo& info, uint64_t fileBytes, std::string* reason)
{
    uint32_t rate = 0;
    uint16_t channels = 0;
    SoundMixFormat(&rate, &channels);
    const uint32_t ratio = rate % info.rate == 0 ? rate / info.rate : 0;
    uint64_t readied = 0;
    uint64_t copy = 0;
    if (ratio >= 1 && ratio <= uint32_t(kUpsampleMaxRatio)) {
        readied = info.frames * info.channels * sizeof(int16_t);
        copy = readied == info.decodedBytes ? 0 : readied;
    } else {
        // The frames at the output's rate, rounded up; Resample's block has 64 more.
        const uint64_t frames = (info.frames * rate + info.rate - 1) / info.rate;
        readied = frames * channels * sizeof(int16_t);
        copy = (frames + 64) * channels * sizeof(int16_t);
    }
    const uint64_t largest = info.decodedBytes > readied ? info.decodedBytes : readied;
    if (largest > KIT_SOUND_MAX_SOUND_BYTES)
        return Fail(reason, -2,
                    std::to_string(largest) + " bytes once decoded, more than the " +
                        std::to_string(KIT_SOUND_MAX_SOUND_BYTES) +
                        " a sound may take (ten minutes of 48000 Hz stereo 16-bit)");
    const uint64_t decoding = fileBytes + info.decodingBytes;
    const uint64_t readying = (fileBytes <= kKeptScratchBytes ? fileBytes : 0) + info.decodedBytes + copy;
    return WithinBudget((decoding > readying ? decoding : readying) + g_spareBytes, reason);
}

// Checks and decodes `size` bytes of a WAV file. `writable` is the same bytes
// when they may be changed (a file read into the scratch buffer), else null.
// On success SDL's decoded buffer is the caller's. Status as SampleLoadMemory's.
int Decode(const uint8_t* bytes, uint8_t* writable, size_t size, SDL_AudioSpec* audio, Uint8** buffer,
           Uint32* length, std::string* reason)
{
    WavInfo info;
    int status = WavInspect(bytes, size, &info, reason);
    if (status != 0)
        return status;
    const bool streamed = info.riffSizeField || info.dataSizeField;
    status = CheckMemory(info, writable || streamed ? size : 0, reason);
    if (status != 0)
        return status;
    // A streamed file's sizes are filled in on the bytes SDL reads: these ones,
    // or a copy of bytes the caller keeps as they are.
    if (streamed && !writable) {
        writable = Scratch(size);
        if (!writable)
            return Fail(reason, -2, "out of memory");
        memcpy(writable, bytes, size);
    }
    if (writable) {
        WavFillStreamedSizes(writable, size, info);
        bytes = writable;
    }
    // Complete chunks only: a data chunk that claims more than the file holds is
    // a damaged file (already refused), not a short sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* source = SDL_RWFromConstMem(bytes, int(size));
    bool decoded = source && SDL_LoadWAV_RW(source, 1, audio, buffer, length);
    if (!source)
        return Fail(reason, -2, "out of memory");
    if (!decoded)
        return Fail(reason, -3, std::string("cannot be decoded: ") + SDL_GetError());
    if (audio->channels < 1 || audio->channels > 2 || *length == 0) {
        SDL_FreeWAV(*buffer);
        return Fail(reason, -3, "cannot be decoded: no sound comes out of its data");
    }
    return 0;
}

// Checks, decodes and readies the bytes of a WAV file into the sample, which
// the load has emptied (its old data is `spare`, which this takes). `writable`
// is the same bytes when they may be changed (the scratch buffer), else null.
// Status as SampleLoadMemory's.
int LoadBytes(KitSample* sample, int16_t* spare, const uint8_t* bytes, uint8_t* writable, size_t size,
              std::string* reason)
{
    SDL_AudioSpec audio;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    int status = Decode(bytes, writable, size, &audio, &buffer, &length, reason);
    TrimScratch(size);   // decoded: the file's bytes are not needed while the data is readied
    if (status != 0) {
        SDL_free(spare);
        return status;
    }
    return Ready(sample, spare, audio, buffer, length, reason);
}

std::string TooLarge(uint64_t size)
{
    return std::to_string(size) + " bytes, more than the " + std::to_string(KIT_SOUND_MAX_FILE_BYTES) +
           " bytes the sound kit reads (a sound of ten minutes of 48000 Hz stereo 16-bit and 1 MiB of other chunks)";
}

// Empties the sample for a load (its channels stopped, its rate reset) and
// hands its old data to *spare; false for bad arguments.
bool Begin(KitSample* sample, std::string* reason, int16_t** spare)
{
    *spare = nullptr;
    if (reason)
        reason->clear();
    if (!sample)
        return false;
    SoundDetachSample(sample);
    *spare = sample->data;
    g_spareBytes = Bytes(*sample);
    Set(sample, nullptr, 0, 0, 0, 1);
    sample->rate = 128;
    // A small block is kept for 8-bit data to widen into (its pages are mapped
    // already); a large one goes now, so that no load holds two large sounds.
    if (g_spareBytes > kKeptScratchBytes) {
        SDL_free(*spare);
        *spare = nullptr;
        g_spareBytes = 0;
    }
    return true;
}

template <class Char>
int LoadFile(KitSample* sample, const Char* path, std::string* reason)
{
    int16_t* spare = nullptr;
    if (!Begin(sample, reason, &spare) || !path) {
        SDL_free(spare);
        return Fail(reason, -4, "no sample or no file name");
    }
    KitFile file;
    int status = 0;
    if (FileOpen(&file, path, KIT_FILE_READ) != 0)
        status = Fail(reason, -1, file.refusal ? file.refusal : "cannot be opened");
    uint64_t size = 0;
    uint8_t* bytes = nullptr;
    if (status == 0) {
        KitFrameNoteLoad(KitLoadKind::Sound, path);
        size = FileSize(&file);
        // The file's bytes alone must fit the budget before they are read.
        status = size > KIT_SOUND_MAX_FILE_BYTES ? Fail(reason, -2, TooLarge(size))
                                                 : WithinBudget(size + g_spareBytes, reason);
        if (status == 0 && !(bytes = Scratch(size_t(size))))
            status = Fail(reason, -2, "out of memory");
        else if (status == 0 &&
                 (FileSeek(&file, 0, KIT_SEEK_SET) != 0 || FileRead(&file, bytes, uint32_t(size)) != size))
            status = Fail(reason, -1, "cannot be read");
        FileClose(&file);
    }
    if (status != 0) {
        SDL_free(spare);
        TrimScratch(size_t(size));
        return status;
    }
    return LoadBytes(sample, spare, bytes, bytes, size_t(size), reason);
}

} // namespace

int SampleLoadMemory(KitSample* sample, const void* bytes, size_t size, std::string* reason)
{
    int16_t* spare = nullptr;
    int status = !Begin(sample, reason, &spare) || (!bytes && size > 0) ? Fail(reason, -4, "no sample or no bytes")
                 : size > KIT_SOUND_MAX_FILE_BYTES                     ? Fail(reason, -2, TooLarge(size))
                                                                       : 0;
    if (status != 0) {
        SDL_free(spare);
        return status;
    }
    return LoadBytes(sample, spare, static_cast<const uint8_t*>(bytes), nullptr, size, reason);
}

int SampleLoadFile(KitSample* sample, const char* path, std::string* reason)
{
    return LoadFile(sample, path, reason);
}

int SampleLoadFile(KitSample* sample, const wchar_t* path, std::string* reason)
{
    return LoadFile(sample, path, reason);
}

void SampleFree(KitSample* sample)
{
    if (!sample || !sample->data)
        return;
    SoundDetachSample(sample);
    SDL_free(sample->data);
    Set(sample, nullptr, 0, 0, 0, 1);
}

uint64_t SampleMemoryHeld()
{
    return g_heldBytes;
}

uint64_t SampleSetMemoryBudget(uint64_t bytes)
{
    const uint64_t old = g_budget;
    g_budget = bytes;
    return old;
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
