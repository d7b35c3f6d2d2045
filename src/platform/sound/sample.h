#pragma once
// KitSample: one sound of the sound kit, decoded and ready to mix.
//
// Loading takes a WAV file that plays (KIT_SOUND_FORMATS) through SDL's WAV
// loader and readies it for the output's format (the open output's rate and
// channel count; 44 100 Hz mono when no output is open):
//   - at a rate that divides the output's by 2..8 (22 050 Hz for 44 100 Hz), or
//     at the output's own rate, the data stays at its own rate and channel count,
//     in signed 16 bits, and the mixer plays it through the kit's fixed
//     upsampling filter (sound/upsample.h) as it reaches it: loading costs a read
//     and SDL's decode, and no rate conversion;
//   - at any other rate SDL's audio stream converts it once, at load, to the
//     output's rate and channel count.
// Loading from a file is reading the file, then loading from memory (the file's
// bytes are released once SDL has decoded them).
//
// A WAV streamed to a pipe (RIFF and data sizes 0xFFFFFFFF, which mean "to the
// end of the file") plays to the end of the file.
//
// Ownership: the sample owns its data (SDL's allocator); SampleFree releases
// it. A sample must be freed before its record goes away. Loading into, or
// freeing, a sample that a channel plays first stops that channel.
//
// Settings: volume 0..64 (default 64), loop flag (default off), playback rate
// with 128 normal (default 128): rate 64 plays at half speed (and an octave
// lower), 256 at double speed; 0 holds the channel silent in place. A channel
// takes the settings the sample has when SamplePlay starts it. Loading resets
// the rate to 128 and keeps the volume and the loop flag.
//
// Status: 0, or a negative kit status: -1 the file cannot be read, -2 out of
// memory or more than the kit takes (a file over KIT_SOUND_MAX_FILE_BYTES, a
// sound over ten minutes), -3 not a WAV the kit plays (not a WAV, damaged, cut
// short, an encoding, sample size, channel count or rate that does not play),
// -4 bad arguments. A failed load leaves the sample empty. When `reason` is not
// null it is set to why a load failed, as a phrase that follows the file's name
// in a refusal line (kit/refusal.h) or a checker's finding,
//     "a rate of 500 Hz does not play; the sound kit plays 1000 to 96000 Hz",
// and emptied when the load succeeded. The caller owns the string.
#include <cstddef>
#include <cstdint>
#include <string>

struct KitSample {
    int16_t* data = nullptr;   // frames x channels values, interleaved; owned
    uint32_t frames = 0;       // frames of data; 0 when empty
    uint16_t channels = 0;     // 1 or 2
    uint32_t frequency = 0;    // frames per second of data
    // Output frames per data frame at the rate the data was readied for: 1 for
    // data at that rate, 2..8 for data the mixer upsamples.
    uint32_t upsample = 1;
    int32_t volume = 64;
    bool loop = false;
    int32_t rate = 128;
};

// What plays, in the words the refusals and the authors' guide use.
#define KIT_SOUND_FORMATS                                                                                    \
    "WAV files of PCM (8, 16, 24 or 32-bit), 32-bit float, A-law, µ-law, MS ADPCM or IMA ADPCM, plain or " \
    "extensible, mono or stereo, 1000 to 96000 Hz, up to ten minutes long"

constexpr uint32_t KIT_SOUND_MIN_RATE = 1000;
constexpr uint32_t KIT_SOUND_MAX_RATE = 96000;
constexpr uint32_t KIT_SOUND_MAX_SECONDS = 10 * 60;
// The largest WAV file the kit reads: ten minutes of the largest format that
// plays (96 000 Hz, stereo, 32 bits a sample), and 1 MiB for its headers and
// other chunks. Larger files are refused before anything is allocated.
constexpr size_t KIT_SOUND_MAX_FILE_BYTES = size_t(KIT_SOUND_MAX_SECONDS) * KIT_SOUND_MAX_RATE * 2 * 4 + (1u << 20);

// Loads a WAV file by game path (kit/path.h) or WAV bytes from memory.
int SampleLoadFile(KitSample* sample, const wchar_t* path, std::string* reason = nullptr);
int SampleLoadFile(KitSample* sample, const char* path, std::string* reason = nullptr);
int SampleLoadMemory(KitSample* sample, const void* bytes, size_t size, std::string* reason = nullptr);
// Releases the data (stopping the channels that play it); the settings stay.
void SampleFree(KitSample* sample);

void SampleSetVolume(KitSample* sample, int32_t volume);   // clamped to 0..64
int32_t SampleGetVolume(const KitSample* sample);
void SampleSetLoop(KitSample* sample, bool loop);
bool SampleGetLoop(const KitSample* sample);
void SampleSetRate(KitSample* sample, int32_t rate);       // clamped to 0..4096
int32_t SampleGetRate(const KitSample* sample);

// Starts the sample on the lowest free sample channel and returns its number
// (1 or more). Negative when the output is closed, the sample is empty, or no
// channel is free.
int32_t SamplePlay(KitSample* sample);
