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
// Memory: every bound is checked from the file's size and its header before
// the bytes it bounds are allocated:
//   - a file is read only up to KIT_SOUND_MAX_FILE_BYTES;
//   - a sound's data, as SDL decodes it and as readied, is at most
//     KIT_SOUND_MAX_SOUND_BYTES each;
//   - the samples together, with everything a load holds while it runs (the
//     file's bytes, SDL's blocks, the readied copy), stay within the sound
//     kit's memory budget (KIT_SOUND_MEMORY_BUDGET_BYTES): a load that would
//     pass it is refused and the samples already loaded stay as they are.
// Beside that budget the kit keeps only its read buffer (at most 4 MiB between
// loads) and SDL's converter while it runs (a few kilobytes).
//
// Status: 0, or a negative kit status: -1 the file cannot be read, -2 out of
// memory or more than the kit takes (a file, a sound or a load past the bounds
// above, a sound over ten minutes), -3 not a WAV the kit plays (not a WAV,
// damaged, cut short, an encoding, sample size, channel count or rate that does
// not play), -4 bad arguments. A failed load leaves the sample empty. When
// `reason` is not null it is set to why a load failed, as a phrase that follows
// the file's name in a refusal line (kit/refusal.h) or a checker's finding,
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
// The most one sound's data may take, as SDL decodes it (one byte a value for
// 8-bit PCM; two for 16-bit PCM, A-law, µ-law and ADPCM; four for 24 and
// 32-bit PCM and float) and as readied for the output: ten minutes of the
// largest format a game's music is really made in, 48 000 Hz stereo 16-bit
// (115 200 000 bytes). Ten minutes of CD sound (44 100 Hz stereo 16-bit) and
// of every mono format up to 48 000 Hz fit; wider formats play for as long as
// fits (44 100 Hz stereo float or 24-bit: 5 min 26 s).
constexpr uint64_t KIT_SOUND_MAX_SOUND_BYTES = uint64_t(KIT_SOUND_MAX_SECONDS) * 48000 * 2 * 2;
// The largest WAV file the kit reads: a sound of the size above and 1 MiB for
// its headers and other chunks. Larger files are refused before anything is
// allocated.
constexpr size_t KIT_SOUND_MAX_FILE_BYTES = size_t(KIT_SOUND_MAX_SOUND_BYTES) + (1u << 20);
// The memory the samples may take together, counting what a load holds while
// it runs: 320 MiB. A load's peak is at most about 2.5 x its sound (the file's
// bytes, SDL's block of them and its decoded block, for 24-bit data), so any
// sound within KIT_SOUND_MAX_SOUND_BYTES loads beside 47 MB of others, a ten
// minute CD music beside 124 MB; and the sound kit never takes more than 2/3
// of the game's 512 MB.
constexpr uint64_t KIT_SOUND_MEMORY_BUDGET_BYTES = uint64_t(320) << 20;

// Loads a WAV file by game path (kit/path.h) or WAV bytes from memory.
int SampleLoadFile(KitSample* sample, const wchar_t* path, std::string* reason = nullptr);
int SampleLoadFile(KitSample* sample, const char* path, std::string* reason = nullptr);
int SampleLoadMemory(KitSample* sample, const void* bytes, size_t size, std::string* reason = nullptr);
// Releases the data (stopping the channels that play it); the settings stay.
void SampleFree(KitSample* sample);

// The bytes the loaded samples' data takes now, all samples together.
uint64_t SampleMemoryHeld();
// Sets the memory budget loads keep to (KIT_SOUND_MEMORY_BUDGET_BYTES until
// set; tests lower it) and returns the one it replaces. Samples already loaded
// stay loaded.
uint64_t SampleSetMemoryBudget(uint64_t bytes);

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
