// The player's marks (Tab held): which zones and level exits of a scene are
// marked, where, and when nothing is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/player/divineeye.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"
#include "game/scene/usablezones.h"

// Marks compare and print in test messages (found beside UsableMark).
bool operator==(const UsableMark& a, const UsableMark& b)
{
    return a.x == b.x && a.y == b.y && a.levelExit == b.levelExit;
}

void PrintTo(const UsableMark& m, std::ostream* out)
{
    *out << (m.levelExit ? "exit" : "zone") << " (" << m.x << ", " << m.y << ")";
}

namespace {

// Every kind of zone; the comment gives the mark each one gets.
const std::vector<std::string> kZones = {
    "Exit = 20 0 0 9 9 1 0",                // (4, 4), only without a level
    "Object = 3 10 10 19 19 1 0 10 10",     // (14, 14)
    "Object = 9 70 70 79 79 80 0 70 70",    // none: its condition fails
    "Video = 5 20 20 29 29 1 0 1 2 0",      // (24, 24)
    "Sound = 6 30 30 39 39 1 0",            // (34, 34)
    "Dialog = 7 40 40 49 49 1 0",           // (44, 44)
    "Dialog = 8 50 50 60 60 1 0 12",        // (55, 55): offers a topic
    "Drop = 2 60 60 69 69 1 0",             // none: it takes drops, not taps
    "RemoveObj = 2 1",                      // none
    "Sound = 12 -1 -1 -1 -1 1 0",           // none: automatic
    "Sound = 13 330 250 330 250 1 0",       // none: off the screen
    "Sound = 14 100 100 90 90 1 0",         // none: no tap lies inside it
    "Sound = 11 310 230 320 240 1 0",       // (314, 234): its part on the screen
};

const std::vector<UsableMark> kZoneMarks = {
    {14, 14, false}, {24, 24, false}, {34, 34, false}, {44, 44, false}, {55, 55, false}, {314, 234, false},
};

// Level exits (level space is the screen times 2.5).
const std::vector<std::string> kExits = {
    "100 100 50 \"10030.krv\" 1 0 1",       // (40, 40)
    "200 200 30 \"10031.krv\" 1 0 81",      // none: its condition fails
    "300 300 30 \"FirstSpawn.krv\" 1 0 1",  // none: an arrival point leads nowhere
    "1000 1000 10 \"10032.krv\" 1 0 1",     // none: off the screen
    "500 250 30 \"10033.krv\" 1 0 -81",     // (200, 100)
};

class UsableZones : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        Mount({{"10000.ini", Description(0, kZones)},
               {"10001.ini", Description(0, kZones)},
               {"10001.krv", LevelText(kExits, 2)},
               {"10002.ini", Description(0, {})},
               {"10002.krv", LevelText(kExits, 0)}});
    }

    std::vector<UsableMark> Marks() { return ListUsableZones(*Scene(), 320, 240, 2.5f); }
};

} // namespace

TEST_F(UsableZones, MarksWhatATapWouldMakeReactAtItsCentre)
{
    ASSERT_NE(Build(10000), nullptr);
    Start();
    ASSERT_FALSE(Scene()->hasLevel);
    std::vector<UsableMark> expected = {{4, 4, false}};
    expected.insert(expected.end(), kZoneMarks.begin(), kZoneMarks.end());
    EXPECT_EQ(Marks(), expected) << "without a level";

    // With a level, Exit zones take no taps; its exits are marked instead.
    ASSERT_NE(Build(10001), nullptr);
    Start();
    ASSERT_TRUE(Scene()->hasLevel);
    expected = kZoneMarks;
    expected.push_back({40, 40, true});
    expected.push_back({200, 100, true});
    EXPECT_EQ(Marks(), expected) << "with a level";

    // The flag changes what holds.
    SetFlags("80,81");
    expected = {{14, 14, false}, {74, 74, false}, {24, 24, false}, {34, 34, false}, {44, 44, false},
                {55, 55, false}, {314, 234, false}, {40, 40, true},  {80, 80, true}};
    EXPECT_EQ(Marks(), expected) << "with flags 80 and 81 set";

    // A level without waypoints sends her through no exit.
    ASSERT_NE(Build(10002), nullptr);
    Start();
    EXPECT_TRUE(Marks().empty());
}

TEST_F(UsableZones, NothingIsMarkedWhileATapWouldNotReachTheZones)
{
    struct Case {
        const char* name;
        void (*set)(SceneGame* scene);
    };
    const Case cases[] = {
        {"a dialog running", [](SceneGame* scene) { scene->dialogId = 7; }},
        {"a one-shot animation", [](SceneGame* scene) { scene->animPlaying = true; }},
        {"the divine eye pointing", [](SceneGame*) { DivineEye::Instance()->mode = 1; }},
        {"the notebook open", [](SceneGame*) { Notebook::Instance()->Open(); }},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Build(10000), nullptr);
        EXPECT_TRUE(Marks().empty()) << "before the scene shows";
        Start();
        ASSERT_FALSE(Marks().empty());
        c.set(Scene());
        EXPECT_TRUE(Marks().empty()) << c.name;
        DivineEye::Instance()->mode = 0;
        Notebook::Instance()->Close();
    }
    // A looping animation leaves the zones to the taps.
    Scene()->animPlaying = true;
    Scene()->animLoops = true;
    EXPECT_FALSE(Marks().empty());
}
