// Zone reactions: the pending tap once the heroine has arrived, the level's
// exits, and the automatic zones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"
#include "game/walk/clevel.h"

namespace {

// Checks what zones do when a tap is carried out, when the heroine stands on a level exit, and
// when the automatic zones run. Each zone gives its number, a rectangle, a condition and the flag
// it sets, followed by extras such as a topic or a sprite position. Giving every zone in a table
// its own flag lets a test see which zones reacted. A tap takes two steps: Down stores it, and
// ActivatePendingTap later applies it with the heroine's position. Flags, inventory and notebook
// outlive a scene, so they are reset between cases.
const std::vector<std::string> kTapZones = {
    "Exit = 20 0 0 9 9 1 60",
    "Object = 3 10 10 19 19 1 61 10 10",
    "Object = 4 10 10 19 19 -70 62 50 50",  // overlaps the one before: both give
    "Video = 5 20 20 29 29 1 63 1 2 0",
    "Sound = 6 30 30 39 39 1 64",
    "Dialog = 7 40 40 49 49 1 65",
    "Dialog = 8 50 50 59 59 1 66 12",
    "Drop = 2 60 60 69 69 1 67",
    "RemoveObj = 2 1",
    "Object = 9 70 70 79 79 80 68 70 70",   // its condition fails
    "Sound = 11 310 230 320 240 1 69",      // reaches the screen's right and bottom edges
};

// The mounted scenes vary one thing each: 10000 has the interface and no level, 10001 has no
// interface, 10002 adds a level with an exit of its own, and 10003 sets an automatic Exit against
// a tapped one.
class SceneGameZones : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        std::vector<std::string> withLevel = kTapZones;
        Mount({{"10000.ini", Description(0, kTapZones)},
               {"10001.ini", Description(4, kTapZones)},
               {"10002.ini", Description(0, withLevel)},
               {"10002.krv", LevelText({"100 100 50 \"10030.krv\" 1 0 1"}, 2)},
               {"10003.ini", Description(0, {"Exit = 77 -1 -1 -1 -1 1 0", "Exit = 20 0 0 9 9 1 0"})}});
    }

    // Runs one tap from a clean state and returns the scene, or null if it cannot be built. The
    // heroine arrives at (160, 200), away from the tap, so a zone that reacts does so because of
    // the tapped point and not because of where she stands.
    SceneGame* Tapped(uint32_t scene, int32_t x, int32_t y)
    {
        Globals::Instance()->ResetStates();
        Inventory::Instance()->Reset();
        Notebook::Instance()->Clear();
        Notebook::Instance()->Close();
        SceneGame* s = Build(scene);
        if (!s)
            return nullptr;
        Start();
        Down(x, y);
        s->ActivatePendingTap(160, 200);
        return s;
    }
};

// One tap and everything it may change. For a scene that is not left, next is its own number.
struct TapCase {
    const char* name;
    uint32_t scene;
    int32_t x, y;
    bool finished;
    uint32_t next;
    std::vector<uint32_t> objects;   // carried afterwards, object 1 left out
    std::vector<int32_t> flags;      // set afterwards
    int32_t dialog;
    int32_t topic;                   // first offered
};

// A tap reaches every active zone under it, not just the first: at (15, 15) both Objects are
// given. Object 4 has condition -70, which holds while flag 70 is clear. The tapped Dialogs leave
// flags 65 and 66 clear, because their states are not applied when the dialog starts or the topic
// is offered.
TEST_F(SceneGameZones, EachZoneKindAnswersATap)
{
    const TapCase cases[] = {
        {"Exit without a level", 10000, 5, 5, true, 20, {}, {60}, -1, -1},
        {"Exit in a scene with a level: ignored", 10002, 5, 5, false, 10002, {}, {}, -1, -1},
        {"two Objects under one tap", 10000, 15, 15, false, 10000, {3, 4}, {61, 62}, -1, -1},
        {"Objects without the interface only apply their states", 10001, 15, 15, false, 10001, {}, {61, 62}, -1,
         -1},
        {"Sound applies its states", 10000, 35, 35, false, 10000, {}, {64}, -1, -1},
        {"Dialog with no topic starts", 10000, 45, 45, false, 10000, {}, {}, 7, -1},
        {"Dialog with a topic offers it", 10000, 55, 55, false, 10000, {}, {}, -1, 12},
        {"Drop does nothing to a tap", 10000, 65, 65, false, 10000, {}, {}, -1, -1},
        {"a failing condition", 10000, 75, 75, false, 10000, {}, {}, -1, -1},
        {"a corner is inside", 10000, 19, 19, false, 10000, {3, 4}, {61, 62}, -1, -1},
        {"nothing there", 10000, 300, 200, false, 10000, {}, {}, -1, -1},
        // A tap on the screen's last column or row (x 320, y 240) is a tap.
        {"the screen's right edge", 10000, 320, 235, false, 10000, {}, {69}, -1, -1},
        {"the screen's bottom edge", 10000, 315, 240, false, 10000, {}, {69}, -1, -1},
        {"a tapped Exit gives way to the pending automatic one", 10003, 5, 5, true, 77, {}, {}, -1, -1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGame* s = Tapped(c.scene, c.x, c.y);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->finished, c.finished);
        EXPECT_EQ(s->nextScene, c.next);
        std::vector<uint32_t> carried;
        Inventory* inv = Inventory::Instance();
        // Starts at 1 because object 1 is carried from the start and sits at index 0.
        for (uint32_t i = 1; i < inv->Count(); ++i)
            carried.push_back(inv->ObjectAt(i)->id);
        EXPECT_EQ(carried, c.objects);
        // Goes through the whole range, so a flag set by a zone that should have stayed quiet
        // fails the case too.
        for (int32_t f = 60; f <= 69; ++f)
            EXPECT_EQ(Flag(f), std::find(c.flags.begin(), c.flags.end(), f) != c.flags.end()) << "flag " << f;
        EXPECT_EQ(s->dialogId, c.dialog);
        EXPECT_EQ(Notebook::Instance()->EntryAtRow(0), c.topic);
        EXPECT_EQ(!Notebook::Instance()->IsClosed(), c.topic >= 0);
        // The tap is used up whether or not a zone answered, and the route found for it is dropped
        // with it.
        EXPECT_EQ(s->pendingTapX, -1);
        EXPECT_FALSE(s->routeFound);
    }
}

TEST_F(SceneGameZones, ATapReactsOnceThoughTheSceneAsksEveryFrame)
{
    SceneGame* s = Tapped(10000, 15, 15);
    ASSERT_NE(s, nullptr);
    // With the object gone, a tap that was still pending would give it again on one of the next
    // calls.
    Inventory::Instance()->RemoveObject(3);
    for (int frame = 0; frame < 3; ++frame)
        s->ActivatePendingTap(0, 0);
    EXPECT_FALSE(Inventory::Instance()->Has(3));
    // A pending tap off the screen is no tap.
    s->pendingTapX = 321;
    s->pendingTapY = 15;
    s->ActivatePendingTap(0, 0);
    EXPECT_FALSE(Inventory::Instance()->Has(3));
}

TEST_F(SceneGameZones, AVideoZonePlaysItsAnimationAndAppliesItsStatesAtTheEnd)
{
    // The file must exist before the tap, which opens it; zone number 5 becomes the name 005.
    WriteFile(dir + "GFX/QVGA/ANIMATION/005.krv", "stream");
    SceneGame* s = Tapped(10000, 25, 25);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->animPlaying);
    EXPECT_EQ(s->animNumber, 5u);
    EXPECT_EQ(s->animX, 1u);
    EXPECT_EQ(s->animY, 2u);
    // The states wait for the animation to end, unlike those of Sound and Object zones, which are
    // applied with the tap.
    EXPECT_FALSE(Flag(63));
    // Presses wait while a one-shot animation plays.
    Down(35, 35);
    EXPECT_EQ(s->pendingTapX, -1);
    // The stream is no MPEG data: it ends at the first update that decodes.
    Globals::Instance()->frameTime = 16;
    s->Update();
    EXPECT_FALSE(s->animPlaying);
    EXPECT_TRUE(Flag(63));
}

// Each exit text holds a centre, a radius, a target file name and, as its last number, a
// condition. The target scene is the number at the start of that name.
struct LevelExitCase {
    const char* name;
    std::vector<std::string> exits;
    int waypoints;
    const char* flags;
    bool finished;
    uint32_t next;
};

// Exits are tried in order and the first usable one wins: with flag 30 set both conditions hold,
// and 10020 comes before 10030. A name without leading digits reads 0, which is stored as the next
// scene without finishing, and the search goes on. The circle at (300, 300) with radius 50 is
// about 283 away from the heroine. A number too large becomes 2147483647, the largest 32-bit
// signed value.
TEST_F(SceneGameZones, TheLevelsExitsAtTheHeroinesPosition)
{
    // The heroine stands at screen (40, 40): level (100, 100).
    const LevelExitCase cases[] = {
        {"the first exit whose condition holds", {"100 100 50 \"10020.krv\" 1 0 30", "100 100 50 \"10030.krv\" 1 0 1"},
         2, "", true, 10030},
        {"its condition set", {"100 100 50 \"10020.krv\" 1 0 30", "100 100 50 \"10030.krv\" 1 0 1"}, 2, "30", true,
         10020},
        {"a target reading 0 sets it and goes on", {"100 100 50 \"FirstSpawn.krv\" 1 0 1"}, 2, "", false, 0},
        {"after a 0 target the next exit", {"100 100 50 \"x.krv\" 1 0 1", "100 100 50 \"10030.krv\" 1 0 1"}, 2, "",
         true, 10030},
        {"out of the circle", {"300 300 50 \"10030.krv\" 1 0 1"}, 2, "", false, 10005},
        {"a target too large saturates", {"100 100 50 \"99999999999.krv\" 1 0 1"}, 2, "", true, 2147483647u},
        {"a level without waypoints ignores its exits", {"100 100 50 \"10030.krv\" 1 0 1"}, 0, "", false, 10005},
    };
    for (const LevelExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mount({{"10005.ini", Description(0, {})}, {"10005.krv", LevelText(c.exits, c.waypoints)}});
        Globals::Instance()->ResetStates();
        SetFlags(c.flags);
        SceneGame* s = Build(10005);
        ASSERT_NE(s, nullptr);
        Start();
        EXPECT_EQ(s->hasLevel, true);
        // The tap is far from the exits on purpose; the position passed to ActivatePendingTap
        // decides.
        Down(200, 200);
        s->ActivatePendingTap(40, 40);
        EXPECT_EQ(s->finished, c.finished);
        EXPECT_EQ(s->nextScene, c.next);
    }
}

// One run of the automatic zones, with the flags that switch zones on and the results expected.
struct AutoCase {
    const char* name;
    const char* flags;
    bool finished;
    std::vector<uint32_t> objects;
    std::vector<int32_t> flagsSet;   // among 71..79
    int32_t dialog;
    int32_t topic;
};

// A rectangle of -1 marks a zone as automatic. Conditions 40 to 47 let a case switch on a single
// zone, while the last Sound zone holds at all times: flag 79 set means the run got to the end,
// flag 79 clear means a zone stopped it. Exit 31 also has a condition that holds, but it has a
// real rectangle, so flag 78 must stay clear. Here a Dialog without a topic applies its states as
// it starts, not at its end as a tapped one does.
TEST_F(SceneGameZones, AutomaticZonesRunInOrderUntilOneEndsTheRun)
{
    Mount({{"10006.ini", Description(0, {
                                            "RemoveObj = 2 40",
                                            "Sound = 6 -1 -1 -1 -1 41 71",
                                            "Dialog = 8 -1 -1 -1 -1 47 77 12",
                                            "Exit = 30 -1 -1 -1 -1 43 73",
                                            "Object = 9 -1 -1 -1 -1 44 74 -1 -1",
                                            "Object = 10 -1 -1 -1 -1 45 75 5 5",
                                            "Dialog = 11 -1 -1 -1 -1 46 76",
                                            "Exit = 31 0 0 9 9 1 78",   // not automatic
                                            "Sound = 99 -1 -1 -1 -1 1 79",
                                        })}});
    const AutoCase cases[] = {
        {"none of them: the last one runs", "", false, {2}, {79}, -1, -1},
        {"RemoveObj goes on", "40", false, {}, {79}, -1, -1},
        {"Sound goes on", "41", false, {2}, {71, 79}, -1, -1},
        {"Dialog with a topic goes on", "47", false, {2}, {79}, -1, 12},
        {"Exit ends the run", "43", true, {2}, {73}, -1, -1},
        {"Object not shown ends the run", "44", false, {2, 9}, {74}, -1, -1},
        {"Object with a sprite does nothing", "45", false, {2}, {79}, -1, -1},
        {"Dialog without a topic starts, applies its states and ends the run", "46", false, {2}, {76}, 11, -1},
    };
    for (const AutoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Globals::Instance()->ResetStates();
        Inventory::Instance()->Reset();
        // Object 2 is there for the RemoveObj zone to take; in the other cases it must survive.
        Inventory::Instance()->AddObject(2, false);
        Notebook::Instance()->Clear();
        SceneGame* s = Build(10006);
        ASSERT_NE(s, nullptr);
        // The flags are set after the build and the run is called directly, so the results come
        // from this one pass.
        SetFlags(c.flags);
        s->RunAutomaticZones();
        EXPECT_EQ(s->finished, c.finished);
        if (c.finished) {
            EXPECT_EQ(s->nextScene, 30u);
        }
        std::vector<uint32_t> carried;
        Inventory* inv = Inventory::Instance();
        for (uint32_t i = 1; i < inv->Count(); ++i)
            carried.push_back(inv->ObjectAt(i)->id);
        EXPECT_EQ(carried, c.objects);
        for (int32_t f = 71; f <= 79; ++f)
            EXPECT_EQ(Flag(f), std::find(c.flagsSet.begin(), c.flagsSet.end(), f) != c.flagsSet.end()) << "flag " << f;
        EXPECT_EQ(s->dialogId, c.dialog);
        EXPECT_EQ(Notebook::Instance()->EntryAtRow(0), c.topic);
    }
}

} // namespace

namespace {

// The route check on a press: a press in the top right corner that the heroine
// can walk to is used up there (the application does not walk her on it).
TEST_F(SceneGameZones, ARoutedPressInTheTopRightCornerIsUsedUp)
{
    // Replaces everything from the waypoint count on with two waypoints at height 100, giving the
    // heroine a path for the route check.
    std::string level = LevelText({}, 0);
    level.replace(level.find("NbWaypoints 0"), std::string::npos,
                  "NbWaypoints 2\nWP 100 100 0 1 1 0\nWP 700 100 1 1 0 0\n");
    // The scene has no interface, as otherwise the bar button in that corner would take the press.
    Mount({{"10007.ini", Description(4, {})}, {"10007.krv", level}});
    ASSERT_NE(Build(10007), nullptr);
    Start();
    // The order matters, since all presses go to one scene and inputConsumed carries over. The
    // second press finds the flag set by the first, so it checks no route and clears it. The
    // third, at y 13, is already below the corner: it finds a route but is not used up. The fourth
    // repeats the first to show that nothing lingers.
    struct Case {
        int32_t x, y;
        bool route, consumed;
    } cases[] = {
        {310, 10, true, true},
        {250, 10, false, false},  // the press after a used-up one checks no route and clears the flag
        {310, 13, true, false},
        {310, 10, true, true},
    };
    for (const Case& c : cases) {
        Down(c.x, c.y);
        EXPECT_EQ(Scene()->routeFound, c.route) << c.x << "," << c.y;
        EXPECT_EQ(Scene()->inputConsumed, c.consumed) << c.x << "," << c.y;
        // Clears the pending tap and its route, but not inputConsumed, which the next press is
        // meant to find.
        Scene()->ActivatePendingTap(0, 0);
    }
}

} // namespace
