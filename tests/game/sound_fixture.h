#pragma once
// QeSound on the real sound kit, on the headless device and its virtual clock
// (10:00:00 at the start), with a data directory of small WAV files.
#include <gtest/gtest.h>

#include <string>

#include "game/headless_core.h"
#include "game/sound.h"
#include "kit/app.h"
#include "kit/clock.h"
#include "kit/driver.h"
#include "support/temp_dir.h"
#include "support/wav.h"
#include "qecore/qecore.h"
#include "sound/sound.h"

class QeSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("MUSIC/Theme.wav", wav::Constant16(1000, 44100));     // one second
        dir.Write("MUSIC/Other.wav", wav::Constant16(2000, 44100));
        dir.Write("MUSIC/Jingle.wav", wav::Constant16(3000, 4410));     // 100 ms
        dir.Write("MUSIC/001.wav", wav::Constant16(400, 441));          // 10 ms
        dir.Write("MUSIC/002.wav", wav::Constant16(500, 88200));        // two seconds
        dir.Write("MUSIC/click.wav", wav::Constant16(600, 100));
        dir.Write("MUSIC/TestSound.wav", wav::Constant16(700, 44100));
        dir.Write("MUSIC/TestMusic.wav", wav::Constant16(800, 44100));
        dir.Write("DIALOG/line.dat", wav::Constant16(900, 66150));      // 1.5 s
        dir.Write("DIALOG/short.dat", wav::Constant16(950, 441));       // 10 ms
        StartHeadlessCore(&launch, dir.Path());
        sound = QeSound::Instance();
        ASSERT_NE(sound, nullptr);
    }

    void TearDown() override
    {
        QeSound::Destroy();
        QeCore::Destroy();
        KitSetLaunchConfig(nullptr);
    }

    // BasePath followed by a relative game name ("\MUSIC\Theme.wav").
    std::wstring Path(const char* relative) const
    {
        std::wstring path = QeCore::Instance()->BasePath();
        for (const char* c = relative; *c; ++c)
            path += wchar_t(*c);
        return path;
    }

    static void AdvanceMs(uint64_t ms) { KitClockAdvance(ms * 1000); }

    // The number of channels that play anything.
    static int BusyChannels()
    {
        int busy = 0;
        for (int32_t n = 1; n <= 8; ++n)
            busy += ChannelGetSample(n) != nullptr;
        return busy;
    }

    TempDir dir;
    KitLaunchConfig launch;
    QeSound* sound = nullptr;
};
