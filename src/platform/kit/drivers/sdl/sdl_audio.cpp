// The SDL audio device of window runs: the kit's mixer runs in SDL's audio
// callback, at most 512 frames per buffer so that the output lags the game by
// under 30 ms at 44 100 Hz. The kit's calls take SDL's device lock.
//
// While the window records a play (--record) the mix follows the kit's virtual
// clock instead: the device plays through the headless run's virtual device,
// which mixes exactly as far as the clock went at every kit call and every frame
// period (KitRecordingAudioPump), and queues for SDL what it mixed. Channel
// positions, and with them the voices' ends, fall on the same frames as in the
// headless replay, and --audio-out is written by the same writer, byte for byte.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/drivers/sdl/sdl_quiet.h"
#include "sound/device.h"
#include "sound/mixer.h"

namespace {

// Frames per callback buffer.
constexpr Uint16 kBufferFrames = 512;

class SdlAudioDevice : public KitAudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }

    int Open(const KitAudioFormat& format, KitMixer* mixer, std::string* error) override
    {
        Close();
        KitQuietSdlLibraries();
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
        if (m_recording) {
            m_virtual = KitHeadlessAudioDevice(launch->options.audioOut);
            KitHeadlessAudioSetTap(&SdlAudioDevice::Queue, this);
            if (m_virtual->Open(format, mixer, error) != 0) {
                Close();
                return 1;
            }
        }
        SDL_PauseAudioDevice(m_device, 0);
        return 0;
    }

    void Close() override
    {
        if (m_virtual) {
            m_virtual->Close();   // mixes up to the clock a last time
            KitHeadlessAudioSetTap(nullptr, nullptr);
            m_virtual = nullptr;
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
        if (m_virtual)
            m_virtual->Lock();
        else if (m_device != 0)
            SDL_LockAudioDevice(m_device);
    }

    void Unlock() override
    {
        if (m_virtual)
            m_virtual->Unlock();
        else if (m_device != 0)
            SDL_UnlockAudioDevice(m_device);
    }

    void Pause(bool paused) override
    {
        if (m_virtual)
            m_virtual->Pause(paused);
        if (m_device != 0)
            SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
    }

private:
    // Recording: the virtual device's tap; queues what it mixed in the
    // device's format.
    static void Queue(void* user, const int16_t* mix, uint32_t frames)
    {
        SdlAudioDevice* self = static_cast<SdlAudioDevice*>(user);
        size_t values = size_t(frames) * size_t(self->m_channels);
        if (self->m_eightBit) {
            self->m_queued.resize(values);
            for (size_t i = 0; i < values; ++i)
                self->m_queued[i] = Uint8((mix[i] >> 8) + 128);
        } else {
            self->m_queued.resize(values * sizeof(int16_t));
            memcpy(self->m_queued.data(), mix, values * sizeof(int16_t));
        }
        SDL_QueueAudio(self->m_device, self->m_queued.data(), Uint32(self->m_queued.size()));
    }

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
    KitAudioDevice* m_virtual = nullptr;   // recording: the virtual device mixing for us (not owned)
    std::vector<Uint8> m_queued;     // recording: the chunk being queued
};

} // namespace

KitAudioDevice* KitCreateSdlAudioDevice()
{
    return new SdlAudioDevice();
}

void KitRecordingAudioPump()
{
    KitHeadlessAudioPump();
}
