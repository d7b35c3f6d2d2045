#pragma once
// The sound kit's output and its playback channels.
//
// One output per process. SoundOpen starts it on the device of the run: the
// SDL audio device for a window run (kit/drivers/sdl/sdl_audio.cpp), or, for a
// --headless run, a virtual device that mixes on the loop's thread exactly as
// far as the kit clock has advanced and writes the mix to --audio-out when
// given (kit/drivers/headless/headless_audio.cpp). Which one is chosen from the
// launch configuration (KitGetLaunchConfig); without one, the SDL device.
//
// Channel numbers: 0 is the module player (reserved when the output opens with
// one; the kit plays no modules on it), sample channels are 1..sampleChannels.
// A channel plays one sample (sound/sample.h) from the start, at the volume,
// loop flag and playback rate the sample had when SamplePlay started it, and
// becomes free when a sample without loop reaches its end or is stopped.
//
// Mixing is integer arithmetic: each channel contributes
// sample * channel volume * master volume / 4096, the contributions are summed
// in 32 bits and saturated to 16 bits, so the same calls give the same output
// on every machine.
//
// Every call may be made from the loop's thread at any time; on the SDL device
// each takes the device lock, so the mixing callback never sees half a change.
// Calls on a closed output do nothing (reads give 0 or false).
#include <cstdint>

struct KitSample;

// Volumes run from 0 (silent) to 64 (full); values outside are clamped.
constexpr int32_t KIT_SOUND_VOLUME_MAX = 64;
// The largest number of sample channels an output can have.
constexpr int32_t KIT_SOUND_MAX_CHANNELS = 32;

// Opens the output: rate in Hz (8000..96000), bits 8 or 16, mono or stereo,
// modulePlayers 0 or 1, sampleChannels 1..KIT_SOUND_MAX_CHANNELS. An output
// already open is closed first. Status 0; 1 the device cannot open (no audio
// device: the game runs silent); 4 bad arguments. The headless device always
// opens.
int SoundOpen(int32_t rate, int32_t bits, bool stereo, int32_t modulePlayers, int32_t sampleChannels);
// Stops every channel and closes the device. Samples stay loaded.
void SoundClose();
bool SoundIsOpen();

// Suspend stops the mix (the device outputs silence and no channel advances);
// Resume restarts it where it stopped. Nothing happens when closed.
void SoundSuspend();
void SoundResume();
bool SoundIsSuspended();

// Stops every channel.
void SoundStopAll();

// The master volume applied to every channel, 0..64. It starts at 64 and keeps
// its value across SoundClose and SoundOpen.
void SoundSetMasterVolume(int32_t volume);
int32_t SoundGetMasterVolume();

// Per channel. An unknown or free channel is ignored (reads give 0 or false).
void ChannelStop(int32_t channel);
void ChannelSetVolume(int32_t channel, int32_t volume);
int32_t ChannelGetVolume(int32_t channel);
void ChannelSetLoop(int32_t channel, bool loop);
bool ChannelGetLoop(int32_t channel);
// The play position and the length of what the channel plays, in frames of the
// sample's data; the position reaches the length only for a channel that has
// just ended (which is then free and reads 0, 0).
uint32_t ChannelGetPosition(int32_t channel);
uint32_t ChannelGetLength(int32_t channel);
// The sample the channel plays, or null when it is free: a caller that keeps a
// channel number tells a live channel of its own from one that has ended and
// been handed to another sample.
const KitSample* ChannelGetSample(int32_t channel);
