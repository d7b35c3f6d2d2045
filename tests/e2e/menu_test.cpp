// Start-up, the end of the intro and the main menu's buttons, seen as the player
// sees them: each shot is compared with the pictures of the graphics package
// drawn where the menu draws them.
#include <map>
#include <set>
#include <sstream>

#include "e2e/e2e_fixture.h"
#include "kit/display.h"
#include "support/files.h"

namespace {

// Script text that runs until the first menu frame has been presented.
std::string UntilMenu()
{
    return "wait " + std::to_string(kFirstMenuFrame) + "\n";
}

class MenuTest : public GameRunTest {
public:
    // The menu's third background (no game running) with, when given, a pressed
    // picture drawn at (x, y).
    void MenuWith(const char* pressed, int32_t x, int32_t y, Picture* out)
    {
        Picture background;
        LoadPackagePicture("back_MainMenuBackground3.png", &background);
        ASSERT_EQ(DisplayCreateSurface(nullptr, &out->surface, 320, 240), 0);
        SurfaceBlt(&out->surface, 0, 0, &background.surface, nullptr);
        if (pressed) {
            Picture button;
            LoadPackagePicture(pressed, &button);
            SurfaceBlt(&out->surface, x, y, &button.surface, nullptr);
        }
    }
};

} // namespace

TEST_F(MenuTest, StartupShowsTheLoadingPicturesThenTheIntroEndsInTheMenuWithItsMusic)
{
    std::ostringstream script;
    script << "shot first.png\n"
           << "wait " << kFirstMenuFrame - 1 << "\nshot before.png\n"
           << "wait 1\nshot menu.png\n"
           << "wait 200\n";
    GameRunResult run = Run(script.str(), {"--audio-out", shotDir + "audio.wav"});
    ASSERT_EQ(run.status, 0) << run.errorText;

    // The first presented frame is the last loading picture.
    ExpectShotIsPackagePicture("first.png", "back_loading_second_model.png");
    Picture menu;
    MenuWith(nullptr, 0, 0, &menu);
    Picture before;
    LoadShot("before.png", &before);
    EXPECT_NE(PictureDifference(before.surface, menu.surface), "") << "the menu showed before the intro ended";
    ExpectShotIs("menu.png", menu.surface);

    // The video's end does not silence the menu music that follows it.
    const std::vector<int16_t> audio = ReadAudio(shotDir + "audio.wav");
    EXPECT_GT(Rms(audio, SampleOfFrame(kFirstMenuFrame + 20), SampleOfFrame(150)), 300.0);
    ExpectNothingWrittenOutside();
}

// Each button: where the pen goes down, the picture its press shows (none for
// Return and Save while no game runs) and where.
struct ButtonCase {
    const char* name;
    int32_t x, y;
    const char* pressed;
    int32_t pictureX, pictureY;
    // What follows the release, and the package picture then shown (null: the
    // menu itself when the release stays in it, nothing checked otherwise).
    const char* afterRelease;
    const char* shownAfter;
};

const ButtonCase kButtonCases[] = {
    {"return", 171, 89, nullptr, 0, 0, "", nullptr},
    {"save", 121, 112, nullptr, 0, 0, "", nullptr},
    // The options screen itself (its knobs and box) is checked by the options tests.
    {"options", 27, 44, "button_down_option.png", 27, 34, "tap 288 210\n", nullptr},
    {"load", 222, 150, "button_down_load.png", 110, 133, "tap 288 210\n", "back_SaveLoadMenu_Load.png"},
    // The tap that closes the credits lands on New game and presses nothing.
    {"credits", 171, 173, "button_down_credit.png", 110, 161, "tap 170 62\n", "back_CreditBackground.png"},
    {"new", 121, 57, "button_down_new.png", 110, 50, nullptr, nullptr},
};

TEST_F(MenuTest, EachPressShowsItsPictureAndEachReleaseActs)
{
    std::ostringstream script;
    script << UntilMenu();
    for (const ButtonCase& button : kButtonCases) {
        // Pressed, then released elsewhere: the button acts all the same.
        script << "down " << button.x << " " << button.y << "\nwait 1\nshot " << button.name << "_down.png\n"
               << "up 300 5\nwait 1\nshot " << button.name << "_up.png\n";
        if (button.afterRelease)
            script << button.afterRelease << "wait 1\nshot " << button.name << "_back.png\n";
    }
    script << "wait 60\nshot game.png\n";
    GameRunResult run = Run(script.str());
    ASSERT_EQ(run.status, 0) << run.errorText;

    Picture menu;
    MenuWith(nullptr, 0, 0, &menu);
    for (const ButtonCase& button : kButtonCases) {
        SCOPED_TRACE(button.name);
        Picture pressed;
        MenuWith(button.pressed, button.pictureX, button.pictureY, &pressed);
        ExpectShotIs(std::string(button.name) + "_down.png", pressed.surface);
        if (!button.afterRelease)
            continue;
        if (button.shownAfter)
            ExpectShotIsPackagePicture(std::string(button.name) + "_up.png", button.shownAfter);
        else if (!*button.afterRelease)
            ExpectShotIs(std::string(button.name) + "_up.png", menu.surface);
        ExpectShotIs(std::string(button.name) + "_back.png", menu.surface);
    }
    // New game has left the menu for the ferry.
    Picture game;
    LoadShot("game.png", &game);
    EXPECT_NE(PictureDifference(game.surface, menu.surface), "");
    ExpectNothingWrittenOutside();
}

TEST_F(MenuTest, HelpRunsOverNoGameAndComesBackToTheMenu)
{
    // The help scene's exit leads to a scene that does not exist: back to the
    // menu, with no game parked (the third background again). Its narration
    // is skipped line by line; the skip of the last line only ends it (the
    // page alone, the narration not started again), and the very next tap
    // leaves.
    std::ostringstream script;
    script << UntilMenu() << "down 40 200\nwait 1\nshot down.png\nup 40 200\nwait 30\nshot help.png\n"
           << SkipHelpNarration() << "wait 10\nshot skipped.png\n"
           << "tap 160 120\nwait 10\nshot back.png\n";
    GameRunResult run = Run(script.str());
    ASSERT_EQ(run.status, 0) << run.errorText;
    Picture pressed, menu;
    MenuWith("button_down_help.png", 27, 196, &pressed);
    MenuWith(nullptr, 0, 0, &menu);
    ExpectShotIs("down.png", pressed.surface);
    Picture help;
    LoadShot("help.png", &help);
    EXPECT_NE(PictureDifference(help.surface, menu.surface), "");
    ExpectShotIsPackagePicture("skipped.png", "back_90600.png");
    ExpectShotIs("back.png", menu.surface);
}

TEST_F(MenuTest, ExitShowsItsPictureAndEndsTheRun)
{
    const std::string last = shotDir + "last.png";
    GameRunResult run = Run(UntilMenu() + "down 150 200\nwait 1\nup 150 200\nwait 100\n", {"--screenshot", last});
    ASSERT_EQ(run.status, 0) << run.errorText;
    Picture pressed;
    MenuWith("button_down_exit.png", 110, 189, &pressed);
    ExpectShotIs("last.png", pressed.surface);
    ExpectNothingWrittenOutside();
}

TEST_F(MenuTest, TheFrontEndPicturesAreDecodedOnceARun)
{
    // The intro, New game, the jetty, back to the menu through the bag's menu
    // corner, and New game again, with the frame statistics written.
    std::ostringstream script;
    script << UntilMenu() << "tap 170 62\nwait 1546\n"
           << "tap 310 10\nwait 5\ntap 10 8\nwait 5\nshot menu.png\n"
           << "tap 170 62\nwait 30\n";
    const std::string stats = shotDir + "frames.csv";
    GameRunResult run = Run(script.str(), {"--frame-stats", stats});
    ASSERT_EQ(run.status, 0) << run.errorText;
    ExpectShotIsPackagePicture("menu.png", "back_MainMenuBackground.png");

    // The frames each picture and sound was loaded in, and the frames that built 90500.
    std::map<std::string, std::set<int64_t>> decoded, sounds;
    std::vector<int64_t> newGames;
    std::istringstream lines(ReadWholeFile(stats));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "frame,cpu_us,scene,pictures,sounds,videos");
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, ',');)
            fields.push_back(field);
        fields.resize(6);
        const int64_t frame = std::stoll(fields[0]);
        if (fields[2] == "90500")
            newGames.push_back(frame);
        std::istringstream pictures(fields[3]);
        for (std::string name; std::getline(pictures, name, ';');)
            decoded[name].insert(frame);
        std::istringstream loaded(fields[4]);
        for (std::string name; std::getline(loaded, name, ';');)
            sounds[name].insert(frame);
    }
    EXPECT_EQ(newGames.size(), 2u);
    const char* const frontEnd[] = {
        "back_MainMenuBackground.png", "back_MainMenuBackground2.png", "back_MainMenuBackground3.png",
        "back_CreditBackground.png", "button_down_new.png", "button_down_return.png", "button_down_save.png",
        "button_down_load.png", "button_down_credit.png", "button_down_exit.png", "button_down_option.png",
        "button_down_help.png", "OptionsBackground.png", "OptionSlider.png", "button_check.png",
        "message_reboot.png", "back_SaveLoadMenu_Save.png", "back_SaveLoadMenu_Load.png",
        "inv_cursor_eye.png", "inv_cursor_exit.png", "inv_cursor_hand.png", "inv_cursor_diag.png",
    };
    for (const char* name : frontEnd)
        EXPECT_EQ(decoded[name], std::set<int64_t>{0}) << name << " is decoded at start-up only";
    // So are the notebook's pictures, and the menu's music is loaded once for
    // every time the menu opens.
    int notebookPictures = 0;
    for (const auto& [name, frames] : decoded)
        if (name.rfind("note_", 0) == 0) {
            EXPECT_EQ(frames, std::set<int64_t>{0}) << name << " is decoded at start-up only";
            ++notebookPictures;
        }
    EXPECT_GE(notebookPictures, 2) << "the panel and at least one title";
    EXPECT_EQ(sounds["MainMenu.wav"], std::set<int64_t>{0});
    ExpectNothingWrittenOutside();
}
