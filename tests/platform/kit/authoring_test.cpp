// The kit's authoring parts on their own: what an expectation reports, the
// console's line editing and the picture it composes, and what --watch looks at.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "kit/console.h"
#include "kit/expect.h"
#include "kit/gamestate.h"
#include "kit/keys.h"
#include "kit/screenshot.h"
#include "kit/watch.h"
#include "support/temp_dir.h"

namespace {

// A text that does not parse is a failure that does not end the test: EXPECT_EQ prints the reason
// with the text, and the caller goes on with the expectation as it then stands.
KitExpectation Parse(const std::string& text)
{
    KitExpectation expectation;
    EXPECT_EQ(KitExpectParseText(text, &expectation), "") << text;
    return expectation;
}

TEST(KitExpect, SaysWhatItFoundInstead)
{
    KitGameState state;
    state.scene = 10200;
    // A flag's number is its index, so 1000 entries hold flags up to 999, and flag 12 is entry 12.
    state.flags.assign(1000, 0);
    state.flags[12] = 1;
    state.heroine = true;
    state.heroineX = 100.0f;
    state.heroineY = 50.0f;
    // Copied only after the fields are set, so the menu lies over scene 10200 and flag 12 still
    // reads 1 there. The state "empty" has the same screen but no scene, which is why its message
    // names the menu alone.
    KitGameState menu = state;
    menu.screen = "the main menu";
    KitGameState empty;
    empty.screen = "the main menu";
    struct Case {
        const char* expectation;
        const KitGameState* state;
        // The loudest sample is judged against KIT_EXPECT_SILENCE: that value itself still counts
        // as silence and one more is sound. The -1 in the other rows stands for no sound output,
        // as the last row shows.
        int32_t loudest;
        bool holds;
        const char* got;
    } cases[] = {
        {"scene 10200", &menu, -1, false, "the main menu (over scene 10200)"},
        {"scene 10200", &empty, -1, false, "the main menu"},
        {"flag 12 1", &menu, -1, true, ""},
        {"carried 3", &state, -1, false, "nothing carried"},
        {"not-carried 3", &state, -1, true, ""},
        // The distance is inclusive: 3, 4, 5.
        {"at 103 54 5", &state, -1, true, ""},
        {"at 103 54 4", &state, -1, false, "her at (100.0, 50.0), 5.0 pixels away"},
        {"sound", &state, KIT_EXPECT_SILENCE, false, "silence"},
        {"sound", &state, KIT_EXPECT_SILENCE + 1, true, ""},
        {"sound", nullptr, -1, false, "no sound output"},
    };
    for (const Case& c : cases) {
        KitExpectContext context;
        context.state = c.state;
        context.loudestSample = c.loudest;
        // Starts with a text that no case expects, so a row that holds and wants "" proves that
        // the evaluation empties the string and does not just leave it alone.
        std::string got = "unchanged";
        EXPECT_EQ(KitExpectEvaluate(Parse(c.expectation), context, &got), c.holds) << c.expectation;
        EXPECT_EQ(got, c.got) << c.expectation;
    }
}

TEST(KitExpect, APictureOfAnotherSizeOrNoPictureDoesNotMatch)
{
    const TempDir dir;
    KitSurface frame, small;
    ASSERT_EQ(SurfaceCreate(&frame, 320, 240), 0);
    ASSERT_EQ(SurfaceCreate(&small, 32, 24), 0);
    ASSERT_EQ(SurfaceSavePng(&frame, (dir / "frame.png").c_str()), 0);
    ASSERT_EQ(SurfaceSavePng(&small, (dir / "small.png").c_str()), 0);
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before an expectation reads it.
    std::ofstream(dir / "text.png") << "not a picture";
    KitExpectContext context;
    context.frame = &frame;
    // The slash is part of the directory here, and the message for text.png must name the file
    // with exactly one slash between directory and name.
    context.pictureDirectory = dir.Path() + "/";
    struct Case {
        std::string expectation;
        bool holds;
        std::string got;
    } cases[] = {
        {"picture frame.png", true, ""},
        // An absolute name is taken as it stands.
        {"picture " + dir / "frame.png", true, ""},
        {"picture small.png", false, "a 32 x 24 picture for the 320 x 240 frame"},
        {"picture text.png", false, "no picture: '" + dir / "text.png" + "' is not a PNG picture the kit reads"},
    };
    for (const Case& c : cases) {
        std::string got;
        EXPECT_EQ(KitExpectEvaluate(Parse(c.expectation), context, &got), c.holds) << c.expectation;
        EXPECT_EQ(got, c.got) << c.expectation;
    }
    // The same expectation held in the first case, so the missing frame is the one thing that can
    // make it fail now.
    context.frame = nullptr;
    std::string got;
    EXPECT_FALSE(KitExpectEvaluate(Parse("picture frame.png"), context, &got));
    EXPECT_EQ(got, "no frame shown yet");
    SurfaceFree(&frame);
    SurfaceFree(&small);
}

TEST(KitConsole, EditsItsLineAndGivesCommandsWithAHistory)
{
    KitConsole console;
    console.Open();
    std::string command;
    // A character outside ASCII, a tab and '#' (a script's comment) are dropped.
    EXPECT_EQ(console.Type("sc\xC3\xA9ne\t #1"), "scne 1");
    EXPECT_EQ(console.Line(), "scne 1");
    // Backspace takes the 1 from "scne 1" and leaves "scne ", to which "02" is added.
    console.Key(KIT_KEY_BACKSPACE, &command);
    console.Type("02");
    EXPECT_EQ(console.Line(), "scne 02");
    EXPECT_TRUE(console.Key(KIT_KEY_RETURN, &command));
    EXPECT_EQ(command, "scne 02");
    EXPECT_EQ(console.Line(), "");
    console.Type("   ");
    EXPECT_FALSE(console.Key(KIT_KEY_RETURN, &command)) << "a blank line is no command";
    // The spaces around the word are trimmed from the command, so it comes out as "where" whatever
    // the blank line before it left behind.
    console.Type("  where  ");
    EXPECT_TRUE(console.Key(KIT_KEY_RETURN, &command));
    EXPECT_EQ(command, "where");

    // The history now holds "scne 02" and "where"; the blank line did not join it. Up walks from
    // the newest to the oldest and stays there, so the third Up changes nothing. Down walks back,
    // and past the newest it gives an empty line.
    console.Key(KIT_KEY_UP, &command);
    EXPECT_EQ(console.Line(), "where");
    console.Key(KIT_KEY_UP, &command);
    EXPECT_EQ(console.Line(), "scne 02");
    console.Key(KIT_KEY_UP, &command);
    EXPECT_EQ(console.Line(), "scne 02");
    console.Key(KIT_KEY_DOWN, &command);
    EXPECT_EQ(console.Line(), "where");
    console.Key(KIT_KEY_DOWN, &command);
    EXPECT_EQ(console.Line(), "");

    // A command entered from a script while open empties the line and joins the history.
    console.Type("flag");
    console.Entered("zones");
    EXPECT_EQ(console.Line(), "");
    console.Key(KIT_KEY_UP, &command);
    EXPECT_EQ(console.Line(), "zones");

    // Text that is too long is cut to what fits, not refused as a whole.
    console.Type(std::string(300, 'x'));
    EXPECT_EQ(console.Line().size(), KitConsole::kMaxLine);
    console.Key(KIT_KEY_ESCAPE, &command);
    EXPECT_FALSE(console.IsOpen());
}

TEST(KitConsole, ShowsTheLastOutputLinesCutToTheScreen)
{
    KitConsole console;
    std::string output;
    for (int i = 0; i < 20; ++i)
        output += "line " + std::to_string(i) + "\n";
    // The 100 characters are wrapped at 78, giving rows of 78 and 22. With the twenty short lines
    // that makes 22 rows, of which the last kMaxOutputLines are kept. The closing newline adds no
    // empty row, so the 22 characters are the last one.
    output += std::string(100, 'y') + "\n";
    console.ShowOutput(output);
    const std::vector<std::string>& lines = console.OutputLines();
    ASSERT_EQ(lines.size(), KitConsole::kMaxOutputLines);
    EXPECT_EQ(lines[lines.size() - 3], "line 19");
    EXPECT_EQ(lines[lines.size() - 2], std::string(78, 'y'));
    EXPECT_EQ(lines.back(), std::string(22, 'y'));
}

TEST(KitConsole, IsDrawnOverACopyOfTheFrame)
{
    // KitConsoleCompose takes only the frame and draws the program's shared console, so a local
    // one would not show. Whatever is opened here must be closed again, or it stays open for later
    // users of that console.
    KitConsole& console = KitTheConsole();
    KitSurface frame;
    ASSERT_EQ(SurfaceCreate(&frame, 320, 240), 0);
    for (int32_t i = 0; i < 320 * 240; ++i)
        frame.pixels[i] = 0xFFFF;
    EXPECT_EQ(KitConsoleCompose(frame), &frame) << "closed: the frame itself";

    console.Open();
    console.Type("where");
    const KitSurface* shown = KitConsoleCompose(frame);
    ASSERT_NE(shown, &frame);
    // The line darkens the bottom rows; the frame itself is untouched.
    EXPECT_NE(shown->pixels[239 * shown->pitch + 300], 0xFFFF);
    // Row 100 is well above the line at the bottom and must come through as it was. Both samples
    // are in column 300, far to the right of the five typed letters, and use the composed
    // picture's own pitch.
    EXPECT_EQ(shown->pixels[100 * shown->pitch + 300], 0xFFFF);
    for (int32_t i = 0; i < 320 * 240; ++i)
        ASSERT_EQ(frame.pixels[i], 0xFFFF) << i;
    console.Close();
    EXPECT_EQ(KitConsoleCompose(frame), &frame);
    SurfaceFree(&frame);
}

// Time is a number handed to the watch, so these tests never sleep. Each test has a directory of
// its own.
class KitWatch : public testing::Test {
protected:
    void Write(const std::string& relative, const std::string& text) { dir.Write(relative, text); }
    // Looks twice at least 500 ms apart: what the second look reports.
    bool Settled(KitDataWatch* watch)
    {
        // A change is expected at the second look, once it has stood still for a whole interval.
        // If the first look already reports, the result is false and the second Poll is not made.
        m_now += KitDataWatch::kPollMs;
        const bool first = watch->Poll(m_now);
        m_now += KitDataWatch::kPollMs;
        return !first && watch->Poll(m_now);
    }

    const TempDir dir;
    // Runs on through all calls of Settled and is also given to Start, so that the intervals are
    // counted on one clock.
    uint64_t m_now = 0;
};

TEST_F(KitWatch, SeesTheGamesDataChangeAndNotWhatTheGameWrites)
{
    Write("SCENE/Demo_Scenes.epk", "one");
    Write("MainMenu.wav", "tune");
    KitDataWatch watch;
    // Start takes the files as they are now for its starting point, so they have to be written
    // before it.
    watch.Start(dir.Path(), m_now);
    EXPECT_FALSE(Settled(&watch)) << "nothing changed";

    // The cases share one watch and run in order, each on the files the last one left;
    // MainMenu.wav has to exist until its own case removes it. The package goes from three bytes
    // to four, so its size differs even if both writes get the same time stamp.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool seen;
    } cases[] = {
        {"a package grows", [&] { Write("SCENE/Demo_Scenes.epk", "two!"); }, true},
        {"a loose file is added", [&] { Write("MUSIC/m_new.wav", "x"); }, true},
        {"a file goes", [&] { std::filesystem::remove(dir / "MainMenu.wav"); }, true},
        {"a saved game", [&] { Write("SAVE/000.sav", "game"); }, false},
        {"a screenshot", [&] { Write("screenshots/korvane2-001.png", "png"); }, false},
        {"the options", [&] { Write("Options.ini", "SoundVolume=3"); }, false},
        {"a writer's temporary", [&] { Write("DATA/Graphics.epk.new-12345678", "half"); }, false},
        {"a link to elsewhere", [&] { symlink("/etc/hostname", (dir / "link").c_str()); }, false},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Settled(&watch), c.seen) << c.what;
        // The second round shows that a reported change has become the new starting point, and
        // that an ignored one is not reported late.
        EXPECT_FALSE(Settled(&watch)) << c.what << ": told once";
    }
}

TEST_F(KitWatch, WaitsForAChangeToSettleAndLooksNoMoreOftenThanItsRate)
{
    Write("DATA/Graphics.epk", "a");
    KitDataWatch watch;
    watch.Start(dir.Path(), 0);
    Write("DATA/Graphics.epk", "ab");
    EXPECT_FALSE(watch.Poll(KitDataWatch::kPollMs - 1)) << "too soon to look";
    EXPECT_FALSE(watch.Poll(KitDataWatch::kPollMs)) << "changed, not settled";
    Write("DATA/Graphics.epk", "abc");   // still being written
    // The file grew from "ab" to "abc" since the last look, so the wait begins again.
    EXPECT_FALSE(watch.Poll(2 * KitDataWatch::kPollMs));
    // Nothing differs from the look before, so the change has settled and is told, once.
    EXPECT_TRUE(watch.Poll(3 * KitDataWatch::kPollMs));
    EXPECT_FALSE(watch.Poll(4 * KitDataWatch::kPollMs));
}

} // namespace
