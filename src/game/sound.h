#pragma once
// QeSound: the game's single sound object, on the sound kit.
//
// It owns the audio output and 18 sample slots and plays one music (looping or
// once), short effects, the dialog voice with its timing, the interface click,
// a video's sound track and the options screen's two test sounds. Every file is
// a WAV file (voices carry the extension ".dat"); paths are game paths that
// already start with QeCore's BasePath, except PlayVoice's name.
//
// Playing operations do nothing while the output is closed (no device, or both
// volumes 0 after Reopen); the game then runs silent and dialog lines are timed
// by silentTimer, two seconds per subtitle line.
//
// A channel number kept here (musicChannel, voiceChannel) counts as none once
// its channel no longer plays this object's slot: the kit hands an ended
// channel to the next sample, and volume changes, stops and the line timing
// must not act on that.
//
// Created on first use through the tracked allocator under the name "QeSound";
// destroyed by Destroy at the application's exit. Everything runs on the kit's
// loop thread.
#include <cstdint>
#include <string>

#include "kit/timer.h"
#include "sound/sample.h"

class QeSound {
public:
    // Slots of `samples`.
    enum : int {
        SLOT_EFFECTS = 0,          // 0..11, used in rotation by LoadEffect
        EFFECT_SLOTS = 12,
        SLOT_MUSIC = 12,
        SLOT_CLICK = 13,
        SLOT_EFFECTS_TEST = 14,
        SLOT_MUSIC_TEST = 15,
        SLOT_VIDEO = 16,
        SLOT_VOICE = 17,
        SLOT_MUSIC_PREPARED = 18,  // the music PrepareMusic keeps aside
        SLOT_COUNT = 19,
    };

    // The object, created (and the output opened) on the first call; null only
    // when memory runs out.
    static QeSound* Instance();
    // Closes the output, releases the samples and frees the object.
    static void Destroy();

    // Both volumes 0: closes the output. Otherwise opens it when it is closed
    // and reloads the click from clickPath into its slot. An output left open
    // gets the master volume 64 back (the test sounds change it).
    void Reopen();

    // Clamped to 0..64. Both work whether or not the output is open.
    void SetEffectsVolume(int32_t volume);
    // 0 or less stops the music. Turning music on from 0 reloads currentMusic
    // and plays it looping at the new volume.
    void SetMusicVolume(int32_t volume);

    // Music off: does nothing and succeeds. Empty path: stops the music. The path
    // of the current music (in any letter case): a one-shot or ended music starts
    // again looping, a looping one plays on. Another path stops every channel and
    // plays the file (looping at musicVolume when loop is set, once otherwise);
    // false when it cannot be loaded, and then nothing plays.
    bool PlayMusic(const wchar_t* path, bool loop);
    // Loads a music ahead of PlayMusic and keeps it for the whole run, so that
    // playing it (the main menu's, every time the menu opens) loads nothing: the
    // music slot takes it from SLOT_MUSIC_PREPARED and gives it back when another
    // music replaces it. One music is kept; each call reads its file (again, when
    // the data was reloaded), and the music that plays keeps the data it has
    // until another replaces it. Music off: does nothing and succeeds (turning
    // music on loads the current music from its file). Whether it was read.
    bool PrepareMusic(const wchar_t* path);
    // A video's sound track: stops every channel and plays the file once at
    // effectsVolume. False when effects are off or the file cannot be loaded.
    bool PlayVideoSound(const wchar_t* path);

    // Loads an effect into the next slot of the rotation; returns its number
    // 1..12, or 0 when effects are off or the file cannot be loaded.
    int32_t LoadEffect(const wchar_t* path);
    // Plays effect n (1..12) at effectsVolume.
    void PlayEffect(int32_t n);

    // Starts the voice "<BasePath>\DIALOG\<name>.dat" at effectsVolume (stopping
    // the previous one); with effects off, restarts silentTimer instead.
    void PlayVoice(const char* name);
    // The current dialog line is a pause until `seconds` whole seconds of the
    // kit clock have passed after the current one.
    void SetPause(int32_t seconds);
    // No pause is timed any more: the one the construction starts (the rest of
    // the second the program started in) is over too.
    void EndPause() { pauseEnd = 0; }
    // Once per frame from the dialog drawers: whether the current line is over
    // (skipped, its pause passed and its voice played to the end; or, with
    // effects off, silentLines x 2 s of silentTimer).
    bool IsLineFinished();
    // Stops the voice and forgets its channel (effects off: ends the silent line).
    void StopVoice();
    // The player cut the line short: stops the voice (effects off: ends the
    // silent line) and sets skipRequested and skipHappened.
    void SkipVoice();
    // Forgets the voice channel without stopping it (every scene's constructor).
    void ForgetVoice();

    // Stores the path and, when effects are on, loads it; whether it loaded.
    bool SetClickSound(const wchar_t* path);
    void PlayClick();
    // The same for the test sounds, which every start-up sets: a test sound
    // already loaded from the same path is kept as it is.
    bool SetTestSound(const wchar_t* path);
    bool SetTestMusic(const wchar_t* path);
    // Need effects on: stop every channel, start the test sound (or music) from
    // its beginning, and set the master volume to effectsVolume (or musicVolume).
    void PlayEffectsTest();
    void PlayMusicTest();

    void StopAll();
    // The data is read again (a reload): every channel stops and every slot is
    // emptied, the click and the test sounds are read again from their paths
    // (when effects are on), and the current music is read again from its file
    // when it is next asked for (and then starts from its beginning, as after a
    // load). The effects, voices and video sound are read as they are asked
    // for anyway.
    void ReadFilesAgain();
    // The application loses or regains the foreground.
    void Suspend();
    void Resume();

    // The music slot's playback rate (the dialog drawers read and set it while
    // subtitles show; a playing channel keeps the rate it started with).
    int32_t GetMusicRate() const;
    void SetMusicRate(int32_t rate);

    // The live channel of the music or the voice, or -1.
    int32_t LiveMusicChannel() const;
    int32_t LiveVoiceChannel() const;

    bool open = false;
    uint16_t effectsVolume = 64;
    uint16_t musicVolume = 64;
    KitSample samples[SLOT_COUNT];
    int32_t nextEffectSlot = 0;
    int32_t musicChannel = -1;
    int32_t voiceChannel = -1;
    std::wstring currentMusic;
    std::wstring preparedMusic;    // the path PrepareMusic keeps, or empty
    bool musicIsPrepared = false;  // SLOT_MUSIC holds the prepared music's data
    std::wstring clickPath;
    std::wstring testSoundPath;
    std::wstring testMusicPath;
    uint32_t pauseEnd = 0;         // kit clock second (see SetPause) the pause lasts through
    bool skipRequested = false;
    bool skipHappened = false;     // the application reads and clears it
    uint16_t silentLines = 0;      // subtitle lines of the current line, set by the dialog drawers
    KitTimer silentTimer;
    int32_t savedMusicRate = 128;

    QeSound(const QeSound&) = delete;
    QeSound& operator=(const QeSound&) = delete;

private:
    template <class T>
    friend void QeDelete(T* object);
    QeSound();
    ~QeSound();

    // Effects are on: the output is open and effectsVolume is above 0.
    bool EffectsOn() const { return open && effectsVolume > 0; }
    // Tries 16-bit, then 8-bit output.
    void OpenOutput();
    void CloseOutput();
    // Loads a file into a slot; false (slot empty) when it cannot be loaded.
    bool LoadSlot(int slot, const wchar_t* path);
    // Puts the music of path into SLOT_MUSIC, from SLOT_MUSIC_PREPARED when that
    // is the prepared music (releasing the music it replaces), else from the
    // file; a prepared music SLOT_MUSIC held goes back first. No channel may
    // play either slot. Whether it loaded.
    bool LoadMusic(const wchar_t* path);
    // Exchanges the data of the music slot and the prepared slot, keeping each
    // slot's volume, loop and rate.
    void SwapPreparedMusic();
    // Stores path in *kept and, when effects are on, loads it into slot unless
    // the slot holds it already; whether the slot holds it.
    bool SetKeptSound(int slot, std::wstring* kept, const wchar_t* path);
    // Plays a slot; the channel, or -1 when it did not start.
    int32_t PlaySlot(int slot);
    // The channel when it still plays the slot, else -1.
    int32_t LiveChannel(int32_t channel, int slot) const;
};
