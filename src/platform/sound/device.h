#pragma once
// The seam between the sound kit and the device that plays its mix (internal
// to the kit). Two devices implement it: the SDL audio device of window runs
// (kit/drivers/sdl/sdl_audio.cpp) and the virtual device of headless runs
// (kit/drivers/headless/headless_audio.cpp). The kit calls them from the loop's
// thread only.
#include <cstdint>
#include <string>

struct KitMixer;
struct KitSample;

struct KitAudioFormat {
    int32_t rate = 44100;        // frames per second
    int32_t bits = 16;           // 8 (unsigned) or 16 (signed) per value
    int32_t channels = 1;        // 1 or 2
};

class KitAudioDevice {
public:
    virtual ~KitAudioDevice() = default;

    // Starts playing `mixer` (which stays owned by the kit and lives until
    // Close) in `format`. Status 0, or 1 when the device cannot open; *error
    // then says why.
    virtual int Open(const KitAudioFormat& format, KitMixer* mixer, std::string* error) = 0;
    // Stops playing; the mixer is not touched afterwards.
    virtual void Close() = 0;
    // Around every change of the mixer and every read of it. The SDL device
    // takes its lock; the virtual device first mixes up to the kit clock.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // While paused the device plays silence and the mixer does not advance.
    virtual void Pause(bool paused) = 0;
};

// A new SDL audio device; the kit deletes it after Close.
KitAudioDevice* KitCreateSdlAudioDevice();
// The virtual device of headless runs; one per process, never deleted. It
// writes the mix to `audioOut` (a host path) when that is not empty; the file
// covers the run from the first Open to KitHeadlessAudioFinish, with silence
// while the output is closed or suspended.
KitAudioDevice* KitHeadlessAudioDevice(const std::string& audioOut);

// The headless driver's side: Pump mixes up to the kit clock (once per frame,
// so the file grows with the run); Finish does so a last time, completes and
// closes the --audio-out file and forgets it. Finish returns false with a
// message in *error when the file could not be written.
void KitHeadlessAudioPump();
bool KitHeadlessAudioFinish(std::string* error);
// The loudest sample (its magnitude, any channel) of the virtual device's
// output over the last second of kit time, after mixing up to the clock.
// Silence while the output was closed, paused or idle counts as zeros.
int32_t KitHeadlessAudioLoudestRecent();

// Receives each chunk the virtual device mixes (not the silence it writes while
// closed, paused or idle): `frames` frames of the output's channels, interleaved.
// The data is the device's and is valid during the call only.
typedef void (*KitAudioTap)(void* user, const int16_t* mix, uint32_t frames);
// Sets the virtual device's tap (null: none). A recording window's SDL device
// plays through the virtual device and queues what the tap receives.
void KitHeadlessAudioSetTap(KitAudioTap tap, void* user);

// The window driver's side while it records a play: once per frame period it
// mixes up to the kit clock (KitHeadlessAudioPump); at Shutdown it completes the
// --audio-out file (KitHeadlessAudioFinish).
void KitRecordingAudioPump();

// The format samples are converted to: the open output's, else 44 100 Hz mono.
void SoundMixFormat(uint32_t* rate, uint16_t* channels);

// Stops every channel that plays `sample`, under the device lock, so that its
// data may be replaced or released.
void SoundDetachSample(const KitSample* sample);
