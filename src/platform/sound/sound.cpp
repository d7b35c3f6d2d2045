// The sound kit's output: the open device, the mixer it plays, and the calls on
// the output and its channels. Every call that touches the mixer holds the
// device lock for as long as it does.
#include "sound/sound.h"

#include <string>

#include "kit/app.h"
#include "sound/device.h"
#include "sound/mixer.h"
#include "sound/sample.h"

namespace {

// The mixer lives here, outside the device, so the master volume outlasts a close. The device
// pointer is set once Open has succeeded, so non-null means open.
struct SoundState {
    KitAudioDevice* device = nullptr;   // null when closed
    bool ownsDevice = false;            // the SDL device is the kit's to delete
    bool suspended = false;
    KitMixer mixer;
};

SoundState g_sound;

int32_t ClampVolume(int32_t volume)
{
    return volume < 0 ? 0 : volume > KIT_SOUND_VOLUME_MAX ? KIT_SOUND_VOLUME_MAX : volume;
}

// Holds the device lock for a scope; does nothing when the output is closed.
class DeviceLock {
public:
    // Keeps its own copy of the pointer, so the destructor unlocks the same device that was
    // locked.
    DeviceLock() : device(g_sound.device)
    {
        if (device)
            device->Lock();
    }
    ~DeviceLock()
    {
        if (device)
            device->Unlock();
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
    bool Open() const { return device != nullptr; }

private:
    KitAudioDevice* device;
};

// The busy channel with that number, or null.
KitChannel* BusyChannel(int32_t channel)
{
    // The caller holds the lock, since rendering may free the channel at its end. A channel number
    // is reused once free, so an old number may reach a newer sound.
    if (!g_sound.device || channel < 1 || channel > g_sound.mixer.sampleChannels)
        return nullptr;
    KitChannel* c = &g_sound.mixer.channels[channel];
    return c->sample ? c : nullptr;
}

void StopEveryChannel()
{
    for (KitChannel& channel : g_sound.mixer.channels)
        channel.sample = nullptr;
}

} // namespace

int SoundOpen(int32_t rate, int32_t bits, bool stereo, int32_t modulePlayers, int32_t sampleChannels)
{
    if (rate < 8000 || rate > 96000 || (bits != 8 && bits != 16) || modulePlayers < 0 || modulePlayers > 1 ||
        sampleChannels < 1 || sampleChannels > KIT_SOUND_MAX_CHANNELS)
        return 4;
    // The arguments are checked first, so status 4 leaves an open output playing; status 1 comes
    // after this close and leaves the output closed.
    SoundClose();

    const KitLaunchConfig* launch = KitGetLaunchConfig();
    bool headless = launch && launch->options.headless;
    KitAudioDevice* device = headless ? KitHeadlessAudioDevice(launch->options.audioOut) : KitCreateSdlAudioDevice();
    if (!device)
        return 1;

    // A fresh KitMixer would reset the master volume to 64, so it is carried across. The mixer is
    // filled in before Open because the device may render from it as soon as it starts.
    int32_t master = g_sound.mixer.master;
    g_sound.mixer = KitMixer();
    g_sound.mixer.master = master;
    g_sound.mixer.rate = uint32_t(rate);
    g_sound.mixer.outChannels = stereo ? 2 : 1;
    g_sound.mixer.sampleChannels = sampleChannels;

    KitAudioFormat format;
    format.rate = rate;
    format.bits = bits;
    format.channels = stereo ? 2 : 1;
    std::string error;
    if (device->Open(format, &g_sound.mixer, &error) != 0) {
        // The headless device is one per process and must survive a failed open.
        if (!headless)
            delete device;
        return 1;
    }
    g_sound.device = device;
    g_sound.ownsDevice = !headless;
    g_sound.suspended = false;
    return 0;
}

void SoundClose()
{
    KitAudioDevice* device = g_sound.device;
    if (!device)
        return;
    {
        // The inner scope releases the lock before Close; held any longer, it would be unlocked on
        // a closed or deleted device.
        DeviceLock lock;
        StopEveryChannel();
    }
    device->Close();
    if (g_sound.ownsDevice)
        delete device;
    g_sound.device = nullptr;
    g_sound.ownsDevice = false;
    g_sound.suspended = false;
}

bool SoundIsOpen()
{
    return g_sound.device != nullptr;
}

// Suspends do not nest: a second one does nothing, and a single SoundResume ends them. Channels
// keep their positions meanwhile, and a sample started now waits for the resume.
void SoundSuspend()
{
    DeviceLock lock;
    if (!lock.Open() || g_sound.suspended)
        return;
    g_sound.suspended = true;
    g_sound.device->Pause(true);
}

void SoundResume()
{
    DeviceLock lock;
    if (!lock.Open() || !g_sound.suspended)
        return;
    g_sound.suspended = false;
    g_sound.device->Pause(false);
}

bool SoundIsSuspended()
{
    return g_sound.device && g_sound.suspended;
}

void SoundStopAll()
{
    DeviceLock lock;
    StopEveryChannel();
}

// Also works while closed: the value is stored and SoundOpen carries it over. Playing channels
// follow it from the next chunk, as the gain is worked out per chunk.
void SoundSetMasterVolume(int32_t volume)
{
    DeviceLock lock;
    g_sound.mixer.master = ClampVolume(volume);
}

int32_t SoundGetMasterVolume()
{
    return g_sound.mixer.master;
}

// Tests the device because the mixer still holds the last output's format after a close. A sample
// loaded at 44100 Hz and then played on a 22050 Hz output gets a step of 2.0 in the mixer.
void SoundMixFormat(uint32_t* rate, uint16_t* channels)
{
    *rate = g_sound.device ? g_sound.mixer.rate : 44100;
    *channels = g_sound.device ? g_sound.mixer.outChannels : 1;
}

void SoundDetachSample(const KitSample* sample)
{
    DeviceLock lock;
    // Goes on after a match, since one sample may play on several channels. After a close the
    // channels are already free, so running without a lock finds nothing to stop.
    for (KitChannel& channel : g_sound.mixer.channels) {
        if (channel.sample == sample)
            channel.sample = nullptr;
    }
}

int32_t SamplePlay(KitSample* sample)
{
    DeviceLock lock;
    // MixerStart does not check its sample, and the mixing loops need at least one frame, so empty
    // samples are turned away here.
    if (!lock.Open() || !sample || !sample->data || sample->frames == 0)
        return -1;
    for (int32_t n = 1; n <= g_sound.mixer.sampleChannels; ++n) {
        if (!g_sound.mixer.channels[n].sample) {
            MixerStart(&g_sound.mixer, n, sample);
            return n;
        }
    }
    return -1;
}

void ChannelStop(int32_t channel)
{
    DeviceLock lock;
    if (KitChannel* c = BusyChannel(channel))
        c->sample = nullptr;
}

// Changes this play alone; the sample's own volume, used by later plays, stays.
void ChannelSetVolume(int32_t channel, int32_t volume)
{
    DeviceLock lock;
    if (KitChannel* c = BusyChannel(channel))
        c->volume = ClampVolume(volume);
}

int32_t ChannelGetVolume(int32_t channel)
{
    DeviceLock lock;
    KitChannel* c = BusyChannel(channel);
    return c ? c->volume : 0;
}

// Clearing the flag lets the current pass run to its end, after which the mixer frees the channel.
void ChannelSetLoop(int32_t channel, bool loop)
{
    DeviceLock lock;
    if (KitChannel* c = BusyChannel(channel))
        c->loop = loop;
}

bool ChannelGetLoop(int32_t channel)
{
    DeviceLock lock;
    KitChannel* c = BusyChannel(channel);
    return c && c->loop;
}

// Whole frames of the sample's data: a position of 98304 is 1.5 frames and reports 1. A free
// channel also gives 0, so ChannelGetSample is what tells it from one that has just started.
uint32_t ChannelGetPosition(int32_t channel)
{
    DeviceLock lock;
    KitChannel* c = BusyChannel(channel);
    return c ? uint32_t(c->position >> 16) : 0;
}

uint32_t ChannelGetLength(int32_t channel)
{
    DeviceLock lock;
    KitChannel* c = BusyChannel(channel);
    return c ? c->frames : 0;
}

const KitSample* ChannelGetSample(int32_t channel)
{
    DeviceLock lock;
    KitChannel* c = BusyChannel(channel);
    return c ? c->sample : nullptr;
}
