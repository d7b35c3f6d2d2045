/*
 * Feeds level texts built in memory to LevelFileParse and checks both the values read and the
 * problems reported. Level() puts a fixed valid header in front of the exit and waypoint sections
 * a test supplies, Parse() runs the parser and bundles its results, and Mentions() searches the
 * problem list. Damage after the magic is expected to leave a usable level plus problems, while a
 * wrong magic makes the parse itself fail. The last test takes the parsed level one step further,
 * into LevelFileCheckGraph.
 */
#include "game/level_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Background line and four corners, 17 lines in all. Tests that check line numbers count on this
// length, so adding or removing a line here shifts their expected values.
const char* const kCorners =
    "Background \"court\"\n"
    "Top_Left\nAng 2144.2559 2099.584 0\nPos -196605 65535 1966050\n2DPos 0 300\n"
    "Top_Right\nAng 2144 2100 0\nPos 196605 65535 1966050\n2DPos 800 300\n"
    "Bottom_Right\nAng 2144 2100 0\nPos 196605 65535 983025\n2DPos 800 600\n"
    "Bottom_Left\nAng 2144 2100 0\nPos -196605 65535 983025\n2DPos 0 600\n";

std::string Level(const std::string& exits, const std::string& waypoints)
{
    return std::string("KRVL\n") + kCorners + exits + waypoints;
}

const std::string kOneExit = "NbDest 1\nExit 90 480 45 \"FirstSpawn.krv\" 1 0 1\n";
const std::string kThreeWaypoints =
    "NbWaypoints 3\n"
    "WP 400 500 0 1 1 0\n"
    "WP 300 480 1 2 0 0 2 0\n"
    "WP 120 470 2 1 1 0\n";

// One parse's return value, level and problems, kept together so that a test can check a
// successful parse that still reported something.
struct Parsed {
    bool ok;
    LevelFileData level;
    std::vector<LevelFileProblem> problems;
};

Parsed Parse(const std::string& text)
{
    Parsed p;
    p.ok = LevelFileParse(text.data(), uint32_t(text.size()), &p.level, &p.problems);
    return p;
}

// Matches `words` anywhere in a message. A `line` of 0 accepts a problem on any line; otherwise
// the same problem must match both the words and the line.
bool Mentions(const std::vector<LevelFileProblem>& problems, const std::string& words, uint32_t line = 0)
{
    for (const LevelFileProblem& p : problems)
        if (p.message.find(words) != std::string::npos && (line == 0 || p.line == line))
            return true;
    return false;
}

TEST(LevelFile, ReadsTheDocumentedExample)
{
    Parsed p = Parse(Level(kOneExit, kThreeWaypoints));
    ASSERT_TRUE(p.ok);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(p.problems.empty()) << p.problems.front().message;
    EXPECT_EQ(p.level.background, "court");
    // The comparison is exact, so the expected value is rounded to float as well; the double
    // 2144.2559 would not compare equal.
    EXPECT_EQ(p.level.corners[0].ang[0], (float)2144.2559);
    EXPECT_EQ(p.level.corners[0].pos[2], 1966050.0f);
    EXPECT_EQ(p.level.corners[2].screen[1], 600.0f);
    ASSERT_EQ(p.level.exitCount, 1u);
    EXPECT_EQ(p.level.exits[0].target, "FirstSpawn.krv");
    EXPECT_EQ(p.level.exits[0].radius, 45.0f);
    EXPECT_TRUE(p.level.exits[0].flag);
    EXPECT_EQ(p.level.exits[0].condition, 1);
    ASSERT_EQ(p.level.waypointCount, 3u);
    EXPECT_EQ(p.level.waypoints[1].neighbourCount, 2u);
    EXPECT_EQ(p.level.waypoints[1].neighbours[1], 2u);
    EXPECT_EQ(p.level.waypoints[2].line, 24u);
}

// The magic alone is enough for success, with or without a newline. Lower case, a leading UTF-8
// byte order mark, a cut magic and empty text are refused. The null problem list shows that a
// caller may leave it out.
TEST(LevelFile, MagicMustBeExact)
{
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"KRVL\n", true},
        {"KRVL", true},
        {"krvl\n", false},
        {"\xEF\xBB\xBFKRVL\n", false},
        {"KRV", false},
        {"", false},
    };
    for (const auto& c : cases) {
        LevelFileData level;
        EXPECT_EQ(LevelFileParse(c.text.data(), uint32_t(c.text.size()), &level, nullptr), c.ok) << c.text;
    }
}

// The negative case separates "one or more" from "not zero": -3 leaves the flag clear, while 7
// sets it.
TEST(LevelFile, ExitFlagIsOneOrMore)
{
    const struct {
        const char* flag;
        bool set;
    } cases[] = {{"0", false}, {"-3", false}, {"1", true}, {"7", true}};
    for (const auto& c : cases) {
        Parsed p = Parse(Level(std::string("NbDest 1\nExit 1 2 3 \"10010.krv\" ") + c.flag + " 0 1\n", kThreeWaypoints));
        ASSERT_EQ(p.level.exitCount, 1u);
        EXPECT_EQ(p.level.exits[0].flag, c.set) << c.flag;
    }
}

TEST(LevelFile, SecondNumberOfANeighbourPairHasNoEffect)
{
    Parsed a = Parse(Level(kOneExit, "NbWaypoints 1\nWP 1 2 0 1 0 9\n"));
    Parsed b = Parse(Level(kOneExit, "NbWaypoints 1\nWP 1 2 0 1 0 0\n"));
    EXPECT_EQ(a.level.waypoints[0].neighbourCount, b.level.waypoints[0].neighbourCount);
    EXPECT_EQ(a.level.waypoints[0].neighbours[0], b.level.waypoints[0].neighbours[0]);
}

TEST(LevelFile, KeepsTheFirst64Waypoints)
{
    std::string wps = "NbWaypoints 70\n";
    for (int i = 0; i < 70; ++i)
        wps += "WP " + std::to_string(i * 10) + " 5 " + std::to_string(i) + " 1 " + std::to_string(i == 0 ? 1 : i - 1) + " 0\n";
    Parsed p = Parse(Level(kOneExit, wps));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.level.waypointCount, 64u);
    EXPECT_EQ(p.level.waypoints[63].x, 630.0f);
    EXPECT_TRUE(Mentions(p.problems, "more than 64 waypoints"));
}

TEST(LevelFile, ExtraExitsAreReadAndDropped)
{
    std::string exits = "NbDest 14\n";
    for (int i = 0; i < 14; ++i)
        exits += "Exit " + std::to_string(i) + " 0 10 \"1001" + std::to_string(i % 10) + ".krv\" 1 0 1\n";
    Parsed p = Parse(Level(exits, kThreeWaypoints));
    EXPECT_EQ(p.level.exitCount, 12u);
    EXPECT_EQ(p.level.exits[11].x, 11.0f);
    // The waypoints after the dropped exits still read in step.
    ASSERT_EQ(p.level.waypointCount, 3u);
    EXPECT_EQ(p.level.waypoints[2].x, 120.0f);
    EXPECT_TRUE(Mentions(p.problems, "more than 12 exits", 32));
}

TEST(LevelFile, NeighbourRepairsAreReported)
{
    // Waypoint 0 declares 12 pairs, two over the limit of 10. All 12 must be consumed, or the
    // leftover numbers would be taken for the next record.
    std::string wps = "NbWaypoints 2\nWP 0 0 0 12 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 5 0 1 0\nWP 5 5 1 2 0 0 7 0\n";
    Parsed p = Parse(Level(kOneExit, wps));
    EXPECT_EQ(p.level.waypoints[0].neighbourCount, 10u);
    EXPECT_TRUE(Mentions(p.problems, "more than 10 neighbours"));
    // Index 7 does not exist: dropped, and the next record is still read in step.
    EXPECT_EQ(p.level.waypoints[1].neighbourCount, 1u);
    EXPECT_EQ(p.level.waypoints[1].y, 5.0f);
    EXPECT_TRUE(Mentions(p.problems, "names neighbour 7"));
}

TEST(LevelFile, WrongKeywordsAndEarlyEndAreProblemsNotFailures)
{
    std::string text = Level(kOneExit, "NbWaypoints 2\nWQ 1 2 0 1 1 0\n");
    Parsed p = Parse(text);
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(Mentions(p.problems, "expected \"WP\", found \"WQ\"", 22));
    EXPECT_TRUE(Mentions(p.problems, "the file ends"));
    // The declared count stands although the text holds one record; the second waypoint reads as
    // zeros.
    EXPECT_EQ(p.level.waypointCount, 2u);
    EXPECT_EQ(p.level.waypoints[1].x, 0.0f);
}

TEST(LevelFile, TextEndingEarlyReadsZerosWhateverBlanksFollow)
{
    // The declared records are kept, read as zeros, whether or not blanks follow
    // the last number.
    const struct {
        std::string tail;
        uint32_t exits;
        uint32_t waypoints;
        uint32_t neighbours; // of the last waypoint
    } cases[] = {
        {"NbDest 2", 2, 0, 0},
        {"NbDest 2\r\n", 2, 0, 0},
        {"NbDest 2\n \n", 2, 0, 0},
        {"NbDest 30\n", 12, 0, 0},
        {kOneExit + "NbWaypoints 1\nWP 5 6 0 3", 1, 1, 3},
        {kOneExit + "NbWaypoints 1\nWP 5 6 0 3\r\n", 1, 1, 3},
        {kOneExit + "NbWaypoints 1\nWP 5 6 0 40\n", 1, 1, 10},
    };
    for (const auto& c : cases) {
        // The tail goes in as the exits section with no waypoints after it, so the text ends
        // exactly where the case says.
        Parsed p = Parse(Level(c.tail, ""));
        ASSERT_TRUE(p.ok) << c.tail;
        EXPECT_EQ(p.level.exitCount, c.exits) << c.tail;
        EXPECT_EQ(p.level.waypointCount, c.waypoints) << c.tail;
        // Guards the index below: with a count of 0, the unsigned `c.waypoints - 1` would wrap
        // around.
        if (c.waypoints) {
            const LevelWaypointRecord& wp = p.level.waypoints[c.waypoints - 1];
            // Missing neighbours read as index 0, which exists, so they are kept: 3 declared gives
            // 3, and 40 declared is cut to 10.
            EXPECT_EQ(wp.neighbourCount, c.neighbours) << c.tail;
            EXPECT_EQ(wp.neighbours[0], 0u) << c.tail;
        }
        if (c.exits) {
            const LevelExitRecord& last = p.level.exits[c.exits - 1];
            // The cases with one exit use the complete kOneExit, hence radius 45; in the others
            // the text ends before any exit record.
            EXPECT_EQ(last.radius, c.exits == 1 ? 45.0f : 0.0f) << c.tail;
        }
        EXPECT_TRUE(Mentions(p.problems, "the file ends")) << c.tail;
    }
}

// Waypoint 0 is the reference point. In the second case 0 and 1 link to each other but nothing
// leads to 2; in the third, 0 leads to 1 but 1 has no neighbours to return by.
TEST(LevelFile, GraphMustBeConnectedBothWays)
{
    const struct {
        const char* waypoints;
        const char* problem;   // null: none
    } cases[] = {
        {"NbWaypoints 3\nWP 0 0 0 1 1 0\nWP 1 0 1 2 0 0 2 0\nWP 2 0 2 1 1 0\n", nullptr},
        {"NbWaypoints 3\nWP 0 0 0 1 1 0\nWP 1 0 1 1 0 0\nWP 2 0 2 0\n", "waypoint 2 cannot be reached"},
        {"NbWaypoints 2\nWP 0 0 0 1 1 0\nWP 1 0 1 0\n", "waypoint 1 has no way back"},
    };
    for (const auto& c : cases) {
        Parsed p = Parse(Level(kOneExit, c.waypoints));
        // A fresh list keeps the graph's problems apart from the parser's, so the null case proves
        // that the graph check itself reported nothing.
        std::vector<LevelFileProblem> problems;
        LevelFileCheckGraph(p.level, &problems);
        if (!c.problem)
            EXPECT_TRUE(problems.empty()) << c.waypoints;
        else
            EXPECT_TRUE(Mentions(problems, c.problem)) << c.waypoints;
    }
}

} // namespace
