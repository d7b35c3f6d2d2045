/*
 * Turns requests for music, effects, voices, clicks and test sounds into a file loaded in one of a
 * fixed set of sample slots and a channel playing that slot. LoadSlot fills a slot and PlaySlot
 * starts it; the music and voice channel numbers are remembered, and later stops and volume
 * changes pass through LiveChannel, which rejects a number whose channel has gone on to another
 * sample. The open flag and the two volumes gate the playing calls, so a silent run makes the same
 * calls and times its dialog lines by a timer. A dialog line begins with PlayVoice or SetPause,
 * after which IsLineFinished is polled until it holds.
 */
#include "game/sound.h"

#include <cstdio>
#include <utility>

#include "game/datafile.h"
#include "kit/clock.h"
#include "kit/file.h"
#include "kit/refusal.h"
#include "kit/text.h"
#include "kit/path.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"
#include "sound/sound.h"

namespace {

// Set by Instance and null again after Destroy, so a call to Instance after Destroy builds a new
// object and opens the output again.
QeSound* g_sound = nullptr;

// The output the game asks for: 44 100 Hz mono, one module player and eight
// sample channels; 16-bit, or 8-bit when the device refuses that.
constexpr int32_t kRate = 44100;
constexpr int32_t kModulePlayers = 1;
constexpr int32_t kSampleChannels = 8;

// Seconds of the kit clock for pauses (whole seconds, no wrap at midnight).
uint32_t NowSeconds()
{
    return uint32_t(KitClockWholeSeconds());
}

// Clamping comes before the volumes are narrowed to uint16_t: -5 gives 0, where the bare
// conversion would give 65531, and 200 gives 64.
int32_t Clamp64(int32_t v)
{
    return v < 0 ? 0 : v > 64 ? 64 : v;
}

} // namespace

QeSound* QeSound::Instance()
{
    if (!g_sound)
        g_sound = QE_NEW(QeSound)();
    return g_sound;
}

void QeSound::Destroy()
{
    QeDelete(g_sound);
    g_sound = nullptr;
}

QeSound::QeSound()
{
    SetPause(0);
    OpenOutput();
}

QeSound::~QeSound()
{
    // The output goes first, so that no channel plays a sample being released.
    CloseOutput();
    for (KitSample& sample : samples)
        SampleFree(&sample);
}

void QeSound::OpenOutput()
{
    // SoundOpen returns 0 on success, and the 8-bit attempt runs only when the 16-bit one has
    // failed.
    open = SoundOpen(kRate, 16, false, kModulePlayers, kSampleChannels) == 0 ||
           SoundOpen(kRate, 8, false, kModulePlayers, kSampleChannels) == 0;
    // Said once a run, however often the options turn the sound back on.
    static bool told = false;
    if (!open && !told) {
        told = true;
        fprintf(stderr, "korvane2: no sound device: playing without sound\n");
    }
}

void QeSound::CloseOutput()
{
    SoundClose();
    open = false;
    // The numbers belong to the output just closed; kept, they could be taken for channels of the
    // next one.
    musicChannel = -1;
    voiceChannel = -1;
}

bool QeSound::LoadSlot(int slot, const wchar_t* path)
{
    std::string reason;
    const int status = SampleLoadFile(&samples[slot], path, &reason);
    if (status == 0)
        return true;
    // Status -1 alone does not prove the file absent, so the disk is asked as well; a file that
    // exists is reported with the loader's own reason.
    const bool missing = status == -1 && !(path && FileExists(path));
    KitRefuseFile(DataFileName(path).c_str(), missing ? "missing" : reason.c_str());
    return false;
}

int32_t QeSound::PlaySlot(int slot)
{
    int32_t channel = SamplePlay(&samples[slot]);
    return channel > 0 ? channel : -1;
}

int32_t QeSound::LiveChannel(int32_t channel, int slot) const
{
    // The test compares the slot's address, not its data, so a channel counts as live as long as
    // it names this slot, whatever the slot was loaded with.
    if (channel <= 0 || ChannelGetSample(channel) != &samples[slot])
        return -1;
    return channel;
}

int32_t QeSound::LiveMusicChannel() const
{
    return LiveChannel(musicChannel, SLOT_MUSIC);
}

int32_t QeSound::LiveVoiceChannel() const
{
    return LiveChannel(voiceChannel, SLOT_VOICE);
}

void QeSound::Reopen()
{
    if (effectsVolume == 0 && musicVolume == 0) {
        CloseOutput();
        return;
    }
    if (!open) {
        OpenOutput();
        if (open && !clickPath.empty())
            LoadSlot(SLOT_CLICK, clickPath.c_str());
    }
    // The test sounds leave the master volume at the volume last tried; the
    // game's own sounds play at full master volume.
    if (open)
        SoundSetMasterVolume(KIT_SOUND_VOLUME_MAX);
}

void QeSound::SetEffectsVolume(int32_t volume)
{
    effectsVolume = uint16_t(Clamp64(volume));
}

void QeSound::SetMusicVolume(int32_t volume)
{
    int32_t v = Clamp64(volume);
    if (v == 0) {
        ChannelStop(LiveMusicChannel());
        musicChannel = -1;
    }
    // musicVolume still holds the previous volume here, which is how turning on from 0 is
    // recognised: going from 0 to 30 reloads and restarts the music, going from 20 to 30 only
    // changes the channel below. Storing v before this test would lose the restart.
    if (musicVolume == 0 && v > 0 && !currentMusic.empty() && LoadMusic(currentMusic.c_str())) {
        SampleSetVolume(&samples[SLOT_MUSIC], v);
        SampleSetLoop(&samples[SLOT_MUSIC], true);
        musicChannel = PlaySlot(SLOT_MUSIC);
    }
    musicVolume = uint16_t(v);
    ChannelSetVolume(LiveMusicChannel(), v);
}

bool QeSound::PlayMusic(const wchar_t* path, bool loop)
{
    // Returns before currentMusic is touched, so turning the volume up again resumes the last
    // music requested while music was on.
    if (!open || musicVolume == 0)
        return true;
    if (!path || !*path) {
        ChannelStop(LiveMusicChannel());
        musicChannel = -1;
        currentMusic.clear();
        return true;
    }
    if (StrEqual(path, currentMusic.c_str(), true)) {
        int32_t channel = LiveMusicChannel();
        if (channel > 0 && ChannelGetLoop(channel))
            return true;   // the same music plays on
        // A one-shot or ended music starts again, looping at the music volume.
        ChannelStop(channel);
        // The slot is empty after ReadFilesAgain, which frees the samples but leaves currentMusic,
        // or after a failed load. Otherwise the data in memory is started again without reading
        // the file.
        if (!samples[SLOT_MUSIC].data && !LoadMusic(currentMusic.c_str())) {
            musicChannel = -1;
            return false;
        }
        musicChannel = PlaySlot(SLOT_MUSIC);
        ChannelSetLoop(musicChannel, true);
        ChannelSetVolume(musicChannel, musicVolume);
        return true;
    }
    // Stored before the load, so after a failure the same path comes back through the branch above
    // and is tried again.
    currentMusic = path;
    // All channels must be silent before LoadMusic, which exchanges or frees the data of the music
    // slot.
    SoundStopAll();
    musicChannel = -1;
    if (!LoadMusic(path))
        return false;
    if (loop)
        SampleSetVolume(&samples[SLOT_MUSIC], musicVolume);
    SampleSetLoop(&samples[SLOT_MUSIC], loop);
    musicChannel = PlaySlot(SLOT_MUSIC);
    return true;
}

bool QeSound::PrepareMusic(const wchar_t* path)
{
    if (!open || musicVolume == 0 || !path || !*path)
        return true;
    // The music slot keeps what it plays; it is not the kept music any more.
    musicIsPrepared = false;
    preparedMusic = path;
    if (LoadSlot(SLOT_MUSIC_PREPARED, path))
        return true;
    // With the path empty, LoadMusic cannot match a music that the prepared slot does not hold.
    preparedMusic.clear();
    return false;
}

// Example with a prepared menu music M and a game music G: loading M swaps it into the music slot
// and frees what was there; loading G then swaps M back and reads G from its file; loading M again
// swaps it in and frees G, with no file read for M. musicIsPrepared records on which side M lies.
bool QeSound::LoadMusic(const wchar_t* path)
{
    const bool prepared = !preparedMusic.empty() && StrEqual(path, preparedMusic.c_str(), true);
    if (musicIsPrepared) {
        if (prepared)
            return true;
        SwapPreparedMusic();
        musicIsPrepared = false;
    }
    if (prepared && samples[SLOT_MUSIC_PREPARED].data) {
        SwapPreparedMusic();
        SampleFree(&samples[SLOT_MUSIC_PREPARED]);   // the music it replaces
        musicIsPrepared = true;
        return true;
    }
    return LoadSlot(SLOT_MUSIC, path);
}

// These members describe the sample data and must travel together, or one music would be played
// with the other's length or format. A member added to KitSample that describes the data has to be
// exchanged here too.
void QeSound::SwapPreparedMusic()
{
    KitSample& music = samples[SLOT_MUSIC];
    KitSample& kept = samples[SLOT_MUSIC_PREPARED];
    std::swap(music.data, kept.data);
    std::swap(music.frames, kept.frames);
    std::swap(music.channels, kept.channels);
    std::swap(music.frequency, kept.frequency);
    std::swap(music.upsample, kept.upsample);
}

bool QeSound::PlayVideoSound(const wchar_t* path)
{
    if (!EffectsOn())
        return false;
    // Comes before the path is checked, so even a null path or a failed load leaves every channel
    // stopped.
    SoundStopAll();
    if (!path || !LoadSlot(SLOT_VIDEO, path))
        return false;
    SampleSetVolume(&samples[SLOT_VIDEO], effectsVolume);
    SampleSetLoop(&samples[SLOT_VIDEO], false);
    return PlaySlot(SLOT_VIDEO) > 0;
}

int32_t QeSound::LoadEffect(const wchar_t* path)
{
    if (!EffectsOn() || !path)
        return 0;
    int slot = nextEffectSlot;
    if (!LoadSlot(slot, path))
        return 0;
    // The rotation advances only after a successful load. Slot 11 returns number 12 and the next
    // load goes to slot 0, replacing effect 1, so a number stays valid only until the rotation
    // comes round to it.
    nextEffectSlot = (slot + 1) % EFFECT_SLOTS;
    return slot + 1;
}

void QeSound::PlayEffect(int32_t n)
{
    if (!EffectsOn() || n < 1 || n > EFFECT_SLOTS)
        return;
    // Set at each start rather than at loading, so a volume changed in between applies.
    SampleSetVolume(&samples[n - 1], effectsVolume);
    PlaySlot(n - 1);
}

void QeSound::PlayVoice(const char* name)
{
    if (!EffectsOn()) {
        // With no voice to follow, the time since this restart is what IsLineFinished measures.
        TimerStart(&silentTimer);
        return;
    }
    skipRequested = false;
    ChannelStop(LiveVoiceChannel());
    // Cleared before the early returns below, so a refused name or a failed load leaves no voice
    // for IsLineFinished to wait on.
    voiceChannel = -1;
    // A voice whose name leads out of the data directory plays as one that is
    // missing: no voice, and the line ends at once.
    const std::string file = std::string(name ? name : "") + ".dat";
    if (!DataNameAccepted("DIALOG", file.c_str()))
        return;
    QeCore* core = QeCore::Instance();
    std::wstring path = core ? core->BasePath() : L"";
    path += L"\\DIALOG\\";
    path += KitWiden(file.c_str());
    if (!LoadSlot(SLOT_VOICE, path.c_str()))
        return;
    SampleSetVolume(&samples[SLOT_VOICE], effectsVolume);
    SampleSetLoop(&samples[SLOT_VOICE], false);
    voiceChannel = PlaySlot(SLOT_VOICE);
}

void QeSound::SetPause(int32_t seconds)
{
    // SetPause(2) at second 100 gives 102. IsLineFinished still waits while the clock reads 102
    // and lets go at 103, so the pause lasts at least two seconds and at most three.
    pauseEnd = NowSeconds() + uint32_t(seconds);
}

bool QeSound::IsLineFinished()
{
    if (!EffectsOn()) {
        TimerUpdate(&silentTimer);
        // Three subtitle lines need 6000 on the timer. Zero lines are over at once, which is how
        // StopVoice and SkipVoice end a silent line.
        return TimerTotal(&silentTimer) >= uint64_t(silentLines) * 2000u;
    }
    // Tested before the pause, so a skip cuts a pause short too.
    if (skipRequested)
        return true;
    if (NowSeconds() <= pauseEnd)
        return false;
    int32_t channel = LiveVoiceChannel();
    // A voice that never started, was stopped, or lost its channel to another sample counts as
    // played out.
    if (channel <= 0)
        return true;
    return ChannelGetPosition(channel) >= ChannelGetLength(channel);
}

void QeSound::StopVoice()
{
    if (EffectsOn()) {
        ChannelStop(LiveVoiceChannel());
        voiceChannel = -1;
    } else {
        silentLines = 0;
    }
}

void QeSound::SkipVoice()
{
    if (EffectsOn())
        ChannelStop(LiveVoiceChannel());
    else
        silentLines = 0;
    skipRequested = true;
    skipHappened = true;
}

void QeSound::ForgetVoice()
{
    // The voice may sound on, but it no longer holds up a line, and StopVoice can no longer reach
    // it.
    voiceChannel = -1;
}

bool QeSound::SetClickSound(const wchar_t* path)
{
    // The path is kept even with effects off, when the result is false, so that Reopen or
    // ReadFilesAgain can load the click later.
    clickPath = path ? path : L"";
    return EffectsOn() && LoadSlot(SLOT_CLICK, clickPath.c_str());
}

void QeSound::PlayClick()
{
    if (!EffectsOn())
        return;
    SampleSetVolume(&samples[SLOT_CLICK], effectsVolume);
    PlaySlot(SLOT_CLICK);
}

bool QeSound::SetTestSound(const wchar_t* path)
{
    return SetKeptSound(SLOT_EFFECTS_TEST, &testSoundPath, path);
}

bool QeSound::SetTestMusic(const wchar_t* path)
{
    return SetKeptSound(SLOT_MUSIC_TEST, &testMusicPath, path);
}

// The comparison with *kept has to come before the new path is stored, since afterwards it would
// match every time. It is exact, so the same path in other letter case is loaded again, and a slot
// left empty by a failed load is retried.
bool QeSound::SetKeptSound(int slot, std::wstring* kept, const wchar_t* path)
{
    const std::wstring wanted = path ? path : L"";
    // The slot holds what the path last loaded, or nothing.
    const bool loaded = samples[slot].data && *kept == wanted;
    *kept = wanted;
    return EffectsOn() && (loaded || LoadSlot(slot, kept->c_str()));
}

void QeSound::PlayEffectsTest()
{
    if (!EffectsOn())
        return;
    SoundStopAll();
    PlaySlot(SLOT_EFFECTS_TEST);
    // The volume is tried on the whole output, not on the slot, and stays there until Reopen puts
    // the master volume back.
    SoundSetMasterVolume(effectsVolume);
}

void QeSound::PlayMusicTest()
{
    if (!EffectsOn())
        return;
    SoundStopAll();
    PlaySlot(SLOT_MUSIC_TEST);
    SoundSetMasterVolume(musicVolume);
}

void QeSound::StopAll()
{
    SoundStopAll();
}

void QeSound::ReadFilesAgain()
{
    // Freeing a slot stops the channels that play it.
    for (KitSample& sample : samples)
        SampleFree(&sample);
    // The kept menu music went with the slots; the caller prepares it again.
    preparedMusic.clear();
    musicIsPrepared = false;
    // With effects off the paths remain: Reopen reads the click when it opens the output, and the
    // next SetTestSound or SetTestMusic finds its slot empty and loads it.
    if (!EffectsOn())
        return;
    if (!clickPath.empty())
        LoadSlot(SLOT_CLICK, clickPath.c_str());
    if (!testSoundPath.empty())
        LoadSlot(SLOT_EFFECTS_TEST, testSoundPath.c_str());
    if (!testMusicPath.empty())
        LoadSlot(SLOT_MUSIC_TEST, testMusicPath.c_str());
}

void QeSound::Suspend()
{
    SoundSuspend();
}

void QeSound::Resume()
{
    SoundResume();
}

int32_t QeSound::GetMusicRate() const
{
    return SampleGetRate(&samples[SLOT_MUSIC]);
}

void QeSound::SetMusicRate(int32_t rate)
{
    SampleSetRate(&samples[SLOT_MUSIC], rate);
}
