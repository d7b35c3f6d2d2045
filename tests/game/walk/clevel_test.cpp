// CLevel: loading, placement, exit hit tests and arrival exits on small levels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/walk/clevel.h"
#include "game/walk/level_fixture.h"

namespace {

// Builds short level texts, loads them into CLevel and checks what the level then holds and
// answers. LevelSource joins the header, corners, exits and waypoints, and LoadLevel hands the
// bytes to LoadMemory, so no level file is read from disk. The placement and exit tests then query
// a loaded level, and those queries change it: PlaceAt rewrites the corner angles and NextExitAt
// moves exitCursor. Because of that, the order of calls on one level matters, and the tests check
// the stored state as well as the returned values.
const char* const kTwoWaypoints = "NbWaypoints 2\nWP 100 100 0 1 1 0\nWP 200 100 1 1 0 0\n";

// Checks that a refused load left the level as its constructor made it. The corner defaults are
// unusual non-zero values compared exactly, so a corner that a failed load had partly filled or
// zeroed would show up here.
void ExpectConstructed(const CLevel& level)
{
    EXPECT_EQ(level.exitCount, 0u);
    EXPECT_EQ(level.waypointCount, 0u);
    EXPECT_TRUE(level.fileName.empty());
    EXPECT_TRUE(level.backgroundName.empty());
    for (const LevelCorner& corner : level.corners) {
        EXPECT_EQ(corner.pos[0], -196605.0f);
        EXPECT_EQ(corner.pos[2], 1966050.0f);
        EXPECT_EQ(corner.ang[0], 2144.2559f);
    }
}

TEST(CLevelLoad, KeepsNamesAndRecords)
{
    CLevel level(nullptr);
    // An exit line gives x, y, radius, quoted name, flag, value and condition. A waypoint line
    // gives x, y, its index and a neighbour count, then that many pairs whose first number is the
    // neighbour's index.
    ASSERT_TRUE(LoadLevel(&level,
                          LevelSource("NbDest 2\nExit 90 480 45 \"FirstSpawn.krv\" 1 7 1\n"
                                      "Exit 700 500 30 \"10200.krv\" 0 0 -12\n",
                                      "NbWaypoints 3\nWP 400 500 0 1 1 0\nWP 300 480 1 2 0 0 2 0\nWP 120 470 2 1 1 0\n"),
                          L"10100.krv"));
    EXPECT_EQ(level.fileName, L"10100.krv");
    EXPECT_EQ(level.backgroundName, L"back_00001.png");
    // Corners are stored in the order of the text: top left, top right, bottom right, bottom left.
    // Index 2 is therefore the bottom right corner with z 400, and index 1 the top right one with
    // screen x 800.
    EXPECT_EQ(level.corners[2].pos[2], 400.0f);
    EXPECT_EQ(level.corners[1].screen[0], 800.0f);
    ASSERT_EQ(level.exitCount, 2u);
    EXPECT_STREQ(level.exits[1].target.CStr(), "10200.krv");
    EXPECT_STREQ(level.exits[1].targetCopy, "10200.krv");
    EXPECT_EQ(level.exits[1].condition, -12);
    EXPECT_EQ(level.exits[0].value, 7);
    EXPECT_EQ(level.exits[0].radius, 45.0f);
    ASSERT_EQ(level.waypointCount, 3u);
    EXPECT_EQ(level.waypoints[1].neighbourCount, 2u);
    // Waypoint 1 is written as "1 2 0 0 2 0": index 1, two neighbours, then the pairs (0, 0) and
    // (2, 0). The second neighbour is thus 2, the first number of the second pair.
    EXPECT_EQ(level.waypoints[1].neighbours[1], 2u);
    EXPECT_EQ(level.waypoints[2].x, 120.0f);
}

// Files the game must not take as a walk area: the level stays as constructed.
TEST(CLevelLoad, RefusesUnusableFiles)
{
    // This text loads as it stands, as the placement tests show, so the magic and byte-order mark
    // rows built from it fail for their one defect.
    const std::string plain = LevelSource("NbDest 0", kTwoWaypoints);
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"three bytes", "KRV"},
        {"lower-case magic", "krvl" + plain.substr(4)},
        {"byte-order mark", "\xEF\xBB\xBF" + plain},
        {"NaN corner angle", LevelSource("NbDest 0", kTwoWaypoints,
                                         std::string(kPlainCorners).replace(std::string(kPlainCorners).find("100"), 3, "nan"))},
        {"infinite exit radius", LevelSource("NbDest 1\nExit 1 1 inf \"a\" 1 0 1", kTwoWaypoints)},
        {"waypoint beyond float range", LevelSource("NbDest 0", "NbWaypoints 1\nWP 1e39 0 0 0")},
        {"top corners share x",
         LevelSource("NbDest 0", kTwoWaypoints,
                     "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 5 0\nTop_Right Ang 0 0 0 Pos 0 0 0 2DPos 5 0\n"
                     "Bottom_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\nBottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n")},
        {"right corners share y",
         LevelSource("NbDest 0", kTwoWaypoints,
                     "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 0\nTop_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\n"
                     "Bottom_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\nBottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n")},
        {"left corners share y",
         LevelSource("NbDest 0", kTwoWaypoints,
                     "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\nTop_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 0\n"
                     "Bottom_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\nBottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n")},
        {"width whose reciprocal overflows",
         LevelSource("NbDest 0", kTwoWaypoints,
                     "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 0\nTop_Right Ang 0 0 0 Pos 0 0 0 2DPos 1e-40 0\n"
                     "Bottom_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\nBottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n")},
        {"text that ends inside the corners", "KRVL\nBackground \"x\"\nTop_Left Ang 1 2 3 Pos 4 5 6 2DPos 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLevel level(nullptr);
        EXPECT_FALSE(LoadLevel(&level, c.text));
        // A refusal must leave nothing half done. In the infinite radius row, for example, the
        // background and the four corners stand in good order before the defect, yet the level
        // must still show its constructed names and corners.
        ExpectConstructed(level);
        std::string copy = c.text;   // the parser must not need a terminator
        // The second attempt runs on the level that has just refused the same text, so a failed
        // load must not make the next one succeed.
        EXPECT_FALSE(level.LoadMemory(copy.data(), uint32_t(copy.size()), L"x.krv"));
    }
}

TEST(CLevelLoad, RepairsWhatDoesNotFit)
{
    // 70 waypoints: the first 64 are kept, the rest of the file is not read.
    std::string waypoints = "NbWaypoints 70\n";
    // Waypoint i lies at x = 10 i and has one neighbour, i + 1, with waypoint 69 leading back to
    // 0. The link from 63 to 64 is the one that crosses the limit of 64 kept waypoints.
    for (int i = 0; i < 70; ++i)
        waypoints += "WP " + std::to_string(i * 10) + " 5 " + std::to_string(i) + " 1 " + std::to_string((i + 1) % 70) + " 0\n";
    std::string exits = "NbDest 14\n";
    // Exit i is named after its number and carries the file flag i - 1, so the first four exits
    // have -1, 0, 1 and 2, the values around the threshold tested below.
    for (int i = 0; i < 14; ++i)
        exits += "Exit 1 2 3 \"" + std::to_string(i) + ".krv\" " + std::to_string(i - 1) + " 0 1\n";
    CLevel level(nullptr);
    ASSERT_TRUE(LoadLevel(&level, LevelSource(exits, waypoints)));
    EXPECT_EQ(level.waypointCount, 64u);
    EXPECT_EQ(level.waypoints[63].x, 630.0f);
    // Waypoint 62 leads to 63, the last one kept, so its link survives. A stored neighbour must be
    // below waypointCount, or a route search would follow it out of the level.
    EXPECT_EQ(level.waypoints[62].neighbourCount, 1u);
    EXPECT_EQ(level.waypoints[63].neighbourCount, 0u) << "its neighbour 64 does not exist";
    // Surplus exits are dropped from the end without refusing the file: of 0.krv to 13.krv, the
    // first twelve stay and 11.krv is the last.
    ASSERT_EQ(level.exitCount, 12u);
    EXPECT_STREQ(level.exits[11].target.CStr(), "11.krv");
    // The flag is the file value >= 1.
    EXPECT_FALSE(level.exits[0].flag);   // -1
    EXPECT_FALSE(level.exits[1].flag);   // 0
    EXPECT_TRUE(level.exits[2].flag);    // 1
    EXPECT_TRUE(level.exits[3].flag);    // 2

    // The second number of a neighbour pair has no effect.
    CLevel a(nullptr), b(nullptr);
    // The two levels differ in one number, 9 against 0. With four waypoints 9 is no index, so this
    // also shows that the second number is not checked as one: the neighbour 3 is kept in both.
    ASSERT_TRUE(LoadLevel(&a, LevelSource("NbDest 0", "NbWaypoints 4\nWP 0 0 0 1 3 9\nWP 1 0 1 0\nWP 2 0 2 0\nWP 3 0 3 0")));
    ASSERT_TRUE(LoadLevel(&b, LevelSource("NbDest 0", "NbWaypoints 4\nWP 0 0 0 1 3 0\nWP 1 0 1 0\nWP 2 0 2 0\nWP 3 0 3 0")));
    EXPECT_EQ(a.waypoints[0].neighbourCount, 1u);
    EXPECT_EQ(a.waypoints[0].neighbours[0], b.waypoints[0].neighbours[0]);
}

TEST(CLevelLoad, TextEndingAfterTheCornersLoadsEmpty)
{
    CLevel level(nullptr);
    // The text has neither an NbDest nor an NbWaypoints section. A missing section counts as zero
    // records, whereas a text that breaks off inside the corners is refused.
    ASSERT_TRUE(LoadLevel(&level, std::string("KRVL\nBackground \"b\"\n") + kPlainCorners));
    EXPECT_EQ(level.exitCount, 0u);
    EXPECT_EQ(level.waypointCount, 0u);
}

// Six floats in a row without padding, which lets a later test compare two placements byte by
// byte.
struct Placement {
    float pos[3], ang[3];
};

// Gathers the six outputs of PlaceAt in one value. The fields start uninitialised, so PlaceAt has
// to write every one of them.
Placement Place(CLevel& level, uint32_t x, uint32_t y)
{
    Placement p;
    level.PlaceAt(x, y, &p.pos[0], &p.pos[1], &p.pos[2], &p.ang[0], &p.ang[1], &p.ang[2]);
    return p;
}

TEST(CLevelPlaceAt, BlendsPositionAndAngles)
{
    CLevel level(nullptr);
    ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 0", kTwoWaypoints)));
    // Angles x are 100, 200, 300, 400 at TL, TR, BR, BL: at a corner it weighs
    // 0.5, its two neighbours 0.25 and the opposite corner 0.
    struct Case {
        // The last row is a quarter of the way along both axes: z is 1000 - 150 = 850. Its angle
        // fits weights of 0.375, 0.25, 0.125 and 0.25 in corner order: 37.5 + 50 + 37.5 + 100 =
        // 225. In the centre the four weights are equal, giving 250.
        uint32_t x, y;
        float pos[3];
        float angX;
    } cases[] = {
        {0, 0, {0, 0, 1000}, 0.5f * 100 + 0.25f * 200 + 0.25f * 400},
        {800, 0, {800, 0, 1000}, 0.5f * 200 + 0.25f * 100 + 0.25f * 300},
        {800, 600, {800, 0, 400}, 0.5f * 300 + 0.25f * 200 + 0.25f * 400},
        {0, 600, {0, 0, 400}, 0.5f * 400 + 0.25f * 100 + 0.25f * 300},
        {400, 300, {400, 0, 700}, 250},
        {200, 150, {200, 0, 850}, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Placement p = Place(level, c.x, c.y);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p.pos[i], c.pos[i]);
        // The comparison is exact, so a change to the order of the arithmetic that adds a rounding
        // error fails here even when the blend is still right in principle.
        EXPECT_EQ(p.ang[0], c.angX);
        EXPECT_EQ(p.ang[1], 0.0f);
        EXPECT_EQ(p.ang[2], 0.0f) << "offset by 1024, blended, then taken back";
    }
}

TEST(CLevelPlaceAt, PositionUsesTheTopEdgeAndTheRightHeight)
{
    // A quadrilateral whose bottom edge is shifted and whose left edge is
    // shorter than its right one: u comes from the top edge alone and v from the
    // right edge's height, measured from the top-left corner.
    CLevel level(nullptr);
    ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 0", kTwoWaypoints,
                                              "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 100 100\n"
                                              "Top_Right Ang 0 0 0 Pos 1000 0 0 2DPos 500 100\n"
                                              "Bottom_Right Ang 0 0 0 Pos 1000 2000 0 2DPos 600 500\n"
                                              "Bottom_Left Ang 0 0 0 Pos 0 2000 0 2DPos 0 300\n")));
    Placement p = Place(level, 300, 300);
    EXPECT_EQ(p.pos[0], 500.0f);    // u = (300 - 100) / 400
    // The left edge is 200 high, so measuring by it would give v = 1 and y = 2000. The right
    // edge's height of 400 gives v = 0.5 and half of 2000.
    EXPECT_EQ(p.pos[1], 1000.0f);   // v = (300 - 100) / (500 - 100)
}

TEST(CLevelPlaceAt, NormalisesAnglesInPlaceOnce)
{
    // Left corners at z 4090, right corners at 6: the centre line blends them to
    // 0, not 2048; the stored z angles become -6 and 6 and stay there.
    CLevel level(nullptr);
    ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 0", kTwoWaypoints,
                                              "Top_Left Ang 5000 -1 4090 Pos 0 0 0 2DPos 0 0\n"
                                              "Top_Right Ang 0 0 6 Pos 0 0 0 2DPos 800 0\n"
                                              "Bottom_Right Ang 0 0 6 Pos 0 0 0 2DPos 800 600\n"
                                              "Bottom_Left Ang 0 0 4090 Pos 0 0 0 2DPos 0 600\n")));
    // In the centre the four corners weigh the same. Blending the z angles as written would give
    // (4090 + 6 + 6 + 4090) / 4 = 2048, half a turn off; with 4090 taken as 4090 - 4096 = -6 the
    // sum is 0.
    Placement first = Place(level, 400, 300);
    EXPECT_EQ(first.ang[2], 0.0f);
    EXPECT_EQ(level.corners[0].ang[2], -6.0f);
    EXPECT_EQ(level.corners[3].ang[2], -6.0f);
    EXPECT_EQ(level.corners[1].ang[2], 6.0f);
    // x and y wrap to 0..4095: 5000 becomes 904, -1 becomes 4095.
    EXPECT_EQ(level.corners[0].ang[0], 904.0f);
    EXPECT_EQ(level.corners[0].ang[1], 4095.0f);
    for (int call = 0; call < 3; ++call) {
        Placement again = Place(level, 400, 300);
        // Compares bits, which is stricter than ==: even a zero that changed its sign would fail.
        // The angles that the first call stored must come through later calls unchanged, or she
        // would turn while standing still.
        EXPECT_EQ(std::memcmp(&again, &first, sizeof again), 0);
        EXPECT_EQ(level.corners[0].ang[2], -6.0f);
        EXPECT_EQ(level.corners[1].ang[2], 6.0f);
    }
}

TEST(CLevelPlaceAt, FarPointsGiveFiniteAngles)
{
    CLevel level(nullptr);
    ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 0", kTwoWaypoints)));
    // The largest unsigned coordinates lie millions of level widths outside the corners, which
    // makes the blend factors huge.
    Placement p = Place(level, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_TRUE(std::isfinite(p.pos[0]));
    // A comparison with NaN is false, so these two bounds also reject an angle that is not a
    // number.
    EXPECT_GE(p.ang[2], -4095.0f);
    EXPECT_LE(p.ang[2], 4095.0f);
}

TEST(CLevelExits, NextExitAtScansFromTheCursor)
{
    // Two overlapping circles around (100, 100) and a third far away; the
    // screen point (40, 40) at factor 2.5 is level point (100, 100).
    CLevel level(nullptr);
    ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 3\n"
                                              "Exit 100 100 10 \"a.krv\" 1 0 1\n"
                                              "Exit 600 500 10 \"far.krv\" 1 0 1\n"
                                              "Exit 105 100 10 \"b.krv\" 1 0 1\n",
                                              kTwoWaypoints)));
    level.exitCursor = 0;
    LevelExit* first = level.NextExitAt(40, 40, 2.5f);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->target.CStr(), "a.krv");
    // The scan goes on behind the exit returned last: it passes far.krv and finds b.krv, whose
    // centre is 5 from the point and whose radius is 10.
    LevelExit* second = level.NextExitAt(40, 40, 2.5f);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->target.CStr(), "b.krv");
    EXPECT_EQ(level.NextExitAt(40, 40, 2.5f), nullptr);
    // A scan that finds nothing more leaves the cursor at exitCount. A caller with a new point has
    // to set it back to 0, or the exits already passed are not looked at again.
    EXPECT_EQ(level.exitCursor, 3u);

    // The circle is strict: (110, 100) lies on the first one's edge, (109, 100)
    // inside; only the third contains (110, 100).
    struct Case {
        // The point is multiplied by the factor before the test: (240, 200) at 2.5 is (600, 500),
        // the centre of far.krv. (115, 100) is 15 from the first centre and exactly 10 from the
        // third, so it hits neither.
        int32_t sx, sy;
        float factor;
        const char* hit;   // first exit hit, or null
    } cases[] = {
        {110, 100, 1.0f, "b.krv"},
        {109, 100, 1.0f, "a.krv"},
        {115, 100, 1.0f, nullptr},
        {240, 200, 2.5f, "far.krv"},
    };
    for (const Case& c : cases) {
        // Without this reset each row would start where the row before it stopped.
        level.exitCursor = 0;
        LevelExit* exit = level.NextExitAt(c.sx, c.sy, c.factor);
        if (c.hit) {
            ASSERT_NE(exit, nullptr) << c.hit;
            EXPECT_STREQ(exit->target.CStr(), c.hit);
        } else {
            EXPECT_EQ(exit, nullptr);
        }
    }
}

TEST(CLevelExits, ArrivalExitByNameThenFirstSpawn)
{
    CLevel level(nullptr);
    // Exits 0 and 2 share a name, so the lookup has to settle on the earlier one. FirstSpawn.krv
    // stands in the middle, which shows that the fallback goes by name and not by position.
    ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 3\n"
                                              "Exit 10 10 5 \"10200.krv\" 1 0 1\n"
                                              "Exit 20 20 5 \"FirstSpawn.krv\" 1 0 1\n"
                                              "Exit 30 30 5 \"10200.krv\" 1 0 1\n",
                                              kTwoWaypoints)));
    struct Case {
        const wchar_t* from;
        int exit;   // index, or -1 for none
    } cases[] = {
        {L"10200.krv", 0},
        {L"10300.krv", 1},
        {L"10200.KRV", 1},   // exact, case-sensitive
        {L"", 1},
        {L"FirstSpawn.krv", 1},
    };
    // Compares addresses: the result points into level.exits and is not a copy, so it is good for
    // as long as the level keeps its exits.
    for (const Case& c : cases)
        EXPECT_EQ(level.FindArrivalExit(c.from), &level.exits[c.exit]) << std::string(c.from, c.from + wcslen(c.from));

    CLevel noSpawn(nullptr);
    ASSERT_TRUE(LoadLevel(&noSpawn, LevelSource("NbDest 1\nExit 10 10 5 \"10200.krv\" 1 0 1\n", kTwoWaypoints)));
    // With neither a matching name nor a FirstSpawn.krv exit the answer is null, which callers
    // must expect. The next check starts its name with 0x0131, whose low byte 0x31 is the digit 1,
    // so it reads as 10200.krv; its literal is split to keep the digits after the escape out of
    // it.
    EXPECT_EQ(noSpawn.FindArrivalExit(L"10300.krv"), nullptr);
    // Wide names are narrowed to their low bytes.
    EXPECT_EQ(noSpawn.FindArrivalExit(L"\x0131" L"0200.krv"), &noSpawn.exits[0]);
}

} // namespace
