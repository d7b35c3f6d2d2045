// korvane2-tool new: a game made into a temporary directory builds with its
// build.sh, passes lint, plays to its end with its own test script, places the
// heroine on the floor under every tap, and shows its title in the window's
// first menu frame. Titles and directories it cannot use are refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/font.h"
#include "kit/image.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

// The title: Latin-1 beyond ASCII, as the game's font draws it.
const char* const kTitle = "Le Caf\xc3\xa9";        // UTF-8 on the command line
const char* const kTitleLatin1 = "Le Caf\xe9";      // as the pictures and Lang.txt hold it

// One game for the whole suite: made, then built with its build.sh.
class NewGame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir();
        made = RunToolIn(dir->Path(), {"new", "src", "--title", kTitle}, 300);
        buildStatus = RunShell("cd " + ShellQuote(dir->Path()) + " && KORVANE2_TOOL=" +
                                ShellQuote(std::string(K2_BINARY_DIR) + "/korvane2-tool") + " src/build.sh game",
                            &buildOutput);
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    static std::string Src(const std::string& relative) { return *dir / ("src/" + relative); }
    static std::string Game() { return *dir / "game"; }

    static TempDir* dir;
    static ToolRun made;
    static int buildStatus;
    static std::string buildOutput;
};
TempDir* NewGame::dir = nullptr;
ToolRun NewGame::made;
int NewGame::buildStatus = -1;
std::string NewGame::buildOutput;

TEST_F(NewGame, BuildsWithItsScriptAndPassesLint)
{
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    EXPECT_NE(made.out.find("src: the sources of \"" + std::string(kTitle) + "\""), std::string::npos) << made.out;
    ASSERT_EQ(buildStatus, 0) << buildOutput;
    EXPECT_NE(buildOutput.find("built "), std::string::npos) << buildOutput;
    // Lint finds nothing at all: no error and no warning.
    std::string out;
    EXPECT_EQ(RunTool(ShellQuote("lint") + " " + ShellQuote(Game()), &out), 0);
    EXPECT_EQ(out, "");
    // The three packages and the loose files the front end needs.
    for (const char* file : {"SCENE/Demo_Scenes.epk", "DATA/Graphics.epk", "DATA/Demo_Lang.epk", "DATA/90000.krv",
                             "MainMenu.wav", "MUSIC/click.wav", "MUSIC/TestSound.wav", "MUSIC/TestMusic.wav",
                             "Options.ini", "icon.png", "Maren_anim.Qem", "Maren_3.Qem", "SAVE"})
        EXPECT_TRUE(fs::exists(Game() + "/" + file)) << file;
    // The title stands in the story as the font draws it.
    EXPECT_NE(ReadWholeFile(Src("lang/Lang.txt")).find(std::string("Welcome to ") + kTitleLatin1 + "."),
              std::string::npos);
}

TEST_F(NewGame, ItsTestScriptPlaysItToItsEnd)
{
    ASSERT_EQ(buildStatus, 0) << buildOutput;
    ToolRun run = RunToolIn(dir->Path(), {"test", "game", "src/tests/walkthrough.txt"}, 300);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "PASS src/tests/walkthrough.txt\n1 passed, 0 failed\n") << run.err;

    // The same script with the study where the hall is: it fails there, and says so.
    std::string script = ReadWholeFile(Src("tests/walkthrough.txt"));
    const size_t at = script.find("expect scene 10100");
    ASSERT_NE(at, std::string::npos);
    script.replace(at, 18, "expect scene 10200");
    dir->Write("wrong.txt", script);
    const int line = int(std::count(script.begin(), script.begin() + long(at), '\n')) + 1;
    run = RunToolIn(dir->Path(), {"test", "game", "wrong.txt"}, 300);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("FAIL wrong.txt: an expectation failed (status 3)\n  wrong.txt:" + std::to_string(line) +
                           ": expected scene 10200, got scene 10100\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("0 passed, 1 failed\n"), std::string::npos) << run.out;
}

// Wherever she is sent on the walk area, the game's placement puts her feet on
// the floor under the point (the kit's projection of her mesh position) and
// gives her a height that suits the room.
TEST_F(NewGame, ItsLevelsPlaceTheHeroineOnTheFloorUnderTheTap)
{
    ASSERT_EQ(made.status, 0);
    for (const char* level : {"scenes/10100.krv", "scenes/10200.krv"}) {
        SCOPED_TRACE(level);
        const std::string text = ReadWholeFile(Src(level));
        LevelFileData data;
        std::vector<LevelFileProblem> problems;
        ASSERT_TRUE(LevelFileParse(text.data(), uint32_t(text.size()), &data, &problems));
        EXPECT_TRUE(problems.empty());
        LevelFileCheckGraph(data, &problems);
        EXPECT_TRUE(problems.empty()) << problems[0].message;
        const float left = data.corners[0].screen[0], top = data.corners[0].screen[1];
        const float right = data.corners[2].screen[0], bottom = data.corners[2].screen[1];
        std::vector<std::pair<float, float>> points;
        std::string args = "level place " + ShellQuote(Src(level));
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 4; ++i) {
                points.emplace_back(left + (right - left) * i / 4, top + (bottom - top) * j / 4);
                args += " " + std::to_string(int(points.back().first)) + " " + std::to_string(int(points.back().second));
            }
        std::string out;
        ASSERT_EQ(RunTool(args, &out), 0) << out;
        std::istringstream lines(out);
        for (const auto& p : points) {
            double x, y, z, ax, ay, az;
            ASSERT_TRUE(lines >> x >> y >> z >> ax >> ay >> az) << out;
            // The kit's projection of a mesh position: the eye 524 288 units
            // before the origin, a focal length of 480 pixels.
            const double distance = z + 524288.0;
            const double sx = 160 + 480 * x / distance, sy = 120 + 480 * y / distance;
            const double wantX = int(p.first) / 2.5, wantY = int(p.second) / 2.5;
            EXPECT_LT(std::hypot(sx - wantX, sy - wantY), 2.5) << "at level " << p.first << " " << p.second;
            // Her standing mesh is 427 623 units tall.
            const double height = 480 * 427623.0 / distance;
            EXPECT_GT(height, 50);
            EXPECT_LT(height, 100);
        }
    }
}

// The window plays it: its first menu frame, screenshot with F12, is the menu
// background with the title drawn in the game's font, and the headless replay
// of the window's recording shows the same frame.
TEST_F(NewGame, TheWindowShowsTheTitleInItsFirstMenuFrame)
{
    ASSERT_EQ(buildStatus, 0) << buildOutput;
    std::string out;
    const int status =
        RunShell(ShellQuote(std::string(K2_SOURCE_DIR) + "/tests/tools/new_game_window.sh") + " " +
                  ShellQuote(std::string(K2_BINARY_DIR) + "/korvane2") + " " + ShellQuote(Game()) + " " +
                  ShellQuote(*dir / "window"),
              &out);
    if (status == 77)
        GTEST_SKIP() << out;
    ASSERT_EQ(status, 0) << out;

    auto decode = [](const std::string& path, KitSurface* surface) {
        const std::string bytes = ReadWholeFile(path);
        return ImageDecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), surface, nullptr) == 0;
    };
    KitSurface window, replay, menu;
    ASSERT_TRUE(decode(*dir / "window/window.png", &window));
    ASSERT_TRUE(decode(*dir / "window/replay.png", &replay));
    ASSERT_TRUE(decode(Src("graphics/back_MainMenuBackground3.png"), &menu));
    ASSERT_EQ(window.width, 320);
    ASSERT_EQ(window.height, 240);
    auto same = [](const KitSurface& a, const KitSurface& b) {
        if (a.width != b.width || a.height != b.height)
            return false;
        for (int32_t y = 0; y < a.height; ++y)
            if (memcmp(a.pixels + size_t(y) * size_t(a.pitch), b.pixels + size_t(y) * size_t(b.pitch),
                       size_t(a.width) * 2) != 0)
                return false;
        return true;
    };
    EXPECT_TRUE(same(window, replay)) << "the window and its headless replay show different frames";
    EXPECT_TRUE(same(window, menu)) << "the first menu frame is not the menu background of a game not yet started";

    // The title, in the game's font at twice its size: every pixel of its
    // glyphs is in the frame, in the font's own colour, somewhere in the top rows.
    const std::string fontBytes = ReadWholeFile(Src("graphics/font.bmp"));
    KitSurface font;
    ASSERT_EQ(DisplayLoadSurface(nullptr, &font, fontBytes.data(), uint32_t(fontBytes.size())), 0);
    SurfaceSetColorKey(&font, 0xFF00FF);
    ASSERT_EQ(SurfaceMakeFont(&font, 256), 0);
    const uint16_t key = KitColorTo565(0xFF00FF);
    struct Pixel {
        int32_t x, y;
        uint16_t colour;
    };
    std::vector<Pixel> glyphs;
    int32_t penX = 0;
    for (unsigned char c : std::string(kTitleLatin1)) {
        for (int32_t row = 1; row < font.height; ++row)
            for (int32_t col = 0; col < font.glyphWidth[c]; ++col) {
                const uint16_t p = font.pixels[size_t(row) * size_t(font.pitch) + size_t(font.glyphX[c] + col)];
                if (p != key)
                    for (int32_t s = 0; s < 4; ++s)
                        glyphs.push_back({penX + 2 * col + s % 2, 2 * (row - 1) + s / 2, p});
            }
        penX += 2 * (font.glyphWidth[c] + 1);
    }
    ASSERT_FALSE(glyphs.empty());
    bool found = false;
    for (int32_t oy = 0; oy < 60 && !found; ++oy)
        for (int32_t ox = 0; ox + penX <= 320 && !found; ++ox) {
            bool all = true;
            for (const Pixel& g : glyphs)
                if (window.pixels[size_t(oy + g.y) * size_t(window.pitch) + size_t(ox + g.x)] != g.colour) {
                    all = false;
                    break;
                }
            found = all;
        }
    EXPECT_TRUE(found) << "the title is not drawn in the game's font in the first menu frame";
    SurfaceFree(&font);
    SurfaceFree(&window);
    SurfaceFree(&replay);
    SurfaceFree(&menu);
}

TEST(NewGameTitles, WhatItTakesAndWhatItRefuses)
{
    TempDir dir;
    dir.Write("taken/file", "x");
    dir.Write("a-file", "x");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"new", "g1", "--title", ""}, "it is empty"},
        {{"new", "g2", "--title", "   "}, "it is empty"},
        {{"new", "g3", "--title", "Tab\tbed"}, "it holds a control character"},
        {{"new", "g4", "--title", "\xce\xa9mega"}, "the character U+03A9 is not one the game's font draws"},
        {{"new", "g5", "--title", "Bad\xff"}, "it is not UTF-8 text"},
        {{"new", "g6", "--title", "Caf\xc3"}, "it is not UTF-8 text"},
        {{"new", "g7", "--title", std::string(60, 'W')}, "is too long"},
        {{"new", "taken", "--title", "T"}, "taken is not empty"},
        {{"new", "a-file", "--title", "T"}, "a-file exists and is not a directory"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunToolIn(dir.Path(), c.args, 60);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        if (c.args[1][0] == 'g') {
            EXPECT_FALSE(fs::exists(dir / c.args[1])) << "written for a refused title: " << c.args[1];
        }
    }
    EXPECT_EQ(dir.Read("taken/file"), "x");
    // Without --title the title is the directory's name, also when given with "/.".
    fs::create_directories(dir / "The Cellar");
    const ToolRun named = RunToolIn(dir.Path(), {"new", "The Cellar/."}, 300);
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("the sources of \"The Cellar\""), std::string::npos) << named.out;
    EXPECT_EQ(RunToolIn(dir.Path(), {"new"}, 60).status, 2);
}

} // namespace
