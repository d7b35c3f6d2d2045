// korvane2-tool level: route, place, walk, arrive and info on the demo's levels,
// and unusable files and command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/walk/clevel.h"
#include "support/files.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

// Checks the tool's level commands by comparing what each run prints and returns with what CLevel
// computes inside the test. DemoLevels lists the demo's files and LoadDemoLevel parses them;
// waypoints and exits of the parsed level then supply the command arguments as well as the
// expected text, with Number giving floats the spelling the output must match. Small level texts
// written into the fixture's temporary directory cover the results the demo does not give: one-way
// edges, angles that wrap, and input that must be refused. Three statuses are told apart: 0 for an
// answer, 1 for "none" and 2 for unusable input.
const fs::path kScenes = fs::path(K2_SOURCE_DIR) / "demo" / "src" / "scenes";

std::vector<fs::path> DemoLevels()
{
    std::vector<fs::path> levels;
    for (const auto& entry : fs::directory_iterator(kScenes))
        if (entry.path().extension() == ".krv")
            levels.push_back(entry.path());
    // directory_iterator promises no order, so sorting keeps the sequence of levels, and of
    // failure messages, the same from run to run.
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Turns each char into one wchar_t without decoding anything, which is right for ASCII names such
// as "10100.krv" but not for UTF-8 text.
std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The level as the game loads it.
bool LoadDemoLevel(const fs::path& path, CLevel* level)
{
    // The level is given its bare file name below, without the directory, which is the form in
    // which exits name their targets.
    std::string text = ReadWholeFile(path);
    return level->LoadMemory(text.data(), uint32_t(text.size()), Widen(path.filename().string()).c_str());
}

// Splits at any run of white space, so a trailing newline adds no word and a blank line gives an
// empty list.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// getline drops the line feed, and a final one does not produce an extra empty entry, so back() is
// the last line printed.
std::vector<std::string> Lines(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// Nine significant digits are enough to tell any two floats apart and to read the same float back,
// so equal text means equal values. %g drops trailing zeros: 300.0f becomes "300". The longest
// result is well within 32 characters.
std::string Number(float value)
{
    char text[32];
    snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

// googletest makes a new fixture object for each TEST_F, so every test writes its level files into
// a directory of its own.
class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "k2-level-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        // Set only after mkdtemp has succeeded. After a fatal failure in SetUp googletest skips
        // the test body but still calls TearDown, which then gets an empty path and removes
        // nothing.
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    ToolRun Tool(const std::vector<std::string>& args) { return RunToolIn(dir, args); }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to the tool. Binary mode keeps the bytes exactly as
        // given.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }

    fs::path dir;
};

// Tries every ordered pair, since edges have a direction and a route from a to b does not prove
// one from b to a. A waypoint paired with itself is included and must also give a route.
TEST(DemoLevels, EveryPairOfWaypointsHasAWalkableRoute)
{
    std::vector<fs::path> levels = DemoLevels();
    // Without this an empty scene directory would let the loop below run zero times and the test
    // pass.
    ASSERT_GE(levels.size(), 5u);
    for (const fs::path& path : levels) {
        SCOPED_TRACE(path.filename().string());
        CLevel level(nullptr);
        ASSERT_TRUE(LoadDemoLevel(path, &level));
        ASSERT_GT(level.waypointCount, 1u);
        for (uint32_t from = 0; from < level.waypointCount; ++from)
            for (uint32_t to = 0; to < level.waypointCount; ++to) {
                // A new list for each pair, so nodes of the previous route cannot be taken for
                // this one.
                QeList route;
                ASSERT_TRUE(level.FindPath(level.waypoints[from].x, level.waypoints[from].y, level.waypoints[to].x,
                                           level.waypoints[to].y, &route))
                    << from << " -> " << to;
                // Starts and ends on the two waypoints, along edges, without a
                // waypoint twice.
                std::vector<const LevelWaypoint*> walked;
                // The list's items are untyped pointers to the level's own waypoints, not to
                // copies; the address comparisons and the subtraction below depend on that.
                for (QeListNode* at = route.Head(); at; at = at->next)
                    walked.push_back(static_cast<const LevelWaypoint*>(at->item));
                ASSERT_FALSE(walked.empty());
                EXPECT_EQ(walked.front(), &level.waypoints[from]);
                EXPECT_EQ(walked.back(), &level.waypoints[to]);
                // A route longer than the number of waypoints would have to visit one of them
                // twice.
                EXPECT_LE(walked.size(), size_t(level.waypointCount));
                for (size_t i = 1; i < walked.size(); ++i) {
                    const LevelWaypoint* a = walked[i - 1];
                    // Neighbours are stored as indices, so the pointer is turned back into its
                    // position in the waypoint array.
                    uint32_t next = uint32_t(walked[i] - level.waypoints);
                    // std::find returns the end pointer when nothing matches. The edge is looked
                    // up in the direction walked, among the neighbours of the waypoint being left.
                    EXPECT_NE(std::find(a->neighbours, a->neighbours + a->neighbourCount, next),
                              a->neighbours + a->neighbourCount);
                }
            }
    }
}

TEST_F(LevelToolTest, RoutePlaceWalkAndInfoOnEveryDemoLevel)
{
    for (const fs::path& path : DemoLevels()) {
        SCOPED_TRACE(path.filename().string());
        CLevel level(nullptr);
        ASSERT_TRUE(LoadDemoLevel(path, &level));
        const LevelWaypoint& first = level.waypoints[0];
        // Needs at least one waypoint: with a count of 0 the unsigned subtraction would wrap to
        // 4294967295. The test above asserts more than one for the same files.
        const uint32_t lastIndex = level.waypointCount - 1;
        const LevelWaypoint& last = level.waypoints[lastIndex];

        ToolRun route = Tool({"level", "route", path.string(), Number(first.x), Number(first.y), Number(last.x),
                               Number(last.y)});
        ASSERT_EQ(route.status, 0) << route.err;
        std::vector<std::string> indices = Words(route.out);
        ASSERT_FALSE(indices.empty());
        // The route is printed as waypoint indices. The query points are the exact positions of
        // the first and last waypoint, so these must be its two ends.
        EXPECT_EQ(indices.front(), "0");
        EXPECT_EQ(indices.back(), std::to_string(lastIndex));

        // She walks from the first waypoint to the last and stops on it.
        ToolRun walk = Tool({"level", "walk", path.string(), std::to_string(int(first.x)), std::to_string(int(first.y)),
                              std::to_string(int(last.x)), std::to_string(int(last.y))});
        ASSERT_EQ(walk.status, 0) << walk.err;
        std::vector<std::string> lines = Lines(walk.out);
        // A walk prints one line per frame, with the frame number in the first of five fields and,
        // in the last, 1 while she is walking and 0 once she stands.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(Words(lines.front())[0], "0");
        EXPECT_EQ(Words(lines.front())[4], "1");
        std::vector<std::string> end = Words(lines.back());
        ASSERT_EQ(end.size(), 5u);
        // The target was passed cut to whole numbers, yet the end is compared with the waypoint's
        // own position, because she stops on the waypoint and not on the point asked for.
        EXPECT_EQ(end[1], Number(last.x));
        EXPECT_EQ(end[2], Number(last.y));
        EXPECT_EQ(end[4], "0");
        // An upper bound on the frames, so a walk that drags on does not pass merely because it
        // ends correctly.
        EXPECT_LT(lines.size(), 2000u);

        // Her placement at every waypoint, in order on one level, as the game
        // computes it.
        std::vector<std::string> placeArgs = {"level", "place", path.string()};
        std::string expected;
        for (uint32_t i = 0; i < level.waypointCount; ++i) {
            // place accepts only whole numbers from 0 up, so the coordinates are cut to uint32_t
            // once and the same values go to the tool and to PlaceAt.
            const uint32_t x = uint32_t(level.waypoints[i].x), y = uint32_t(level.waypoints[i].y);
            placeArgs.push_back(std::to_string(x));
            placeArgs.push_back(std::to_string(y));
            float p[6];
            // One CLevel serves all waypoints, as one tool run does, in the same order; anything
            // an earlier placement changes in the level therefore affects both sides alike.
            level.PlaceAt(x, y, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
            for (int k = 0; k < 6; ++k)
                expected += Number(p[k]) + (k < 5 ? " " : "\n");
        }
        ToolRun place = Tool(placeArgs);
        EXPECT_EQ(place.status, 0) << place.err;
        // Compares the whole text, so the order of points, the spacing and the line ends count as
        // well as the six values per line.
        EXPECT_EQ(place.out, expected);

        ToolRun info = Tool({"level", "info", path.string()});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("waypoints: " + std::to_string(level.waypointCount)), std::string::npos);
        EXPECT_NE(info.out.find("problems: 0"), std::string::npos) << info.out;
    }
}

TEST_F(LevelToolTest, ArriveFindsTheDemosNamedExits)
{
    // Every door leads to a level that has an exit named after the level it
    // comes from: the heroine arrives there, not at the level's first spawn.
    int doors = 0;
    for (const fs::path& path : DemoLevels()) {
        CLevel level(nullptr);
        ASSERT_TRUE(LoadDemoLevel(path, &level));
        const std::string from = path.filename().string();
        for (uint32_t e = 0; e < level.exitCount; ++e) {
            const std::string target = level.exits[e].target.CStr();
            // FirstSpawn.krv marks a spawn point and not a door to another level, and a target
            // without a file in the scene directory has no level to arrive in.
            if (target == "FirstSpawn.krv" || !fs::exists(kScenes / target))
                continue;
            SCOPED_TRACE(from + " -> " + target);
            CLevel there(nullptr);
            ASSERT_TRUE(LoadDemoLevel(kScenes / target, &there));
            const LevelExit* arrival = there.FindArrivalExit(Widen(from).c_str());
            ASSERT_NE(arrival, nullptr);
            EXPECT_STREQ(arrival->target.CStr(), from.c_str());
            ToolRun run = Tool({"level", "arrive", (kScenes / target).string(), from});
            ASSERT_EQ(run.status, 0) << run.err;
            std::vector<std::string> words = Words(run.out);
            // Three words are required but only the position is compared below. The third need not
            // be the number stored with the exit: in NoRouteAndNoArrival an exit written with 20
            // is reported with 45.
            ASSERT_EQ(words.size(), 3u) << run.out;
            EXPECT_EQ(words[0], Number(arrival->x));
            EXPECT_EQ(words[1], Number(arrival->y));
            ++doors;
        }
    }
    // Fails if every exit was skipped, in which case nothing above would have been checked.
    EXPECT_GT(doors, 0);

    // A level name that no exit names: the first spawn, when there is one.
    ToolRun spawn = Tool({"level", "arrive", (kScenes / "10100.krv").string(), "99999.krv"});
    // Status 0 with three words shows that the fallback found a place; a level without a first
    // spawn gives status 1 and "none", as the next test shows.
    EXPECT_EQ(spawn.status, 0);
    EXPECT_EQ(Words(spawn.out).size(), 3u);
}

TEST_F(LevelToolTest, PlaceNormalisesOnceForAllPoints)
{
    // Left corners at z 4090 and right ones at 6: the centre line gives 0 at
    // every point, the second and third placements as the first.
    fs::path file = Write("00001.krv", "KRVL\nBackground \"b\"\n"
                                       "Top_Left Ang 0 0 4090 Pos 0 0 1000 2DPos 0 0\n"
                                       "Top_Right Ang 0 0 6 Pos 800 0 1000 2DPos 800 0\n"
                                       "Bottom_Right Ang 0 0 6 Pos 800 0 400 2DPos 800 600\n"
                                       "Bottom_Left Ang 0 0 4090 Pos 0 0 400 2DPos 0 600\n"
                                       "NbDest 0\nNbWaypoints 0\n");
    // The middle of the picture, 400 300, lies halfway between x 0 and 800 and between z 1000 and
    // 400, hence 400 and 700. It is asked for twice because converting the corner angles again on
    // the second call would change the result. 4090 is 6 short of 4096 and so counts as -6, giving
    // 1024 - 6 = 1018 on the left and 1024 + 6 = 1030 on the right, whose mean less 1024 is 0.
    ToolRun run = Tool({"level", "place", file.string(), "400", "300", "400", "300", "0", "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    // At the top-left corner: (0.5 x 1018 + 0.25 x 1030 + 0.25 x 1018) - 1024.
    EXPECT_EQ(run.out, "400 0 700 0 0 0\n400 0 700 0 0 0\n0 0 1000 0 0 -3\n");
}

TEST_F(LevelToolTest, NoRouteAndNoArrival)
{
    // Waypoint 0 at 100 100 names waypoint 1 as its neighbour, while waypoint 1 at 300 100 names
    // none, so the only edge runs from left to right. The single exit leads to 10100.krv, and
    // there is no first spawn to fall back on.
    fs::path file = Write("00002.krv", "KRVL\nBackground \"b\"\n"
                                       "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 0\n"
                                       "Top_Right Ang 0 0 0 Pos 800 0 0 2DPos 800 0\n"
                                       "Bottom_Right Ang 0 0 0 Pos 800 0 0 2DPos 800 600\n"
                                       "Bottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n"
                                       "NbDest 1 Exit 100 100 20 \"10100.krv\" 1 0 1\n"
                                       "NbWaypoints 2 WP 100 100 0 1 1 0 WP 300 100 1 0\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        // The complete expected output. In the second case both points belong to waypoint 0, so
        // the route is that one index. In the last, --frames 1 prints frames 0 and 1: she turns
        // from 180 to 90 before her position changes.
        std::string out;
    } cases[] = {
        {{"level", "route", file.string(), "300", "100", "100", "100"}, 1, "none\n"},
        {{"level", "route", file.string(), "100", "100", "-0.5", "100"}, 0, "0\n"},
        {{"level", "walk", file.string(), "300", "100", "100", "100"}, 1, "none\n"},
        {{"level", "arrive", file.string(), "10200.krv"}, 1, "none\n"},
        {{"level", "arrive", file.string(), "10100.krv"}, 0, "100 100 45\n"},
        {{"level", "walk", file.string(), "100", "100", "300", "100", "--frames", "1"}, 0,
         "0 100 100 180 1\n1 100 100 90 1\n"},
    };
    for (const Case& c : cases) {
        ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1] << " " << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[1];
    }
}

TEST_F(LevelToolTest, UnusableFilesAndCommandLines)
{
    // The four corners differ in their 2D positions, which is what makes a level usable; their
    // angles and 3D positions may all be zero.
    const std::string corners = "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 0\n"
                                "Top_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 0\n"
                                "Bottom_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\n"
                                "Bottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n";
    // A valid level, so the cases that use it can fail only because of their arguments.
    fs::path good = Write("good.krv", "KRVL\nBackground \"b\"\n" + corners + "NbDest 0 NbWaypoints 0");
    fs::path noMagic = Write("nomagic.krv", "krvl\nBackground \"b\"\n" + corners);
    // The first "Pos" in corners follows the top-left angles, so the substring starts there: the
    // nan line replaces just those angles and all else stays valid.
    fs::path nan = Write("nan.krv", "KRVL\nBackground \"b\"\nTop_Left Ang nan 0 0\n" + corners.substr(corners.find("Pos")));
    // With no corner lines the corners do not span a picture, which place and walk refuse with
    // different messages.
    fs::path flat = Write("flat.krv", "KRVL\nBackground \"b\"\n");
    struct Case {
        std::vector<std::string> args;
        // Matched as a part of the text, so wording around it may change. Among the numbers, 1e40
        // is too large for a float and 4294967296 is one more than a uint32_t holds.
        const char* message;   // expected in stderr
    } cases[] = {
        {{"level", "info", (dir / "missing.krv").string()}, "missing.krv"},
        {{"level", "info", noMagic.string()}, "KRVL"},
        {{"level", "route", nan.string(), "0", "0", "1", "1"}, "not a finite number"},
        {{"level", "place", flat.string(), "0", "0"}, "same 2D"},
        {{"level", "walk", flat.string(), "0", "0", "1", "1"}, "unusable level"},
        {{"level", "arrive", noMagic.string(), "x.krv"}, "KRVL"},
        {{"level", "route", good.string(), "0", "0", "1"}, "missing arguments"},
        {{"level", "route", good.string(), "0", "0", "1", "zero"}, "not a number"},
        {{"level", "route", good.string(), "0", "0", "1", "1e40"}, "not a number"},
        {{"level", "place", good.string(), "0", "0", "0"}, "pairs"},
        {{"level", "place", good.string(), "0", "-1"}, "whole number"},
        {{"level", "place", good.string(), "0", "4294967296"}, "whole number"},
        {{"level", "walk", good.string(), "0", "0", "1", "1", "--frame-ms", "-5"}, "--frame-ms"},
        {{"level", "walk", good.string(), "0", "0", "1", "1", "--frames"}, "needs a value"},
        {{"level", "walk", good.string(), "0", "0", "1.5", "1"}, "whole number"},
        {{"level"}, "route, place, walk, arrive, info"},
        {{"level", "fly", good.string()}, "route, place, walk, arrive, info"},
    };
    for (const Case& c : cases) {
        ToolRun run = Tool(c.args);
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << ": " << run.err;
        // Nothing may reach standard output on failure, so a caller reading it cannot mistake a
        // partial result for an answer.
        EXPECT_EQ(run.out, "") << shown;
    }
    // No level is named here, so --help has to be honoured before missing arguments are reported.
    for (const char* command : {"route", "place", "walk", "arrive", "info"}) {
        ToolRun help = Tool({"level", command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.out.find(std::string("usage: korvane2-tool level ") + command), std::string::npos);
    }
}

} // namespace
