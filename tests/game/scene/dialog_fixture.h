#pragma once
// The world a dialog runs in, for one test: the headless kit on its virtual
// clock (10:00:00 at the start), the engine core with a scratch data
// directory, Globals with a small fixture font and a language table given as
// text, the sound object on the headless output, and the notebook.
//
// The fixture font has a glyph for every code: 5 pixels wide (white), the
// space 3 and the control codes 0-31 one column (blank, like the demo's
// font), but for code 1, two columns (so that a text of any width can be
// made); spacing 1, line height 11. So n letters measure 6n - 1 pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/game_fixture.h"
#include "game/globals.h"
#include "game/headless_core.h"
#include "game/player/notebook.h"
#include "game/sound.h"
#include "kit/app.h"
#include "kit/clock.h"
#include "kit/driver.h"
#include "kit/font.h"
#include "kit/surface.h"
#include "support/temp_dir.h"
#include "support/wav.h"
#include "qecore/qecore.h"
#include "sound/device.h"

constexpr int32_t kFixtureFontHeight = 11;

// Makes the fixture font described above into font.
inline void MakeFixtureFont(KitSurface* font)
{
    auto width = [](int code) { return code == ' ' ? 3 : code == 1 ? 2 : code < 32 ? 1 : 5; };
    int32_t total = 0;
    for (int code = 0; code < 256; ++code)
        total += width(code) + 1;
    ASSERT_EQ(SurfaceCreate(font, total, kFixtureFontHeight), 0);
    const uint16_t key = KitColorTo565(0xFF00FF);
    const uint16_t white = KitColorTo565(0xFFFFFF);
    int32_t x = 0;
    for (int code = 0; code < 256; ++code) {
        int32_t w = width(code);
        bool blank = code <= ' ';
        for (int32_t y = 1; y < kFixtureFontHeight; ++y)
            for (int32_t i = 0; i < w; ++i)
                font->pixels[y * font->pitch + x + i] = blank ? key : white;
        for (int32_t y = 0; y < kFixtureFontHeight; ++y)
            font->pixels[y * font->pitch + x + w] = key;
        x += w + 1;
    }
    ASSERT_EQ(SurfaceMakeFont(font, 256), 0);
    SurfaceSetFontSpacing(font, 1, 1);
}

// A mono 16-bit 44 100 Hz WAV of `frames` frames of a quiet square wave.
inline std::string FixtureWav(uint32_t frames)
{
    std::vector<int16_t> values;
    for (uint32_t i = 0; i < frames; ++i)
        values.push_back(int16_t(i / 50 % 2 ? 1000 : -1000));
    return wav::Pcm16(values);
}

class DialogWorld {
public:
    explicit DialogWorld(const std::string& langText)
    {
        // A fresh game, whatever an earlier test left.
        QeSound::Destroy();
        Globals::Destroy();
        StartHeadlessCore(&launch_, dir_.Path());
        globals = Globals::Instance();
        MakeFixtureFont(&globals->font);
        ParseLanguageTable(langText.data(), langText.size(), &globals->dialogs);
        globals->ResetStates();
        sound = QeSound::Instance();
        // No pause runs when a test starts.
        sound->SetPause(-1);
        notebook = Notebook::Instance();
    }
    ~DialogWorld()
    {
        Notebook::Destroy();
        QeSound::Destroy();
        Globals::Destroy();
        QeCore::Destroy();
        std::string ignored;
        KitHeadlessAudioFinish(&ignored);
        KitSetLaunchConfig(nullptr);
    }
    DialogWorld(const DialogWorld&) = delete;
    DialogWorld& operator=(const DialogWorld&) = delete;

    // A voice file "DIALOG/<name>.dat" of the given length.
    void AddVoice(const std::string& name, uint32_t frames) { dir_.Write("DIALOG/" + name + ".dat", FixtureWav(frames)); }
    const TempDir& Dir() const { return dir_; }

    // Milliseconds on the kit clock since the run started (10:00:00).
    static int64_t NowMs() { return int64_t(KitClockCount() / 1000); }
    // Moves the clock on and tells Globals the frame's time, as the game frame does.
    void Advance(int32_t ms)
    {
        KitClockAdvance(uint64_t(ms) * 1000u);
        globals->frameTime = ms;
    }

    Globals* globals = nullptr;
    QeSound* sound = nullptr;
    Notebook* notebook = nullptr;

private:
    KitLaunchConfig launch_;
    TempDir dir_;
};

// A GameFixture on the headless kit and its virtual clock, with the fixture
// font as the game's and no pause running: for the pages and scenes whose
// dialogs a test plays.
class HeadlessGameFixture : public GameFixture {
public:
    void SetUp() override
    {
        launch.options.headless = true;
        GameFixture::SetUp();
        KitSetLaunchConfig(&launch);
        KitClockStart(KitClockSource::Virtual);
        MakeFixtureFont(&Globals::Instance()->font);
        QeSound::Instance()->SetPause(-1);
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        std::string ignored;
        KitHeadlessAudioFinish(&ignored);
        KitSetLaunchConfig(nullptr);
    }
};
