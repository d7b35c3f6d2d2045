// The SDL audio device of window runs: the kit's mixer runs in SDL's audio
// callback, at most 512 frames per buffer so that the output lags the game by
// under 30 ms at 44 100 Hz. The kit's calls take SDL's device lock.
//
// While the window records a play (--record) the mix follows the kit's virtual
// clock instead, as the headless device does: every kit call and every frame
// period (KitRecordingAudioPump) mixes exactly as far as the clock went (the
// fraction of a frame carried) and queues it for SDL to play, so channel
// positions, and with them the voices' ends, fall on the same frames as in the
// headless replay.
#include <SDL.h>

#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/clock.h"
#include "sound/device.h"
#include "sound/mixer.h"

namespace {

// Frames per callback buffer.
constexpr Uint16 kBufferFrames = 512;

class SdlAudioDevice;
SdlAudioDevice* g_recordingDevice = nullptr;   // the open device of a recording window

class SdlAudioDevice : public KitAudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }

    int Open(const KitAudioFormat& format, KitMixer* mixer, std::string* error) override
    {
        Close();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *error = std::string("cannot start the audio output: ") + SDL_GetError();
            return 1;
        }
        m_started = true;
        m_mixer = mixer;
        m_eightBit = format.bits == 8;
        m_channels = format.channels;
        SDL_AudioSpec want;
        SDL_zero(want);
        want.freq = format.rate;
        want.format = m_eightBit ? AUDIO_U8 : AUDIO_S16SYS;
        want.channels = Uint8(format.channels);
        want.samples = kBufferFrames;
        const KitLaunchConfig* launch = KitGetLaunchConfig();
        m_recording = launch && !launch->options.record.empty();
        m_rate = uint32_t(format.rate);
        want.callback = m_recording ? nullptr : &SdlAudioDevice::Callback;   // recording: queued
        want.userdata = this;
        SDL_AudioSpec have;
        // No changes allowed: SDL converts to the hardware's format itself.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device == 0) {
            *error = std::string("cannot open the audio device: ") + SDL_GetError();
            Close();
            return 1;
        }
        m_paused = false;
        m_last = KitClockCount();
        m_remainder = 0;
        if (m_recording)
            g_recordingDevice = this;
        SDL_PauseAudioDevice(m_device, 0);
        return 0;
    }

    void Close() override
    {
        if (g_recordingDevice == this) {
            CatchUp();
            g_recordingDevice = nullptr;
        }
        if (m_device != 0)
            SDL_CloseAudioDevice(m_device);
        m_device = 0;
        m_mixer = nullptr;
        if (m_started) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
                SDL_Quit();
            m_started = false;
        }
    }

    void Lock() override
    {
        if (m_recording)
            CatchUp();
        else if (m_device != 0)
            SDL_LockAudioDevice(m_device);
    }

    void Unlock() override
    {
        if (!m_recording && m_device != 0)
            SDL_UnlockAudioDevice(m_device);
    }

    void Pause(bool paused) override
    {
        if (m_recording)
            CatchUp();
        m_paused = paused;
        if (m_device != 0)
            SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
    }

    // Recording: mixes up to the kit clock and queues it (paused or idle, the
    // time passes in silence and the mixer stands still).
    void CatchUp()
    {
        uint64_t now = KitClockCount();
        if (now < m_last) {
            m_last = now;   // the clock was started again: nothing has passed
            return;
        }
        uint64_t scaled = (now - m_last) * m_rate + m_remainder;
        m_remainder = scaled % KIT_CLOCK_FREQUENCY;
        uint64_t frames = scaled / KIT_CLOCK_FREQUENCY;
        m_last = now;
        if (!m_mixer || m_paused || MixerIdle(m_mixer))
            return;
        size_t valueSize = m_eightBit ? 1 : sizeof(int16_t);
        while (frames > 0) {
            uint32_t count = frames < kBufferFrames ? uint32_t(frames) : kBufferFrames;
            m_queued.resize(size_t(count) * size_t(m_channels) * valueSize);
            Render(this, m_queued.data(), int(m_queued.size()));
            SDL_QueueAudio(m_device, m_queued.data(), Uint32(m_queued.size()));
            frames -= count;
        }
    }

private:
    // SDL's audio thread, with the device lock held.
    static void SDLCALL Callback(void* userdata, Uint8* stream, int length)
    {
        Render(static_cast<SdlAudioDevice*>(userdata), stream, length);
    }

    // Fills `length` bytes of output with the next frames of the mix.
    static void Render(SdlAudioDevice* self, Uint8* stream, int length)
    {
        if (!self->m_eightBit) {
            MixerRender(self->m_mixer, reinterpret_cast<int16_t*>(stream),
                        uint32_t(length) / (sizeof(int16_t) * uint32_t(self->m_channels)));
            return;
        }
        int16_t mixed[kBufferFrames * 2];
        uint32_t values = uint32_t(length);
        uint32_t done = 0;
        while (done < values) {
            uint32_t frames = (values - done) / uint32_t(self->m_channels);
            if (frames > kBufferFrames)
                frames = kBufferFrames;
            if (frames == 0)
                break;
            MixerRender(self->m_mixer, mixed, frames);
            for (uint32_t i = 0; i < frames * uint32_t(self->m_channels); ++i)
                stream[done + i] = Uint8((mixed[i] >> 8) + 128);
            done += frames * uint32_t(self->m_channels);
        }
    }

    SDL_AudioDeviceID m_device = 0;
    bool m_started = false;
    KitMixer* m_mixer = nullptr;
    bool m_eightBit = false;
    int32_t m_channels = 1;
    bool m_recording = false;        // the mix follows the kit clock and is queued
    bool m_paused = false;
    uint32_t m_rate = 44100;
    uint64_t m_last = 0;             // recording: clock count mixed up to
    uint64_t m_remainder = 0;        // the part of a frame carried, in frame x microseconds
    std::vector<Uint8> m_queued;
};

} // namespace

KitAudioDevice* KitCreateSdlAudioDevice()
{
    return new SdlAudioDevice();
}

void KitRecordingAudioPump()
{
    if (g_recordingDevice)
        g_recordingDevice->CatchUp();
}
