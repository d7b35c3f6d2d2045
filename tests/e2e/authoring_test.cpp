// The author's tools end to end on the demo: starting anywhere (--scene,
// --flags, --carry, --at), the script's expectations and their failures, and
// the console's commands from a script.
#include <filesystem>
#include <fstream>

#include "e2e/e2e_fixture.h"
#include "kit/screenshot.h"

class AuthoringTest : public GameRunTest {};

namespace {

// The demo's yard: she stands at its first spawn, Tobias by his door.
constexpr const char* kYard = "10200";

struct ExpectCase {
    const char* name;
    std::vector<std::string> args;   // besides --headless, --script and --frames
    std::string script;
    std::string failure;             // the stderr line the run prints; empty: none
};

} // namespace

TEST_F(AuthoringTest, EachExpectationHoldsOrSaysWhatItGot)
{
    const std::string script = root + "/script.txt";
    const ExpectCase cases[] = {
        {"scene", {"--scene", kYard}, "wait 5\nexpect scene 10200\n", ""},
        {"scene, another", {"--scene", kYard}, "wait 5\nexpect scene 10100\n",
         script + ":2: expected scene 10100, got scene 10200"},
        {"scene, the menu", {}, "wait 1100\nexpect scene 90500\n",
         script + ":2: expected scene 90500, got the main menu"},
        {"flag", {"--scene", kYard}, "expect flag 71 1\nexpect flag 12 0\n", ""},
        {"flag, other value", {"--scene", kYard}, "expect flag 71 0\n",
         script + ":1: expected flag 71 to be 0, got 1"},
        {"carried", {"--scene", kYard, "--carry", "3"}, "expect carried 3\nexpect carried 1\n", ""},
        {"carried, not", {"--scene", kYard, "--carry", "3"}, "wait 1\nexpect carried 4\n",
         script + ":2: expected object 4 carried, got objects 1, 3 carried"},
        {"not carried", {"--scene", kYard, "--carry", "3"}, "expect not-carried 4\n", ""},
        {"not carried, carried", {"--scene", kYard, "--carry", "3"}, "expect not-carried 3\n",
         script + ":1: expected object 3 not carried, got it carried"},
        // The cottage starts Maren's remark as it is built.
        {"dialog", {"--scene", "10500"}, "wait 5\nexpect dialog\n", ""},
        {"dialog, none", {"--scene", kYard}, "wait 5\nexpect dialog\n",
         script + ":2: expected a dialog playing, got none"},
        {"at", {"--scene", kYard}, "wait 5\nexpect at 56 172 0\nexpect at 60 172 4\n", ""},
        {"at, too far", {"--scene", kYard}, "wait 5\nexpect at 160 120 10\n",
         script + ":2: expected the heroine within 10 pixels of (160, 120), got her at (56.0, 172.0), 116.3 pixels away"},
        {"at, no walk area", {"--scene", "10500"}, "expect at 160 120 10\n",
         script + ":1: expected the heroine within 10 pixels of (160, 120), got no heroine in this scene"},
        // A shot is taken from the working directory (shots/), a picture
        // from the script's directory.
        {"picture", {"--scene", kYard}, "wait 5\nshot same.png\nexpect picture shots/same.png\n", ""},
        {"picture, missing", {"--scene", kYard}, "wait 5\nexpect picture none.png\n",
         script + ":2: expected the frame to equal 'none.png', got no picture: '" + root +
             "/none.png' cannot be read"},
        {"sound", {"--scene", kYard}, "wait 70\nexpect sound\n", ""},
        {"not reached", {"--scene", kYard}, "wait 5\nquit\nexpect scene 10200\n",
         script + ":3: expected scene 10200, got the end of the run before this line"},
        {"not reached, --frames", {"--scene", kYard, "--frames", "3"}, "wait 5\nexpect scene 10200\n",
         script + ":2: expected scene 10200, got the end of the run before this line"},
    };
    for (const ExpectCase& c : cases) {
        GameRunResult run = Run(c.script, c.args);
        EXPECT_EQ(run.status, c.failure.empty() ? 0 : 3) << c.name << "\n" << run.errorText;
        EXPECT_EQ(run.errorText, c.failure.empty() ? "" : c.failure + "\n") << c.name;
    }
}

TEST_F(AuthoringTest, SilenceFailsTheSoundExpectation)
{
    // A second of the output paused (the window lost its focus) is silent
    // after the music before it; it plays again once resumed.
    GameRunResult run = Run("wait 70\nexpect sound\nsuspend\nwait 70\nexpect sound\nresume\nwait 70\nexpect sound\n",
                            {"--scene", kYard});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.errorText, root + "/script.txt:5: expected sound in the last second, got silence\n");

    // Both volumes 0: the output never opens.
    std::ofstream(dataDir + "Options.ini", std::ios::binary) << "SoundVolume=0\r\nMusicVolume=0\r\nLeftWriter=0\r\n";
    run = Run("wait 70\nexpect sound\n", {"--scene", kYard});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.errorText, root + "/script.txt:2: expected sound in the last second, got silence\n");
}

TEST_F(AuthoringTest, APictureExpectationNamesTheFirstPixelThatDiffers)
{
    ASSERT_EQ(Run("wait 5\nshot yard.png\n", {"--scene", kYard}).status, 0);
    Picture shot;
    LoadShot("yard.png", &shot);
    uint16_t& pixel = shot.surface.pixels[20 * shot.surface.pitch + 10];
    pixel = uint16_t(pixel ^ 0xFFFF);
    ASSERT_EQ(SurfaceSavePng(&shot.surface, (root + "/changed.png").c_str()), 0);
    const uint16_t changed = pixel, original = uint16_t(pixel ^ 0xFFFF);
    auto hex = [](uint16_t p) {
        char text[8];
        const unsigned r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        snprintf(text, sizeof text, "#%02X%02X%02X", r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
        return std::string(text);
    };

    // Every failed line is told and the run goes on: the shot after them is taken.
    GameRunResult run = Run("wait 5\nexpect picture changed.png\nexpect scene 1\nshot after.png\n", {"--scene", kYard});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.errorText, root + "/script.txt:2: expected the frame to equal 'changed.png', got 1 pixel different, "
                                    "the first at (10, 20): " +
                                 hex(original) + " where the picture has " + hex(changed) + "\n" + root +
                                 "/script.txt:3: expected scene 1, got scene 10200\n");
    EXPECT_TRUE(std::filesystem::exists(shotDir + "after.png"));
}

TEST_F(AuthoringTest, StartAnywhereClearsTheFlagsCarriesAndArrivesFromTheLevelGiven)
{
    struct Case {
        std::vector<std::string> args;
        std::string expectations;
    } cases[] = {
        // Her first spawn, the flags as New game leaves them and the scene's own.
        {{"--scene", kYard}, "expect at 56 172 0\nexpect flag 1 1\nexpect flag 71 1\nexpect flag 12 0\n"},
        // From the tower's level she stands at the exit to it, by either name.
        {{"--scene", kYard, "--at", "10300.krv"}, "expect at 184 120 0\n"},
        {{"--scene", kYard, "--at", "10300"}, "expect at 184 120 0\n"},
        // A level the yard has no exit to: her first spawn.
        {{"--scene", kYard, "--at", "10700.krv"}, "expect at 56 172 0\n"},
        {{"--scene", kYard, "--flags", "12,40,-71,5"},
         "expect flag 12 1\nexpect flag 40 1\nexpect flag 5 1\nexpect flag 71 1\nexpect flag 13 0\n"},
        {{"--scene", kYard, "--carry", "3,5"}, "expect carried 3\nexpect carried 5\nexpect not-carried 4\n"},
        // The storehouse's level has no first spawn: she stands at its first
        // exit, and walks from the first tap on, as after an intro.
        {{"--scene", "10400"}, "expect at 20 190 0\ntap 250 100\nwait 460\nexpect scene 10410\n"},
        // A video scene: its narration plays.
        {{"--scene", "10800"}, "expect scene 10800\nexpect dialog\n"},
    };
    for (const Case& c : cases) {
        GameRunResult run = Run("wait 5\nexpect scene " + c.args[1] + "\n" + c.expectations, c.args);
        EXPECT_EQ(run.status, 0) << c.args.back() << "\n" << run.errorText;
    }
}

TEST_F(AuthoringTest, StartAnywhereAnnouncesNothingAndCountsTheIntroAsSeen)
{
    // The same first frames with and without objects carried: nothing blinks
    // in the corner.
    ASSERT_EQ(Run("wait 5\nshot plain.png\n", {"--scene", kYard}).status, 0);
    Picture plain;
    LoadShot("plain.png", &plain);
    ASSERT_EQ(Run("wait 5\nshot carrying.png\n", {"--scene", kYard, "--carry", "3,4"}).status, 0);
    ExpectShotIs("carrying.png", plain.surface);

    // The menu from the bar, then New game: a game begins at the ferry, not
    // with the intro.
    GameRunResult run = Run("wait 10\ntap 305 15\nwait 3\ntap 10 8\nwait 3\nexpect scene 1\ntap 170 62\nwait 3\n"
                            "expect scene 90500\n",
                            {"--scene", kYard});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.errorText, root + "/script.txt:6: expected scene 1, got the main menu (over scene 10200)\n");
}

TEST_F(AuthoringTest, AStartTheDataCannotGiveIsACommandLineError)
{
    GameRunResult run = Run("wait 5\n", {"--scene", "12345"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errorText, "korvane2: --scene 12345: no scene 12345: the scene package holds no description "
                             "'12345.ini'\n");
    run = Run("wait 5\n", {"--scene", "10200", "--carry", "3,,4"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errorText,
              "korvane2: --carry takes object numbers separated by commas, not '3,,4'\nTry 'korvane2 --help'.\n");
}

TEST_F(AuthoringTest, ConsoleLinesChangeTheGameAndExpectationsSeeIt)
{
    // From the intro straight to the yard: she arrives at its first spawn, the
    // flag and the object are there at once, and the console's answers go to
    // stdout.
    const std::string script =
        "wait 5\n"
        "console scene 10200\n"
        "console flag 70 1\n"
        "console carry 3\n"
        "expect scene 10200\n"
        "expect flag 70 1\n"
        "expect carried 3\n"
        "wait 10\n"
        "expect at 56 172 0\n"
        "console flag 70\n"
        "console drop 3\n"
        "console flag 70 0\n"
        "expect not-carried 3\n"
        "expect flag 70 0\n"
        "console where\n"
        "console bogus\n";
    GameRunResult run = Run(script);
    EXPECT_EQ(run.status, 0) << run.errorText;
    EXPECT_EQ(run.outputText, "scene 10200\n"
                              "flag 70 is 1\n"
                              "object 3 carried\n"
                              "flag 70 is 1\n"
                              "object 3 dropped\n"
                              "flag 70 is 0\n"
                              "scene 10200 (game scene, level 10200.krv)\n"
                              "at 56.0,172.0 (level 140.0,430.0)\n"
                              "nearest waypoint 4 at 56.0,172.0, 0.0 pixels away\n"
                              // No game was started: the flags are as the program began (flag 1 is
                              // set by New game, and no condition reads it).
                              "flags set: 71\n"
                              "carried: 1\n"
                              "unknown command 'bogus' (help lists the commands)\n");
}

TEST_F(AuthoringTest, TheConsolesSceneChangeIsTheGamesOwn)
{
    // From scene to scene she arrives at the exit named after the level she
    // left, as a walk there would bring her; back from the storehouse's
    // close-up (no walk area) she stands where she stood.
    const std::string script =
        "wait 5\nconsole scene 10100\nwait 3\nexpect at 304 228 0\n"
        "console scene 10200\nwait 3\nexpect at 120 230 0\n"
        "console scene 10400\nwait 5\nexpect at 20 190 0\n"
        "tap 250 100\nwait 460\nexpect scene 10410\n"
        "console scene 10400\nwait 3\nexpect at 250 165 0\n";
    GameRunResult run = Run(script, {"--scene", kYard});
    EXPECT_EQ(run.status, 0) << run.errorText;
}

TEST_F(AuthoringTest, TheConsolesZonesAreTheAuthorsView)
{
    GameRunResult run = Run("wait 5\nconsole zones\n", {"--scene", "10300"});
    EXPECT_EQ(run.status, 0) << run.errorText;
    // The tower's foot: its zones as the F2 view labels them, its exits and
    // waypoints at their screen positions.
    const std::string& out = run.outputText;
    for (const char* line : {"scene 10300: 7 zones\n", "  D1011 Dialog at 40,0-280,70 if 1 sets 0\n",
                             "  P2 Drop at 158,88-205,183 if -20 sets 20\n",
                             "  E10450 Exit automatic if 21,-22 sets 22\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
    EXPECT_NE(out.find(" exits\n  to 10200.krv"), std::string::npos) << out;
    EXPECT_NE(out.find("the heroine at "), std::string::npos) << out;
}
