// Escape, pressed as the player presses it (the script's key lines). A video
// scene ends where it is exactly as the end of its stream ends it: the skipped
// intro shows the same first menu, a skipped stairs video leaves the heroine in
// the lamp room with the same flags, inventory and placement (her saved game is
// the same to the byte), a skipped ending shows the same end card. In a game
// scene Escape is the bag's menu button, taken only when a press on that button
// would be; anywhere else it changes nothing.
#include <filesystem>

#include "e2e/e2e_fixture.h"
#include "support/files.h"

namespace {

// A press and release of Escape, delivered before the next frame.
const char kEscape[] = "key ESCAPE down\nkey ESCAPE up\n";

// Fails unless the shot is of a video scene: the rows above its picture are
// black (a game scene draws its picture and the bag's tab there).
void ExpectVideoShown(const Picture& shot, const char* what)
{
    bool black = shot.surface.width == 320 && shot.surface.height == 240;
    for (int32_t y = 0; y < 10 && black; ++y)
        for (int32_t x = 0; x < 320 && black; ++x)
            black = shot.surface.pixels[y * shot.surface.pitch + x] == 0;
    EXPECT_TRUE(black) << "no video was playing when Escape was pressed (" << what << ")";
}

} // namespace

class EscapeSkipsVideos : public GameRunTest {};

TEST_F(EscapeSkipsVideos, TheIntroEndsInTheFirstMenuAndTheGameStartsAsAfterWatchingIt)
{
    // The menu shows on the third frame after the skip, as after the stream's
    // end (the intro's end, the start-up again, the menu). New game, chosen on
    // the walkthrough's frame, then plays to the walkthrough's first picture.
    const std::string script = "wait 300\nshot video.png\n" + std::string(kEscape) +
                               "wait 2\nshot before.png\nwait 1\nshot menu.png\nwait 1117\n" +
                               WalkthroughPart("wait 1420", "shot jetty.png") + "shot jetty.png\n";
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;
    Picture video, before;
    LoadShot("video.png", &video);
    ExpectVideoShown(video, "the intro");
    LoadShot("before.png", &before);
    EXPECT_EQ(PictureDifference(before.surface, video.surface), "") << "the menu showed early";
    ExpectShotGolden("menu.png", "walkthrough_menu");
    ExpectShotGolden("jetty.png", "walkthrough_jetty");
}

TEST_F(EscapeSkipsVideos, TheStairsLeaveHerInTheLampRoomAsWatchingThemDoes)
{
    // From the key dropped on the tower door: watched to the lamp room (the
    // walkthrough's frames), or skipped a little way up the stairs. Each run
    // then saves in slot 0, which records the scene, the flags, the inventory
    // and her placement.
    const std::string toTheDoor = WalkthroughPart("", "# the key on the door");
    const std::string toTheLampRoom = WalkthroughPart("# the key on the door", "shot lamproom.png");
    GameRunResult watched = Run(toTheDoor + toTheLampRoom + "shot lamproom.png\n" + SaveIn(0) + "quit\n");
    ASSERT_EQ(watched.status, 0) << watched.errorText;
    ExpectShotGolden("lamproom.png", "walkthrough_lamproom");
    const std::string savedWatched = ReadWholeFile(dataDir + "SAVE/000.sav");
    const std::string pictureWatched = ReadWholeFile(dataDir + "SAVE/000.bmp");
    ASSERT_NE(savedWatched, "");
    std::filesystem::remove(dataDir + "SAVE/000.sav");
    std::filesystem::remove(dataDir + "SAVE/000.bmp");

    // She walks to the door and the lock turns before the stairs begin (some 270
    // frames after the drop); 400 frames in, the stairs are halfway up.
    GameRunResult skipped = Run(toTheDoor + "wait 400\nshot video.png\n" + kEscape + "wait 100\nshot lamproom.png\n" +
                                SaveIn(0) + "quit\n");
    ASSERT_EQ(skipped.status, 0) << skipped.errorText;
    Picture video;
    LoadShot("video.png", &video);
    ExpectVideoShown(video, "the stairs");
    ExpectShotGolden("lamproom.png", "walkthrough_lamproom");
    EXPECT_EQ(ReadWholeFile(dataDir + "SAVE/000.sav"), savedWatched);
    EXPECT_EQ(ReadWholeFile(dataDir + "SAVE/000.bmp"), pictureWatched);
}

TEST_F(EscapeSkipsVideos, TheEndingLeadsToTheEndCardAndItsWayBackToTheMenu)
{
    const std::string script = WalkthroughPart("", "# the matches: the lamp lights") + "wait 400\nshot video.png\n" +
                               kEscape + "wait 200\nshot theend.png\n" +
                               WalkthroughPart("shot theend.png", "quit");
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;
    Picture video;
    LoadShot("video.png", &video);
    ExpectVideoShown(video, "the ending");
    ExpectShotGolden("theend.png", "walkthrough_theend");
    ExpectShotGolden("menu.png", "walkthrough_menu");
}

// Escape in the game's other places: in a game scene it opens the menu exactly
// as the bag's menu button does (the same menu, and Return resumes the same
// game), and only where that button could be pressed; elsewhere the run goes on
// exactly as without it.
struct EscapeCase {
    const char* name;
    std::string before;      // script text to the moment Escape is pressed
    const char* menu;        // the menu's background the press opens, or null: nothing happens
    const char* after;       // script text after the first shot (Return, a release...)
    // The bag's menu button, in the 14 frames that "wait 13" and Escape take.
    const char* bagMenu = "tap 310 10\nwait 10\ntap 10 8\n";
};

void PrintTo(const EscapeCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<EscapeCase> EscapeCases()
{
    const std::string jetty = ToTheJetty();
    return {
        {"StandingOnTheJetty", jetty, "back_MainMenuBackground.png", "tap 171 89\n"},
        {"WithTheBagOpen", jetty + "tap 310 10\nwait 10\n", "back_MainMenuBackground.png", "tap 171 89\n",
         "wait 12\ntap 10 8\n"},
        {"OnTheShelfWithoutAWalkArea", WalkthroughPart("", "tap 78 118"), "back_MainMenuBackground2.png",
         "tap 171 89\n"},
        {"WhileADialogLinePlays", jetty + "tap 30 128\nwait 300\n", nullptr, ""},
        {"WhileTheDivineEyePoints", jetty + "tap 310 10\nwait 10\ndown 16 24\nwait 2\nmove 228 100\nwait 2\n",
         nullptr, "up 228 100\n"},
        {"WhileDraggingFromTheBag", jetty + "tap 310 10\nwait 10\ndown 64 16\nwait 2\nmove 160 120\nwait 2\n",
         nullptr, "up 160 120\n"},
        {"WhileTheNotebookIsOpen", WalkthroughPart("", "tap 47 30"), nullptr, ""},
        {"WhileTheLampLights", WalkthroughPart("", "# the matches: the lamp lights") + "wait 20\n", nullptr, ""},
        {"OnTheEndCardWithoutTheBag", WalkthroughPart("", "shot theend.png"), nullptr, ""},
        {"InTheMainMenu", "wait " + std::to_string(kFirstMenuFrame) + "\n", nullptr, "tap 171 89\n"},
    };
}

class EscapeInPlay : public GameRunTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeInPlay, OpensTheMenuOnlyWhereTheBagsButtonWould)
{
    const EscapeCase& c = GetParam();
    const std::string tail = std::string("shot first.png\n") + c.after + "wait 100\nshot later.png\n";
    // The reference: the bag's menu button where Escape opens the menu, else no key.
    GameRunResult reference = Run(c.before + (c.menu ? c.bagMenu : "wait 14\n") + tail);
    ASSERT_EQ(reference.status, 0) << reference.errorText;
    Picture first, later;
    LoadShot("first.png", &first);
    LoadShot("later.png", &later);
    if (c.menu)
        ExpectShotIsPackagePicture("first.png", c.menu);

    GameRunResult run = Run(c.before + "wait 13\n" + kEscape + "wait 1\n" + tail);
    ASSERT_EQ(run.status, 0) << run.errorText;
    ExpectShotIs("first.png", first.surface);
    ExpectShotIs("later.png", later.surface);
}

INSTANTIATE_TEST_SUITE_P(Places, EscapeInPlay, ::testing::ValuesIn(EscapeCases()),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });
