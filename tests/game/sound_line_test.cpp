// How long a dialog line lasts: its voice played to the end, its pause of whole
// seconds, a skip, and two seconds per subtitle line with effects off.
#include <gtest/gtest.h>

#include "game/sound.h"
#include "sound_fixture.h"

namespace {

// With effects off no voice channel is taken, so the line is timed by the clock from silentLines:
// 3 lines of 2000 ms end at 6000 ms, not at 5999.
TEST_F(QeSoundTest, ASilentLineLastsTwoSecondsPerSubtitleLine)
{
    sound->SetEffectsVolume(0);
    sound->silentLines = 3;
    sound->PlayVoice("line");
    EXPECT_EQ(sound->LiveVoiceChannel(), -1);
    AdvanceMs(5999);
    EXPECT_FALSE(sound->IsLineFinished());
    AdvanceMs(1);
    EXPECT_TRUE(sound->IsLineFinished());

    // A skip ends the next one at once.
    sound->PlayVoice("line");
    AdvanceMs(1000);
    EXPECT_FALSE(sound->IsLineFinished());
    sound->SkipVoice();
    EXPECT_TRUE(sound->IsLineFinished());
    EXPECT_TRUE(sound->skipHappened);
    EXPECT_EQ(sound->silentLines, 0);

    // silentLines reads 0 after the skip, so it is set again before the next silent line.
    sound->silentLines = 2;
    sound->PlayVoice("line");
    sound->StopVoice();
    EXPECT_TRUE(sound->IsLineFinished());
}

// A pause counts whole clock seconds, so the fraction at its start is ignored: set at second 0 for
// 2, it ends when the clock shows second 3. From 0.9 that is 2.1 s of waiting.
TEST_F(QeSoundTest, APauseEndsAtTheFirstWholeSecondPastItsLength)
{
    AdvanceMs(900);              // 10:00:00.9
    sound->SetPause(2);
    AdvanceMs(2099);             // 10:00:02.999
    EXPECT_FALSE(sound->IsLineFinished());
    AdvanceMs(1);                // 10:00:03
    EXPECT_TRUE(sound->IsLineFinished());
}

TEST_F(QeSoundTest, APauseOverMidnightEndsOnTime)
{
    // The clock starts at 10:00:00, so 14 hours less one second plus 500 ms gives 23:59:59.5.
    // Second 59 plus 2 is 00:00:01, and the pause ends one second past that, although the time of
    // day has become smaller.
    AdvanceMs((14 * 3600 - 1) * 1000 + 500);   // 23:59:59.5
    sound->SetPause(2);
    AdvanceMs(1500);                          // 00:00:01
    EXPECT_FALSE(sound->IsLineFinished());
    AdvanceMs(1000);                          // 00:00:02
    EXPECT_TRUE(sound->IsLineFinished());
}

TEST_F(QeSoundTest, AVoiceLineEndsWhenItsVoiceHasPlayed)
{
    AdvanceMs(1000);             // past the second of the construction's pause
    sound->PlayVoice("line");
    int32_t channel = sound->voiceChannel;
    ASSERT_GT(channel, 0);
    EXPECT_EQ(ChannelGetVolume(channel), 64);
    EXPECT_FALSE(sound->IsLineFinished());
    AdvanceMs(1499);
    EXPECT_FALSE(sound->IsLineFinished());
    AdvanceMs(1);
    EXPECT_TRUE(sound->IsLineFinished());
}

// The skip stays in force for later pauses: SetPause(5) finishes without any wait, until PlayVoice
// clears skipRequested.
TEST_F(QeSoundTest, ASkipEndsTheLineAndThePausesAfterItUntilTheNextVoice)
{
    AdvanceMs(1000);
    sound->PlayVoice("line");
    int32_t channel = sound->voiceChannel;
    AdvanceMs(200);
    sound->SkipVoice();
    EXPECT_TRUE(sound->IsLineFinished());
    EXPECT_TRUE(sound->skipHappened);
    EXPECT_EQ(ChannelGetSample(channel), nullptr);
    EXPECT_EQ(sound->voiceChannel, channel);      // the number stays
    sound->SetPause(5);
    EXPECT_TRUE(sound->IsLineFinished());
    sound->PlayVoice("line");
    EXPECT_FALSE(sound->skipRequested);
    EXPECT_FALSE(sound->IsLineFinished());
}

TEST_F(QeSoundTest, AVoiceThatFailsToLoadAfterACutLineEndsAtOnce)
{
    AdvanceMs(1000);
    sound->PlayVoice("line");
    sound->SkipVoice();
    // The failed load replaces the channel number that the skip left behind with -1, so nothing
    // remains to wait for.
    sound->PlayVoice("missing");
    EXPECT_EQ(sound->voiceChannel, -1);
    EXPECT_TRUE(sound->IsLineFinished());
}

TEST_F(QeSoundTest, AnEndedVoiceIsNotConfusedWithTheNextSoundOnItsChannel)
{
    AdvanceMs(1000);
    sound->PlayVoice("short");
    int32_t channel = sound->voiceChannel;
    AdvanceMs(20);
    // Its channel now plays a two-second effect.
    sound->PlayEffect(sound->LoadEffect(Path("\\MUSIC\\002.wav").c_str()));
    // The rest only proves something if the effect landed on the voice's old channel. voiceChannel
    // may still name it, so the voice's end, StopVoice and SkipVoice must not depend on the number
    // alone.
    ASSERT_EQ(ChannelGetSample(channel), &sound->samples[0]);
    EXPECT_TRUE(sound->IsLineFinished());
    sound->StopVoice();
    sound->SkipVoice();
    EXPECT_EQ(ChannelGetSample(channel), &sound->samples[0]);
}

TEST_F(QeSoundTest, StoppingOrForgettingTheVoice)
{
    AdvanceMs(1000);
    sound->PlayVoice("line");
    int32_t channel = sound->voiceChannel;
    // ForgetVoice gives up the number but lets the sample play on, whereas StopVoice below also
    // silences the channel. Neither counts as a skip.
    sound->ForgetVoice();
    EXPECT_EQ(sound->voiceChannel, -1);
    EXPECT_EQ(ChannelGetSample(channel), &sound->samples[QeSound::SLOT_VOICE]);
    EXPECT_TRUE(sound->IsLineFinished());

    sound->PlayVoice("line");
    channel = sound->voiceChannel;
    EXPECT_FALSE(sound->IsLineFinished());
    sound->StopVoice();
    EXPECT_EQ(sound->voiceChannel, -1);
    EXPECT_EQ(ChannelGetSample(channel), nullptr);
    EXPECT_TRUE(sound->IsLineFinished());
    EXPECT_FALSE(sound->skipHappened);
}

} // namespace
