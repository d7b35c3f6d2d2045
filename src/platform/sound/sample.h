#pragma once
// KitSample: one sound of the sound kit, decoded and ready to mix.
//
// Loading takes a WAV file (PCM 8 or 16 bit, MS or IMA ADPCM, mono or stereo,
// any rate) through SDL's WAV loader and converts it once, with SDL's audio
// stream converter, to the output's format: signed 16-bit at the output's rate
// and channel count (44 100 Hz mono when no output is open). Loading from a
// file is reading the file, then loading from memory (the file's bytes are
// released once decoded, before the converted copy is made).
//
// Ownership: the sample owns its data; SampleFree releases it. A sample must be
// freed before its record goes away. Loading into, or freeing, a sample that a
// channel plays first stops that channel.
//
// Settings: volume 0..64 (default 64), loop flag (default off), playback rate
// with 128 normal (default 128): rate 64 plays at half speed (and an octave
// lower), 256 at double speed; 0 holds the channel silent in place. A channel
// takes the settings the sample has when SamplePlay starts it. Loading resets
// the rate to 128 and keeps the volume and the loop flag.
//
// Status: 0, or a negative kit status: -1 the file cannot be read, -2 out of
// memory (or longer than the kit takes), -3 not a WAV the loader reads (bad
// header, chunk sizes past the end, no channels, an absurd rate), -4 bad
// arguments. A failed load leaves the sample empty.
#include <cstddef>
#include <cstdint>

struct KitSample {
    int16_t* data = nullptr;   // frames x channels values, interleaved; owned
    uint32_t frames = 0;       // 0 when empty
    uint16_t channels = 0;     // 1 or 2
    uint32_t frequency = 0;    // frames per second of data
    int32_t volume = 64;
    bool loop = false;
    int32_t rate = 128;
};

// The longest sample the kit takes, in bytes of converted data (ten minutes of
// 44 100 Hz stereo fit).
constexpr size_t KIT_SAMPLE_MAX_BYTES = size_t(10) * 60 * 44100 * 2 * 2;

// Loads a WAV file by game path (kit/path.h) or WAV bytes from memory.
int SampleLoadFile(KitSample* sample, const wchar_t* path);
int SampleLoadFile(KitSample* sample, const char* path);
int SampleLoadMemory(KitSample* sample, const void* bytes, size_t size);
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
