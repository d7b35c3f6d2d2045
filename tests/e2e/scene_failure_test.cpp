// Data directories whose scenes cannot be built: every run ends in the main
// menu, with its music and with the parked game where there is one, instead of
// an empty scene the player cannot leave. A run that hung would reach the frame
// cap; one that crashed would not exit with status 0.
#include <sstream>

#include "e2e/e2e_fixture.h"
#include "kit/display.h"

namespace {

const char kScenes[] = "SCENE/Demo_Scenes.epk";

struct BrokenScene {
    const char* name;
    const char* entry;         // description replaced in the scene package
    const char* description;
    bool newGame;              // the player taps New game after the intro
    const char* play;          // what the player then does in the game
};

const BrokenScene kBrokenScenes[] = {
    // The intro cannot be built: it counts as ended and the menu opens.
    {"missing_intro", "90000.ini", "; no scene\r\n", false, ""},
    // New game cannot build its first scene: the player stays in the menu.
    {"missing_first_scene", "90500.ini", "; no scene\r\n", true, ""},
    // A video (whose stream is missing too) leads to a scene that does not exist.
    {"video_to_missing_scene", "90500.ini", "SceneType = 2\r\nNext = 12345\r\n", true, ""},
    // A game scene's exit, tapped, leads to a scene that does not exist.
    {"exit_to_missing_scene", "90500.ini", "SceneType = 4\r\nExit = 55555 0 0 319 239 1 0\r\n", true,
     "wait 20\ntap 160 120\n"},
};

class SceneFailureTest : public GameRunTest {};

} // namespace

TEST_F(SceneFailureTest, EachRunEndsInTheMenuWithItsMusic)
{
    for (const BrokenScene& broken : kBrokenScenes) {
        SCOPED_TRACE(broken.name);
        TearDown();
        SetUp();
        ReplaceEntry(kScenes, broken.entry, broken.description);
        std::ostringstream script;
        if (broken.newGame)
            script << "wait " << kFirstMenuFrame << "\ntap 170 62\n" << broken.play;
        // Return pressed: nothing happens without a game to return to.
        script << "wait 20\ndown 171 89\nwait 1\nshot menu.png\nup 171 89\nwait 120\n";
        GameRunResult run = Run(script.str(), {"--audio-out", shotDir + "audio.wav"});
        ASSERT_EQ(run.status, 0) << run.errorText;
        ExpectShotIsPackagePicture("menu.png", "back_MainMenuBackground3.png");
        const std::vector<int16_t> audio = ReadAudio(shotDir + "audio.wav");
        ASSERT_FALSE(audio.empty());
        EXPECT_GT(Rms(audio, audio.size() - SampleOfFrame(60), SampleOfFrame(60)), 300.0) << "no menu music";
        ExpectNothingWrittenOutside();
    }
}

TEST_F(SceneFailureTest, HelpThenReturnResumesTheParkedGame)
{
    // The first game scene is reached through a video with no stream: the
    // jetty, whose level the heroine enters at its first spawn.
    ReplaceEntry(kScenes, "90500.ini", "SceneType = 2\r\nNext = 10100\r\n");
    std::ostringstream script;
    script << "wait " << kFirstMenuFrame << "\ntap 170 62\nwait 200\n"
           << "tap 310 10\nwait 5\ntap 10 8\nwait 5\nshot menu.png\n"   // the bag's menu corner
           << "tap 40 200\nwait 30\n" << SkipHelpNarration() << "tap 160 120\nwait 10\nshot back.png\n"   // help, and out of it
           << "down 171 89\nwait 1\nshot return.png\nup 171 89\nwait 30\nshot game.png\n";
    GameRunResult run = Run(script.str());
    ASSERT_EQ(run.status, 0) << run.errorText;
    // A game scene with a level is running, then parked, then back.
    ExpectShotIsPackagePicture("menu.png", "back_MainMenuBackground.png");
    ExpectShotIsPackagePicture("back.png", "back_MainMenuBackground.png");
    Picture background, button, pressed;
    LoadPackagePicture("back_MainMenuBackground.png", &background);
    LoadPackagePicture("button_down_return.png", &button);
    ASSERT_EQ(DisplayCreateSurface(nullptr, &pressed.surface, 320, 240), 0);
    SurfaceBlt(&pressed.surface, 0, 0, &background.surface, nullptr);
    SurfaceBlt(&pressed.surface, 110, 77, &button.surface, nullptr);
    Picture shot;
    LoadShot("return.png", &shot);
    EXPECT_EQ(PictureDifference(shot.surface, pressed.surface), "");
    ExpectShotGolden("game.png", "help_return_jetty");
    ExpectNothingWrittenOutside();
}

TEST_F(SceneFailureTest, WithoutADisplayTheGameSaysSoAndSuggestsHeadless)
{
    windowed = true;
    GameRunResult run = Run("");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errorText.find("--headless"), std::string::npos) << run.errorText;
    ExpectNothingWrittenOutside();
}

TEST_F(SceneFailureTest, HelpThatCannotBeBuiltKeepsTheGameAndTheMenu)
{
    ReplaceEntry(kScenes, "90500.ini", "SceneType = 2\r\nNext = 10100\r\n");
    ReplaceEntry(kScenes, "90600.ini", "; no help\r\n");
    std::ostringstream script;
    script << "wait " << kFirstMenuFrame << "\ntap 170 62\nwait 200\n"
           << "tap 310 10\nwait 5\ntap 10 8\nwait 5\n"
           << "tap 40 200\nwait 10\nshot menu.png\n"
           << "down 171 89\nwait 1\nshot return.png\nup 171 89\nwait 30\nshot game.png\n";
    GameRunResult run = Run(script.str());
    ASSERT_EQ(run.status, 0) << run.errorText;
    ExpectShotIsPackagePicture("menu.png", "back_MainMenuBackground.png");
    Picture shot, menu;
    LoadShot("return.png", &shot);
    LoadPackagePicture("back_MainMenuBackground.png", &menu);
    EXPECT_NE(PictureDifference(shot.surface, menu.surface), "") << "Return cannot be pressed";
    ExpectShotGolden("game.png", "help_failed_jetty");
}
