// QeSound's volumes, effects, music across scenes, the video sound, the test
// sounds and Reopen, on the real kit's headless device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/sound.h"
#include "sound_fixture.h"

namespace {

// Both setters limit the value to 0..64 before storing it. The fields are unsigned 16-bit, so -5
// kept as it is would read back as 65531 instead of 0; at the other end 100 becomes 64, the full
// volume.
TEST_F(QeSoundTest, VolumesAreClamped)
{
    struct Case {
        int32_t set;
        uint16_t stored;
    } cases[] = {{-5, 0}, {0, 0}, {30, 30}, {64, 64}, {100, 64}};
    for (const Case& c : cases) {
        sound->SetEffectsVolume(c.set);
        EXPECT_EQ(sound->effectsVolume, c.stored) << c.set;
        sound->SetMusicVolume(c.set);
        EXPECT_EQ(sound->musicVolume, c.stored) << c.set;
    }
}

TEST_F(QeSoundTest, EffectsRotateThroughTwelveSlots)
{
    // LoadEffect returns the slot index plus one, which keeps 0 free to mean that nothing was
    // loaded. The twelve loads fill samples[0] to samples[11] and return 1 to 12.
    for (int32_t i = 1; i <= 12; ++i)
        EXPECT_EQ(sound->LoadEffect(Path("\\MUSIC\\001.wav").c_str()), i);
    EXPECT_EQ(sound->samples[0].frames, 441u);
    // The thirteenth reuses slot 0.
    EXPECT_EQ(sound->LoadEffect(Path("\\MUSIC\\002.wav").c_str()), 1);
    // The frame count tells which file a slot holds: 441 is 001.wav, 88200 is 002.wav. The
    // returned number 1 now stands for the newer sound, so a number kept from twelve loads ago
    // plays something else.
    EXPECT_EQ(sound->samples[0].frames, 88200u);
    // This is the zero-based slot the next load fills. After thirteen loads it has gone through
    // 0..11, back to 0, and on to 1.
    EXPECT_EQ(sound->nextEffectSlot, 1);

    // A file that does not load takes no slot.
    EXPECT_EQ(sound->LoadEffect(Path("\\MUSIC\\missing.wav").c_str()), 0);
    EXPECT_EQ(sound->nextEffectSlot, 1);
    // The file exists this time. With the effects volume at 0 LoadEffect still returns 0, the same
    // answer as for a missing file.
    sound->SetEffectsVolume(0);
    EXPECT_EQ(sound->LoadEffect(Path("\\MUSIC\\001.wav").c_str()), 0);

    sound->SetEffectsVolume(40);
    sound->PlayEffect(1);
    EXPECT_EQ(ChannelGetSample(1), &sound->samples[0]);
    EXPECT_EQ(ChannelGetVolume(1), 40);
    // Numbers outside 1..12 are ignored. 0 matters most, since it is what a failed LoadEffect
    // returns and callers hand that result straight to PlayEffect, as the tests below do.
    for (int32_t n : {0, 13, -1})
        sound->PlayEffect(n);
    EXPECT_EQ(BusyChannels(), 1);
}

TEST_F(QeSoundTest, TheSameMusicInAnotherLetterCasePlaysOn)
{
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true));
    int32_t channel = sound->musicChannel;
    ASSERT_GT(channel, 0);
    EXPECT_TRUE(ChannelGetLoop(channel));
    EXPECT_EQ(ChannelGetVolume(channel), 64);
    AdvanceMs(100);
    // The path is compared without regard to letter case, so this counts as the music already
    // playing and nothing restarts. The position shows it: 100 ms at 44100 Hz is 4410 frames,
    // while a fresh start would stand at 0.
    EXPECT_TRUE(sound->PlayMusic(Path("\\music\\THEME.WAV").c_str(), true));
    EXPECT_EQ(sound->musicChannel, channel);
    EXPECT_EQ(ChannelGetPosition(channel), 4410u);
}

TEST_F(QeSoundTest, AnotherMusicStopsEveryChannel)
{
    sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true);
    sound->PlayEffect(sound->LoadEffect(Path("\\MUSIC\\002.wav").c_str()));
    sound->PlayVoice("line");
    // Music, effect and voice each hold a channel. The clock has not moved, and 002.wav (2 s) and
    // the voice line (1.5 s) would outlast a short wait anyway, so the drop to one channel below
    // comes from PlayMusic and not from sounds ending.
    EXPECT_EQ(BusyChannels(), 3);
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Other.wav").c_str(), true));
    EXPECT_EQ(BusyChannels(), 1);
    EXPECT_EQ(ChannelGetSample(sound->musicChannel), &sound->samples[QeSound::SLOT_MUSIC]);
    // Each test file holds one constant value, so a single sample is enough to tell which file was
    // loaded: 2000 is Other.wav, 1000 would be Theme.wav.
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].data[0], 2000);
}

TEST_F(QeSoundTest, MissingMusicFailsAndLeavesSilence)
{
    sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true);
    sound->PlayEffect(sound->LoadEffect(Path("\\MUSIC\\002.wav").c_str()));
    // The failed load does not bring the old music back: Theme and the running effect are both
    // stopped, and no live music channel remains.
    EXPECT_FALSE(sound->PlayMusic(Path("\\MUSIC\\Gone.wav").c_str(), true));
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_EQ(sound->LiveMusicChannel(), -1);
}

TEST_F(QeSoundTest, AnEmptyPathStopsTheMusicAndMusicOffPlaysNothing)
{
    sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true);
    // An empty path is a valid request for silence, so it returns true, unlike a missing file. It
    // also clears currentMusic, leaving no music to be taken for the one already playing.
    EXPECT_TRUE(sound->PlayMusic(L"", true));
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_EQ(sound->musicChannel, -1);
    EXPECT_TRUE(sound->currentMusic.empty());

    sound->SetMusicVolume(0);
    // Music switched off is not an error either: the call returns true, but the path is not
    // recorded in currentMusic.
    EXPECT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true));
    EXPECT_EQ(BusyChannels(), 0);
    EXPECT_TRUE(sound->currentMusic.empty());
}

TEST_F(QeSoundTest, MusicVolumeFromZeroRestartsTheMusicLooping)
{
    sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), false);
    // Volume 0 stops the music but does not forget it, so the next non-zero volume can start it
    // again. The restart loops, although this music was first asked for as a one-shot.
    sound->SetMusicVolume(0);
    EXPECT_EQ(BusyChannels(), 0);
    sound->SetMusicVolume(20);
    int32_t channel = sound->LiveMusicChannel();
    ASSERT_GT(channel, 0);
    EXPECT_TRUE(ChannelGetLoop(channel));
    EXPECT_EQ(ChannelGetVolume(channel), 20);
    // Going from one non-zero volume to another only adjusts the live channel, which stays the
    // same one.
    sound->SetMusicVolume(33);
    EXPECT_EQ(ChannelGetVolume(channel), 33);
}

TEST_F(QeSoundTest, OneShotOrEndedMusicAskedForAgainLoops)
{
    // A one-shot music plays at the sample's own volume and ends.
    sound->SetMusicVolume(30);
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Jingle.wav").c_str(), false));
    int32_t first = sound->musicChannel;
    EXPECT_FALSE(ChannelGetLoop(first));
    EXPECT_EQ(ChannelGetVolume(first), 64);
    AdvanceMs(50);
    // Jingle lasts 100 ms, so at 50 ms it is still sounding. A one-shot does not count as music
    // that plays on: asking again starts it from 0 on a single channel, now looping and at the
    // music volume 30 instead of 64, even though loop is false here.
    EXPECT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Jingle.wav").c_str(), false));
    EXPECT_TRUE(ChannelGetLoop(sound->musicChannel));
    EXPECT_EQ(ChannelGetVolume(sound->musicChannel), 30);
    EXPECT_EQ(ChannelGetPosition(sound->musicChannel), 0u);
    EXPECT_EQ(BusyChannels(), 1);

    // Ended: its channel went to an effect, which the music leaves alone.
    sound->StopAll();
    sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), false);
    int32_t channel = sound->musicChannel;
    // Theme is exactly one second long, so this ends it and frees its channel. The number kept in
    // channel now belongs to nobody until the effect takes it.
    AdvanceMs(1000);
    EXPECT_EQ(ChannelGetSample(channel), nullptr);
    sound->SetEffectsVolume(50);
    sound->PlayEffect(sound->LoadEffect(Path("\\MUSIC\\002.wav").c_str()));
    ASSERT_EQ(ChannelGetSample(channel), &sound->samples[0]);
    // A remembered channel number is no proof of ownership. The effect holds that channel now, so
    // a music volume change must leave its 50 alone; the music has to check that the channel still
    // plays its own sample.
    sound->SetMusicVolume(10);
    EXPECT_EQ(ChannelGetVolume(channel), 50);
    // Restarting the ended music takes a different channel and leaves the effect playing, whereas
    // switching to another music stops every channel.
    EXPECT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true));
    EXPECT_NE(sound->musicChannel, channel);
    EXPECT_TRUE(ChannelGetLoop(sound->musicChannel));
    EXPECT_EQ(ChannelGetVolume(sound->musicChannel), 10);
    EXPECT_EQ(ChannelGetSample(channel), &sound->samples[0]);
    // Switching the music off stops only the music's own channel, so the effect is the one sound
    // left.
    sound->SetMusicVolume(0);
    EXPECT_EQ(ChannelGetSample(channel), &sound->samples[0]);
    EXPECT_EQ(BusyChannels(), 1);
}

TEST_F(QeSoundTest, APreparedMusicPlaysWithoutAReadEveryTimeItIsAskedFor)
{
    ASSERT_TRUE(sound->PrepareMusic(Path("\\MUSIC\\Theme.wav").c_str()));
    // The files change once prepared or played: what plays shows what was read.
    dir.Write("MUSIC/Theme.wav", wav::Constant16(1111, 441));
    // On disk Theme.wav is now 441 frames of 1111, so 1000 and 44100 prove that the copy in memory
    // was played. The steps put other music between the requests for Theme, showing that the
    // prepared copy survives being played and replaced.
    struct Step {
        const char* music;
        bool loop;
        int16_t value;
        uint32_t frames;
    } steps[] = {
        {"\\MUSIC\\Theme.wav", true, 1000, 44100},    // the prepared music
        {"\\MUSIC\\Other.wav", true, 2000, 44100},    // another one is read
        {"\\music\\THEME.WAV", true, 1000, 44100},    // the prepared one again, in any letter case
        {"\\MUSIC\\Jingle.wav", false, 3000, 4410},
        {"\\MUSIC\\Theme.wav", false, 1000, 44100},   // and once
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.music);
        ASSERT_TRUE(sound->PlayMusic(Path(step.music).c_str(), step.loop));
        const KitSample& music = sound->samples[QeSound::SLOT_MUSIC];
        ASSERT_NE(music.data, nullptr);
        EXPECT_EQ(music.data[0], step.value);
        EXPECT_EQ(music.frames, step.frames);
        EXPECT_EQ(BusyChannels(), 1);
        EXPECT_EQ(ChannelGetSample(sound->musicChannel), &music);
        EXPECT_EQ(ChannelGetLoop(sound->musicChannel), step.loop);
    }
    // Another music prepared in its place: the one playing plays on, the new
    // one is kept, and the old one is read again when next asked for.
    ASSERT_TRUE(sound->PrepareMusic(Path("\\MUSIC\\Other.wav").c_str()));
    EXPECT_EQ(BusyChannels(), 1);
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].data[0], 1000);
    // The same check for the newly prepared music: playing it gives 2000, the value read by
    // PrepareMusic, and not the 2222 now on disk. Theme has lost its prepared copy by then and
    // comes from the file as 1111.
    dir.Write("MUSIC/Other.wav", wav::Constant16(2222, 441));
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Other.wav").c_str(), true));
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].data[0], 2000);
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true));
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].data[0], 1111);
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].frames, 441u);
}

TEST_F(QeSoundTest, PreparingAgainReadsTheFileAgainAndMusicOffPreparesNothing)
{
    // The data reloaded while the prepared music plays: it plays on as it was
    // read, and the next time it is asked for it is what the file now holds.
    ASSERT_TRUE(sound->PrepareMusic(Path("\\MUSIC\\Theme.wav").c_str()));
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true));
    const int32_t channel = sound->musicChannel;
    dir.Write("MUSIC/Theme.wav", wav::Constant16(1111, 441));
    // PrepareMusic reads the file even when the path is already prepared. The new data must not
    // touch the music slot while its channel is playing, so that slot still holds 1000.
    ASSERT_TRUE(sound->PrepareMusic(Path("\\MUSIC\\Theme.wav").c_str()));
    EXPECT_EQ(sound->LiveMusicChannel(), channel);
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].data[0], 1000);
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Other.wav").c_str(), true));
    // Three versions tell the sources apart: 1000 was read first, 1111 by the second preparation,
    // and 1222 is only on disk. Getting 1111 shows that the second preparation replaced the first
    // and was used.
    dir.Write("MUSIC/Theme.wav", wav::Constant16(1222, 441));
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true));
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].data[0], 1111);

    // A failed preparation also drops the earlier one, leaving no prepared path. With music off
    // the call returns true yet loads no data, so true does not promise a filled slot.
    EXPECT_FALSE(sound->PrepareMusic(Path("\\MUSIC\\Gone.wav").c_str()));
    EXPECT_TRUE(sound->preparedMusic.empty());
    sound->SetMusicVolume(0);
    EXPECT_TRUE(sound->PrepareMusic(Path("\\MUSIC\\Other.wav").c_str()));
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC_PREPARED].data, nullptr);
}

TEST_F(QeSoundTest, TheVideoSoundStopsEverythingAndPlaysOnce)
{
    sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true);
    sound->SetEffectsVolume(25);
    // The video sound follows the effects volume, not the music volume. With effects off it
    // returns false even for a file that exists, as the last line checks.
    ASSERT_TRUE(sound->PlayVideoSound(Path("\\MUSIC\\Jingle.wav").c_str()));
    EXPECT_EQ(BusyChannels(), 1);
    EXPECT_EQ(ChannelGetSample(1), &sound->samples[QeSound::SLOT_VIDEO]);
    EXPECT_EQ(ChannelGetVolume(1), 25);
    EXPECT_FALSE(ChannelGetLoop(1));
    EXPECT_EQ(sound->LiveMusicChannel(), -1);
    EXPECT_FALSE(sound->PlayVideoSound(Path("\\MUSIC\\Gone.wav").c_str()));
    sound->SetEffectsVolume(0);
    EXPECT_FALSE(sound->PlayVideoSound(Path("\\MUSIC\\Jingle.wav").c_str()));
}

TEST_F(QeSoundTest, ATestSoundSetAgainFromItsPathIsKeptWithoutAReload)
{
    const std::wstring test = Path("\\MUSIC\\TestSound.wav");
    ASSERT_TRUE(sound->SetTestSound(test.c_str()));
    EXPECT_EQ(sound->samples[QeSound::SLOT_EFFECTS_TEST].frames, 44100u);
    // Every start-up sets it again: the file is not read again...
    dir.Write("MUSIC/TestSound.wav", wav::Constant16(700, 441));
    // The path alone decides whether to reload. The file now has 441 frames, but the slot keeps
    // the 44100 read earlier.
    EXPECT_TRUE(sound->SetTestSound(test.c_str()));
    EXPECT_EQ(sound->samples[QeSound::SLOT_EFFECTS_TEST].frames, 44100u);
    // ... unless another sound took its place, or its load failed.
    EXPECT_TRUE(sound->SetTestSound(Path("\\MUSIC\\Jingle.wav").c_str()));
    EXPECT_TRUE(sound->SetTestSound(test.c_str()));
    EXPECT_EQ(sound->samples[QeSound::SLOT_EFFECTS_TEST].frames, 441u);
    // A failed load must not leave its path remembered, or the second call would take the sound as
    // already set and never read the file that has since appeared.
    EXPECT_FALSE(sound->SetTestMusic(Path("\\MUSIC\\Later.wav").c_str()));
    dir.Write("MUSIC/Later.wav", wav::Constant16(800, 4410));
    EXPECT_TRUE(sound->SetTestMusic(Path("\\MUSIC\\Later.wav").c_str()));
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC_TEST].frames, 4410u);
    // With effects off nothing is loaded or kept.
    sound->SetEffectsVolume(0);
    EXPECT_FALSE(sound->SetTestSound(test.c_str()));
}

TEST_F(QeSoundTest, ReadingTheFilesAgainTakesTheirNewSoundsAndRestartsTheMusic)
{
    ASSERT_TRUE(sound->SetClickSound(Path("\\MUSIC\\click.wav").c_str()));
    ASSERT_TRUE(sound->SetTestSound(Path("\\MUSIC\\TestSound.wav").c_str()));
    ASSERT_TRUE(sound->SetTestMusic(Path("\\MUSIC\\TestMusic.wav").c_str()));
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true));
    sound->PlayVoice("line");
    AdvanceMs(100);
    dir.Write("MUSIC/click.wav", wav::Constant16(-600, 100));
    dir.Write("MUSIC/TestSound.wav", wav::Constant16(-700, 441));
    dir.Write("MUSIC/TestMusic.wav", wav::Constant16(-800, 441));
    dir.Write("MUSIC/Theme.wav", wav::Constant16(-1000, 4410));

    // The click and both test sounds are reloaded at once from their remembered paths; the
    // negative values mark the new files. Every channel has to stop first, because channels point
    // at the samples being replaced.
    sound->ReadFilesAgain();
    EXPECT_EQ(BusyChannels(), 0) << "nothing plays what was freed";
    EXPECT_EQ(sound->LiveVoiceChannel(), -1);
    EXPECT_EQ(sound->samples[QeSound::SLOT_CLICK].data[0], -600);
    EXPECT_EQ(sound->samples[QeSound::SLOT_EFFECTS_TEST].data[0], -700);
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC_TEST].data[0], -800);
    // The music asked for again is read anew and starts from its beginning.
    ASSERT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true));
    const int32_t music = sound->LiveMusicChannel();
    ASSERT_GT(music, 0);
    EXPECT_EQ(ChannelGetPosition(music), 0u);
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].data[0], -1000);
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].frames, 4410u);
}

TEST_F(QeSoundTest, TestSoundsRestartAndSetTheMasterVolume)
{
    ASSERT_TRUE(sound->SetTestSound(Path("\\MUSIC\\TestSound.wav").c_str()));
    ASSERT_TRUE(sound->SetTestMusic(Path("\\MUSIC\\TestMusic.wav").c_str()));
    sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true);
    sound->SetEffectsVolume(40);
    // The test sound silences everything else and applies its volume through the master volume,
    // which affects all channels. That is why Reopen has to put it back to 64 afterwards.
    sound->PlayEffectsTest();
    EXPECT_EQ(BusyChannels(), 1);
    EXPECT_EQ(ChannelGetSample(1), &sound->samples[QeSound::SLOT_EFFECTS_TEST]);
    EXPECT_EQ(SoundGetMasterVolume(), 40);
    AdvanceMs(200);
    sound->SetEffectsVolume(44);
    // A second press while the sound is still playing starts it over on one channel instead of
    // layering a second copy, and picks up the changed volume.
    sound->PlayEffectsTest();
    EXPECT_EQ(BusyChannels(), 1);
    EXPECT_EQ(ChannelGetPosition(1), 0u);
    EXPECT_EQ(SoundGetMasterVolume(), 44);

    sound->SetMusicVolume(12);
    sound->PlayMusicTest();
    EXPECT_EQ(ChannelGetSample(1), &sound->samples[QeSound::SLOT_MUSIC_TEST]);
    EXPECT_EQ(SoundGetMasterVolume(), 12);

    // Leaving the options screen gives the game's sounds the full master volume.
    sound->Reopen();
    EXPECT_EQ(SoundGetMasterVolume(), 64);
}

TEST_F(QeSoundTest, ReopenClosesOnlyWhenBothVolumesAreOff)
{
    struct Case {
        int32_t effects;
        int32_t music;
        bool open;
    } cases[] = {{0, 0, false}, {10, 0, true}, {0, 10, true}, {64, 64, true}, {0, 0, false}};
    // The cases run on one object, so their order matters: the output closes, opens again for
    // either volume alone, and closes once more from the open state.
    for (const Case& c : cases) {
        sound->SetEffectsVolume(c.effects);
        sound->SetMusicVolume(c.music);
        sound->Reopen();
        EXPECT_EQ(sound->open, c.open) << c.effects << " " << c.music;
        EXPECT_EQ(SoundIsOpen(), c.open) << c.effects << " " << c.music;
    }

    // Closed, the click set now does not load; opening again loads it.
    EXPECT_FALSE(sound->SetClickSound(Path("\\MUSIC\\click.wav").c_str()));
    EXPECT_EQ(sound->samples[QeSound::SLOT_CLICK].data, nullptr);
    sound->SetEffectsVolume(30);
    sound->Reopen();
    ASSERT_TRUE(sound->open);
    EXPECT_NE(sound->samples[QeSound::SLOT_CLICK].data, nullptr);
    sound->PlayClick();
    EXPECT_EQ(ChannelGetSample(1), &sound->samples[QeSound::SLOT_CLICK]);
    EXPECT_EQ(ChannelGetVolume(1), 30);
}

TEST_F(QeSoundTest, SuspendHoldsWhatPlays)
{
    sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true);
    AdvanceMs(100);
    sound->Suspend();
    // The virtual clock moves 500 ms while suspended and the position stays at 4410. After Resume
    // another 100 ms adds 4410 more, giving 8820, so the pause is neither skipped over nor caught
    // up.
    AdvanceMs(500);
    EXPECT_EQ(ChannelGetPosition(sound->musicChannel), 4410u);
    sound->Resume();
    AdvanceMs(100);
    EXPECT_EQ(ChannelGetPosition(sound->musicChannel), 8820u);
}

TEST_F(QeSoundTest, TheMusicRateIsTheMusicSlotsRate)
{
    sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true);
    EXPECT_EQ(sound->GetMusicRate(), 128);
    sound->SetMusicRate(0);
    EXPECT_EQ(sound->GetMusicRate(), 0);
    // The playing channel keeps the rate it started with.
    AdvanceMs(100);
    EXPECT_EQ(ChannelGetPosition(sound->musicChannel), 4410u);
}

// With the output closed (no device at all, or both volumes off) every call is
// safe and nothing plays.
TEST_F(QeSoundTest, EveryCallIsSafeWithTheOutputClosed)
{
    for (bool noDevice : {false, true}) {
        SCOPED_TRACE(noDevice ? "no device" : "closed by Reopen");
        // The output is opened when the object is created, so each round needs a new one. The
        // round without a device comes last because it drops the headless launch configuration.
        QeSound::Destroy();
        if (noDevice) {
            KitSetLaunchConfig(nullptr);
            // SDL fails to open audio when this variable names an unknown driver. It is set only
            // while Instance runs.
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        }
        sound = QeSound::Instance();
        if (noDevice) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            sound->SetEffectsVolume(0);
            sound->SetMusicVolume(0);
            sound->Reopen();
            // Raising the volumes does not open the output; only Reopen does. With both at 50, the
            // calls below meet a closed output and not merely a volume of 0.
            sound->SetEffectsVolume(50);
            sound->SetMusicVolume(50);
        }
        ASSERT_FALSE(sound->open);
        EXPECT_TRUE(sound->PlayMusic(Path("\\MUSIC\\Theme.wav").c_str(), true));
        EXPECT_FALSE(sound->PlayVideoSound(Path("\\MUSIC\\Jingle.wav").c_str()));
        EXPECT_EQ(sound->LoadEffect(Path("\\MUSIC\\001.wav").c_str()), 0);
        sound->PlayEffect(1);
        EXPECT_FALSE(sound->SetClickSound(Path("\\MUSIC\\click.wav").c_str()));
        sound->PlayClick();
        sound->SetTestSound(Path("\\MUSIC\\TestSound.wav").c_str());
        sound->SetTestMusic(Path("\\MUSIC\\TestMusic.wav").c_str());
        sound->PlayEffectsTest();
        sound->PlayMusicTest();
        // Going from 0 to 20 would normally restart the music; with the output closed it must
        // start nothing.
        sound->SetMusicVolume(0);
        sound->SetMusicVolume(20);
        sound->SetMusicRate(64);
        sound->StopAll();
        sound->Suspend();
        sound->Resume();
        // With no voice to hear, a line set as silent does not finish by itself at once: it stays
        // unfinished until SkipVoice ends it.
        sound->silentLines = 1;
        sound->PlayVoice("line");
        EXPECT_FALSE(sound->IsLineFinished());
        sound->SkipVoice();
        EXPECT_TRUE(sound->IsLineFinished());
        sound->StopVoice();
        sound->ForgetVoice();
        EXPECT_EQ(BusyChannels(), 0);
        EXPECT_EQ(sound->musicChannel, -1);
        EXPECT_EQ(sound->voiceChannel, -1);
    }
}

} // namespace
