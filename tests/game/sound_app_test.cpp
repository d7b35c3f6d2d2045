// A small application on the headless driver, run through the kit's command
// line: a script of taps starts music, effects and a voice. Two runs write the
// same --audio-out bytes, and a run without --audio-out sees the same play
// positions frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sound.h"
#include "kit/app.h"
#include "kit/main.h"
#include "support/temp_dir.h"
#include "support/wav.h"
#include "qecore/qecore.h"
#include "sound/sound.h"

namespace {

// What each frame of the last run saw: the music's and the voice's positions.
std::vector<uint32_t> g_positions;

class TapSoundApp : public KitApplication {
public:
    using KitApplication::KitApplication;

    int OnInit() override
    {
        QeCore::Create();
        const std::string& base = Launch().appDirectory;
        QeCore::Instance()->SetBasePath(std::wstring(base.begin(), base.end()).c_str());
        sound = QeSound::Instance();
        return sound ? 0 : 1;
    }

    // Left third: the music; middle: an effect; right: a voice line.
    int OnPenDown(int32_t x, int32_t) override
    {
        if (x < 100)
            sound->PlayMusic((Base() + L"\\MUSIC\\Theme.wav").c_str(), true);
        else if (x < 200)
            sound->PlayEffect(sound->LoadEffect((Base() + L"\\MUSIC\\001.wav").c_str()));
        else
            sound->PlayVoice("line");
        return 0;
    }

    int OnFrame(KitDisplay*, uint32_t) override
    {
        g_positions.push_back(ChannelGetPosition(sound->LiveMusicChannel()));
        g_positions.push_back(ChannelGetPosition(sound->LiveVoiceChannel()));
        g_positions.push_back(sound->IsLineFinished());
        return 0;
    }

    int OnSuspend() override
    {
        sound->Suspend();
        return 0;
    }

    int OnResume() override
    {
        sound->Resume();
        return 0;
    }

    int OnQuit() override
    {
        QeSound::Destroy();
        QeCore::Destroy();
        return 0;
    }

private:
    std::wstring Base() const { return QeCore::Instance()->BasePath(); }

    QeSound* sound = nullptr;
};

KitApplication* CreateTapSoundApp(KitLaunchConfig& launch)
{
    KitApplication* app = new TapSoundApp(launch);
    app->AppRun();
    return app;
}

class SoundAppRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.MakeDir("data/SCENE");
        dir.MakeDir("data/DATA");
        // A rising ramp, so that a shifted mix gives other bytes.
        std::vector<int16_t> ramp(22050);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = int16_t(i % 4000);
        dir.Write("data/MUSIC/Theme.wav", wav::Pcm16(ramp, 1, 22050));
        dir.Write("data/MUSIC/001.wav", wav::Constant16(-3000, 2205));
        dir.Write("data/DIALOG/line.dat", wav::Constant16(5000, 22050, 22050));
        dir.Write("script.txt",
                  "wait 5\n"
                  "tap 10 10\n"      // music
                  "wait 7\n"
                  "tap 150 10\n"     // effect
                  "wait 3\n"
                  "tap 300 10\n"     // voice
                  "wait 20\n"
                  "suspend\nwait 4\nresume\n"
                  "tap 150 10\n"
                  "wait 60\n");
    }

    // Runs the application; the frames' positions go to *positions.
    int Run(const std::string& audioOut, std::vector<uint32_t>* positions)
    {
        std::vector<std::string> args = {"korvane2", "--data", dir / "data", "--headless",
                                         "--script", dir / "script.txt", "--frame-ms", "20"};
        if (!audioOut.empty()) {
            args.push_back("--audio-out");
            args.push_back(audioOut);
        }
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        g_positions.clear();
        int status = KitMain(int(argv.size()), argv.data(), CreateTapSoundApp);
        *positions = g_positions;
        return status;
    }

    TempDir dir;
};

TEST_F(SoundAppRun, TwoRunsGiveTheSameSound)
{
    std::vector<uint32_t> first, second, unrecorded;
    ASSERT_EQ(Run(dir / "a.wav", &first), 0);
    ASSERT_EQ(Run(dir / "b.wav", &second), 0);
    ASSERT_EQ(Run("", &unrecorded), 0);

    std::string a = dir.Read("a.wav");
    std::string b = dir.Read("b.wav");
    // About 2.1 s of 44 100 Hz 16-bit mono after the header.
    EXPECT_GT(a.size(), 44u + 2u * 44100u * 2u);
    EXPECT_TRUE(a == b) << a.size() << " " << b.size();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, unrecorded);

    // Music, effect and voice all sounded: values above the music's ramp
    // (the voice) and below zero (the effect) are in the mix.
    bool voice = false, effect = false;
    for (size_t i = 44; i + 1 < a.size(); i += 2) {
        int16_t v = int16_t(uint8_t(a[i]) | uint8_t(a[i + 1]) << 8);
        voice = voice || v > 4000;
        effect = effect || v < 0;
    }
    EXPECT_TRUE(voice);
    EXPECT_TRUE(effect);
    // The music plays on (it loops), and the voice line (0.5 s) ended.
    ASSERT_GE(first.size(), 3u);
    EXPECT_GT(first[first.size() - 3], 0u);
    EXPECT_EQ(first[first.size() - 1], 1u);
}

} // namespace
