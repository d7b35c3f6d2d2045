// One description entry read into what it asks for, key by key.
#include <gtest/gtest.h>

#include <string>

#include "game/scene/scenedescription.h"

namespace {

// Written as -1 in a description, a coordinate becomes this value in the unsigned zone fields.
constexpr uint32_t N = kZoneNone;

// The members after value are the expected zone fields. A case whose value leaves a field out
// lists that field's default, so changing a default in the parser shows up here.
struct ZoneCase {
    const char* key;
    const char* value;
    int32_t type;
    uint32_t id, x1, y1, x2, y2;
    const char* condition;
    const char* states;
    int32_t topic;
    uint32_t spriteX, spriteY;
    uint8_t loops;
};

// The value is split at spaces and its fields are taken in a fixed order: id, x1, y1, x2, y2,
// condition, states, then what the key adds. Keys match in either case.
TEST(SceneEntryParse, ZoneKeysFillTheirFieldsAndDefaults)
{
    // What follows the states depends on the key: Object reads a sprite position, Video a sprite
    // position and loops, Dialog a topic. A sprite position written as -1 -1 gives N, while one
    // left out gives 0, so the two stay distinguishable. RemoveObj has no rectangle in its value,
    // and all four corners come out as N. Loops keeps one byte: 257 is 256 + 1, which leaves 1.
    const ZoneCase cases[] = {
        {"Exit", "10400 0 208 319 239 1 0", ZONE_EXIT, 10400, 0, 208, 319, 239, "1", "0", -1, 0, 0, 0},
        {"exit", "7 -1 -1 -1 -1 12,-40 5", ZONE_EXIT, 7, N, N, N, N, "12,-40", "5", -1, 0, 0, 0},
        {"Object", "3 36 78 121 158 -30 30 36 78", ZONE_OBJECT, 3, 36, 78, 121, 158, "-30", "30", -1, 36, 78, 0},
        {"OBJECT", "9 0 0 1 1 1 0 -1 -1", ZONE_OBJECT, 9, 0, 0, 1, 1, "1", "0", -1, N, N, 0},
        {"Object", "3 36 78 121 158 -30 30", ZONE_OBJECT, 3, 36, 78, 121, 158, "-30", "30", -1, 0, 0, 0},
        {"Sound", "2 -1 -1 -1 -1 20,-21 21", ZONE_SOUND, 2, N, N, N, N, "20,-21", "21", -1, 0, 0, 0},
        {"Video", "1 320 240 -1 -1 1 0 0 0 1", ZONE_VIDEO, 1, 320, 240, N, N, "1", "0", -1, 0, 0, 1},
        {"Video", "4 0 0 9 9 1 0 5 6 257", ZONE_VIDEO, 4, 0, 0, 9, 9, "1", "0", -1, 5, 6, 1}, // lowest byte
        {"Drop", "2 158 88 205 183 -20 20", ZONE_DROP, 2, 158, 88, 205, 183, "-20", "20", -1, 0, 0, 0},
        {"Dialog", "4101 245 95 301 158 1 0", ZONE_DIALOG, 4101, 245, 95, 301, 158, "1", "0", -1, 0, 0, 0},
        {"Dialog", "12 0 0 -1 -1 1 0 5", ZONE_DIALOG, 12, 0, 0, N, N, "1", "0", 5, 0, 0, 0},
        {"Dialog", "12 0 0 -1 -1 1 0 -1", ZONE_DIALOG, 12, 0, 0, N, N, "1", "0", -1, 0, 0, 0},
        {"RemoveObj", "6 -44", ZONE_REMOVEOBJ, 6, N, N, N, N, "-44", "", -1, 0, 0, 0},
        {"RemoveObj", "6", ZONE_REMOVEOBJ, 6, N, N, N, N, "", "", -1, 0, 0, 0},
        // Missing and malformed fields: the first that fails keeps its default and
        // so do the rest.
        {"Exit", "", ZONE_EXIT, 0, 0, 0, 0, 0, "", "", -1, 0, 0, 0},
        {"Exit", "10 20 x 40 50 1 2", ZONE_EXIT, 10, 20, 0, 0, 0, "", "", -1, 0, 0, 0},
        {"Sound", "5 1 2 3", ZONE_SOUND, 5, 1, 2, 3, 0, "", "", -1, 0, 0, 0},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // A new entry for each case keeps one case's fields from passing as the next one's
        // defaults.
        SceneEntry e;
        ASSERT_TRUE(SceneEntryParse(c.key, c.value, &e));
        ASSERT_TRUE(e.hasZone);
        EXPECT_FALSE(e.refused);
        const zone_t& z = e.zone;
        EXPECT_EQ(z.type, c.type);
        EXPECT_EQ(z.id, c.id);
        EXPECT_EQ(z.x1, c.x1);
        EXPECT_EQ(z.y1, c.y1);
        EXPECT_EQ(z.x2, c.x2);
        EXPECT_EQ(z.y2, c.y2);
        EXPECT_STREQ(z.condition, c.condition);
        EXPECT_STREQ(z.states, c.states);
        EXPECT_EQ(z.topic, c.topic);
        EXPECT_EQ(z.spriteX, c.spriteX);
        EXPECT_EQ(z.spriteY, c.spriteY);
        EXPECT_EQ(z.loops, c.loops);
        // Parsing fills a single zone and links it to nothing; putting it on a list is left to the
        // caller.
        EXPECT_EQ(z.next, nullptr);
    }
}

// Each key fills either number or text and leaves the other at 0 or empty. SetStates stops at the
// first space, so "71,-5 ignored" gives "71,-5", whereas Music keeps spaces as part of the file
// name. A number that can't be read counts as 0, and -1 wraps to 4294967295.
TEST(SceneEntryParse, SceneLevelKeys)
{
    struct Case {
        const char* key;
        const char* value;
        SceneKey kind;
        uint32_t number;
        const char* text;
    } cases[] = {
        {"Music", "m_island.wav", SCENE_KEY_MUSIC, 0, "m_island.wav"},
        {"music", "two words.wav", SCENE_KEY_MUSIC, 0, "two words.wav"},  // the whole value
        {"VideoSound", "track.wav", SCENE_KEY_VIDEOSOUND, 0, "track.wav"},
        {"ResetStates", "1", SCENE_KEY_RESETSTATES, 1, ""},
        {"IsAVideo", "-1", SCENE_KEY_ISAVIDEO, 4294967295u, ""},
        {"IsAVideo", "yes", SCENE_KEY_ISAVIDEO, 0, ""},
        {"ChangeSkin", "2", SCENE_KEY_CHANGESKIN, 2, ""},
        {"SetStates", "71,-5 ignored", SCENE_KEY_SETSTATES, 0, "71,-5"},
        {"SetStates", "", SCENE_KEY_SETSTATES, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        SceneEntry e;
        ASSERT_TRUE(SceneEntryParse(c.key, c.value, &e));
        EXPECT_EQ(e.key, c.kind);
        EXPECT_FALSE(e.hasZone);
        EXPECT_EQ(e.number, c.number);
        EXPECT_STREQ(e.text, c.text);
    }
}

TEST(SceneEntryParse, UnknownKeysAreIgnored)
{
    // The cast gives the braced list one element type; a bare nullptr beside string literals would
    // not compile. "Objects" checks that a longer word starting with a known key is not taken for
    // that key.
    for (const char* key : {"SceneType", "Next", "Objects", "", static_cast<const char*>(nullptr)}) {
        SceneEntry e;
        EXPECT_FALSE(SceneEntryParse(key, "1 2 3", &e));
        EXPECT_EQ(e.key, SCENE_KEY_UNKNOWN);
        EXPECT_FALSE(e.hasZone);
        EXPECT_FALSE(e.refused);
    }
}

TEST(SceneEntryParse, AListTooLongForAZoneRefusesTheWholeEntry)
{
    // 63 characters is the longest condition or states list that a zone keeps; one more refuses
    // the entry.
    const std::string fits(63, '5');
    const std::string tooLong(64, '5');
    SceneEntry e;
    ASSERT_TRUE(SceneEntryParse("Object", ("3 0 0 9 9 " + fits + " " + fits + " 1 2").c_str(), &e));
    EXPECT_EQ(std::string(e.zone.condition), fits);
    EXPECT_EQ(std::string(e.zone.states), fits);
    EXPECT_EQ(e.zone.spriteX, 1u);

    // The first value has the long list as its condition, the second as its states. The entry
    // still holds the zone parsed above, so these checks also show that a refusal clears hasZone
    // on a reused entry.
    for (const std::string& value : {"3 0 0 9 9 " + tooLong + " 0 1 2", "3 0 0 9 9 1 " + tooLong + " 1 2"}) {
        EXPECT_FALSE(SceneEntryParse("Object", value.c_str(), &e));
        EXPECT_TRUE(e.refused);
        EXPECT_FALSE(e.hasZone);
    }
    EXPECT_FALSE(SceneEntryParse("RemoveObj", ("4 " + tooLong).c_str(), &e));
    EXPECT_TRUE(e.refused);

    // Scene-level lists keep what a value holds.
    const std::string longList(511, '7');
    ASSERT_TRUE(SceneEntryParse("SetStates", longList.c_str(), &e));
    EXPECT_EQ(std::string(e.text), longList);
}

TEST(ZoneContains, InclusiveAndUnsigned)
{
    // Both corners belong to the zone: 30,40 is inside, while 31 or 41 is one past the edge.
    zone_t z;
    z.x1 = 10, z.y1 = 20, z.x2 = 30, z.y2 = 40;
    struct Case {
        uint32_t x, y;
        bool in;
    } cases[] = {{10, 20, true}, {30, 40, true}, {9, 20, false}, {31, 40, false}, {10, 41, false},
                 {N, 20, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ZoneContains(z, c.x, c.y), c.in) << c.x << "," << c.y;

    zone_t automatic;
    automatic.x1 = automatic.y1 = automatic.x2 = automatic.y2 = N;
    EXPECT_TRUE(ZoneIsAutomatic(automatic));
    // With x1 at the largest unsigned value, even N - 1 lies left of the zone, so no ordinary
    // point hits an automatic one.
    EXPECT_FALSE(ZoneContains(automatic, 0, 0));
    EXPECT_FALSE(ZoneContains(automatic, N - 1, N - 1));
    // Only x2 and y2 at -1: an ordinary rectangle as wide as the numbers go.
    zone_t wide;
    // x1 and y1 keep their defaults. Compared as signed numbers, x2 would be -1 and 319 would fall
    // outside; unsigned, it is the largest value and the point is inside.
    wide.x2 = wide.y2 = N;
    EXPECT_FALSE(ZoneIsAutomatic(wide));
    EXPECT_TRUE(ZoneContains(wide, 319, 239));
}

} // namespace
