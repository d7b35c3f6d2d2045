// The options screen as the player uses it, and the options file it leaves
// behind: knobs where the volumes put them, the buttons, bars and drags, the
// left-handed box with its restart message, and the file written whole.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/e2e_fixture.h"
#include "epk/package.h"
#include "kit/display.h"
#include "kit/file.h"
#include "support/files.h"

namespace {

// Runs to the menu and opens the options screen.
std::string ToOptions()
{
    return "wait " + std::to_string(kFirstMenuFrame) + "\ntap 48 39\n";
}

int32_t KnobX(int32_t volume)
{
    return 168 + int32_t(std::floor(double(float(volume) * 1.1875f)));
}

class OptionsTest : public GameRunTest {
public:
    // The options screen as it should look for these settings.
    void Screen(int32_t music, int32_t sound, bool leftHanded, bool reboot, Picture* out)
    {
        Picture background, tick, message;
        LoadPackagePicture("OptionsBackground.png", &background);
        LoadPackagePicture("button_check.png", &tick);
        LoadPackagePicture("message_reboot.png", &message);
        KitAlphaSurface knob;
        LoadKnob(&knob);
        ASSERT_EQ(DisplayCreateSurface(nullptr, &out->surface, 320, 240), 0);
        SurfaceBlt(&out->surface, 0, 0, &background.surface, nullptr);
        SurfaceBltAlpha(&out->surface, KnobX(music), 62, &knob, nullptr);
        SurfaceBltAlpha(&out->surface, KnobX(sound), 113, &knob, nullptr);
        if (leftHanded)
            SurfaceBlt(&out->surface, 216, 155, &tick.surface, nullptr);
        if (reboot)
            SurfaceBlt(&out->surface, 36, 187, &message.surface, nullptr);
        AlphaSurfaceFree(&knob);
    }

    void LoadKnob(KitAlphaSurface* knob)
    {
        KitFile file;
        ASSERT_EQ(FileOpen(&file, (dataDir + "DATA/Graphics.epk").c_str(), KIT_FILE_READ), 0);
        void* data = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(PackageReadEntry(&file, &data, &size, "OptionSlider.png"), 0);
        EXPECT_EQ(DisplayLoadAlphaSurface(nullptr, knob, data, size), 0);
        MemFree(data);
        FileClose(&file);
    }

    void ExpectShotIs(const std::string& shot, int32_t music, int32_t sound, bool leftHanded, bool reboot)
    {
        Picture expected, picture;
        Screen(music, sound, leftHanded, reboot, &expected);
        LoadShot(shot, &picture);
        EXPECT_EQ(PictureDifference(picture.surface, expected.surface), "")
            << shot << ": music " << music << ", sound " << sound;
    }

    std::string OptionsFile() const { return ReadWholeFile(dataDir + "Options.ini"); }
    void WriteOptionsFile(const std::string& text) const
    {
        std::ofstream(dataDir + "Options.ini", std::ios::binary) << text;
    }
};

// One pen action on the screen and the settings it leaves.
struct TapCase {
    const char* name;
    const char* pen;     // script lines
    int32_t music, sound;
    bool leftHanded, reboot;
};

const TapCase kTapCases[] = {
    {"music bar at x 208", "tap 208 70\n", 32, 20, false, false},
    {"music bar at x 173", "tap 173 70\n", 2, 20, false, false},
    {"music -4 at 2 stops it", "tap 156 70\n", 0, 20, false, false},
    {"music +4 at 0", "tap 264 70\n", 4, 20, false, false},
    {"music bar at x 244", "tap 244 70\n", 62, 20, false, false},
    {"music +4 at 62", "tap 264 70\n", 64, 20, false, false},
    {"music +4 at 64", "tap 264 70\n", 64, 20, false, false},
    {"music off", "tap 140 75\n", 0, 20, false, false},
    {"sound bar at x 168", "tap 168 120\n", 0, 0, false, false},
    {"sound bar at x 248", "tap 248 120\n", 0, 64, false, false},
    {"sound -4 at 64", "tap 156 120\n", 0, 60, false, false},
    {"sound off", "tap 140 126\n", 0, 0, false, false},
    {"sound +4 at 0", "tap 264 120\n", 0, 4, false, false},
    // Dragged off its knob, released away from the back button: the screen stays.
    {"drag the sound knob", "down 174 120\nwait 1\nmove 200 120\nwait 1\nmove 300 120\nwait 1\nup 300 20\nwait 1\n",
     0, 25, false, false},
    {"drag along the music bar", "down 250 20\nwait 1\nmove 190 70\nwait 1\nup 190 70\nwait 1\n", 16, 25, false,
     false},
    {"left-handed box", "tap 229 168\n", 16, 25, true, true},
    {"left-handed box again", "tap 216 181\n", 16, 25, false, false},
    {"left-handed box a third time", "tap 242 155\n", 16, 25, true, true},
};

} // namespace

TEST_F(OptionsTest, KnobsStartWhereTheFileSaysAndEachTapMovesThem)
{
    WriteOptionsFile("SoundVolume = 20\r\nMusicVolume = 50\r\n");
    std::ostringstream script;
    script << ToOptions() << "shot start.png\n";
    for (size_t i = 0; i < sizeof kTapCases / sizeof kTapCases[0]; ++i)
        script << kTapCases[i].pen << "shot case" << i << ".png\n";
    script << "tap 288 210\nwait 1\nshot menu.png\n";
    GameRunResult run = Run(script.str());
    ASSERT_EQ(run.status, 0) << run.errorText;

    ExpectShotIs("start.png", 50, 20, false, false);
    for (size_t i = 0; i < sizeof kTapCases / sizeof kTapCases[0]; ++i) {
        const TapCase& c = kTapCases[i];
        SCOPED_TRACE(c.name);
        ExpectShotIs("case" + std::to_string(i) + ".png", c.music, c.sound, c.leftHanded, c.reboot);
    }
    EXPECT_EQ(OptionsFile(), "SoundVolume = 25\r\nMusicVolume = 16\r\nLeftWriter = 1\r\n");
    ExpectNothingWrittenOutside();
}

// Leaving by the back button writes exactly three lines: over a longer old file
// (whose last LeftWriter line would otherwise be left to override the choice)
// and when there was none.
TEST_F(OptionsTest, BackWritesTheWholeFileWhateverWasThere)
{
    struct FileCase {
        const char* name;
        const char* old;   // null: no file
        const char* written;
    } cases[] = {
        {"no file", nullptr, "SoundVolume = 64\r\nMusicVolume = 64\r\nLeftWriter = 1\r\n"},
        {"the demo's file", "SoundVolume = 64\r\nMusicVolume = 64\r\nLeftWriter = 0\r\n",
         "SoundVolume = 64\r\nMusicVolume = 64\r\nLeftWriter = 1\r\n"},
        {"a longer file", "SoundVolume = 7\r\nMusicVolume = 9\r\n; the player's own note, a long one\r\nLeftWriter = 1\r\n",
         "SoundVolume = 7\r\nMusicVolume = 9\r\nLeftWriter = 0\r\n"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.old)
            WriteOptionsFile(c.old);
        else
            std::filesystem::remove(dataDir + "Options.ini");
        GameRunResult run = Run(ToOptions() + "tap 229 168\ntap 288 210\nwait 1\n");
        ASSERT_EQ(run.status, 0) << run.errorText;
        EXPECT_EQ(OptionsFile(), c.written);
        std::filesystem::remove(dataDir + "Options.ini");
        if (c.old)
            WriteOptionsFile(c.old);
    }
    // Only Options.ini changed: no temporary file is left beside it.
    ExpectNothingWrittenOutside();
}

// The test sounds set the mixer's master volume to the volume they test; with
// the music off that silenced everything. Leaving the screen gives it back: the
// click of the back button and the ferry's narration are heard.
TEST_F(OptionsTest, AfterMusicOffTheClickAndTheGameAreHeard)
{
    std::ostringstream script;
    script << ToOptions() << "tap 140 75\nwait 30\ntap 288 210\nwait 60\ntap 170 62\nwait 600\n";
    GameRunResult run = Run(script.str(), {"--audio-out", shotDir + "audio.wav"});
    ASSERT_EQ(run.status, 0) << run.errorText;
    const std::vector<int16_t> audio = ReadAudio(shotDir + "audio.wav");
    // Frames: the menu, the options tap (2), the music-off tap (2) and 30, then
    // the back tap's down frame.
    const int64_t back = kFirstMenuFrame + 2 + 2 + 30;
    EXPECT_LT(Rms(audio, SampleOfFrame(back - 20), SampleOfFrame(18)), 1.0) << "music off is not silent";
    EXPECT_GT(Rms(audio, SampleOfFrame(back), SampleOfFrame(10)), 100.0) << "the click is not heard";
    const int64_t newGame = back + 2 + 60;
    EXPECT_GT(Rms(audio, SampleOfFrame(newGame + 60), SampleOfFrame(500)), 100.0) << "the ferry is silent";
    EXPECT_EQ(OptionsFile(), "SoundVolume = 64\r\nMusicVolume = 0\r\nLeftWriter = 0\r\n");
}
