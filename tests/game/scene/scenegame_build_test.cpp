// A game scene built from its description: every key's effect, in file order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/walk/level_fixture.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "game/walk/clevel.h"
#include "qerendererkit/qemeshkit.h"

namespace {

// Check functions of the table receive this fixture by reference, so they read flags and zones
// through it rather than through the singletons directly.
class SceneGameBuild : public GameFixture {
protected:
    // Each byte becomes one wide character, which is right only for ASCII text such as the file
    // names used here.
    std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
};

// No separator is added: the piece has to bring its own comma, and the result then ends with one,
// ready for a last element. 254 times "2," gives 508 characters, and the "33" appended by the
// caller makes 510.
std::string RepeatedList(const std::string& piece, int times)
{
    std::string list;
    for (int i = 0; i < times; ++i)
        list += piece;
    return list;
}

// One row of the table: what the world holds before the build, the description to build from, and
// what must be true afterwards.
struct BuildCase {
    const char* name;
    // Type 0 is expected to enable the interface; the rows with type 4 cover a scene without it.
    int type;
    // Entries are written in this order, which matters wherever one entry sets a flag that another
    // one tests.
    std::vector<std::string> lines;
    // A comma-separated list of flags raised before the build; empty for none.
    const char* flagsBefore;
    // Runs after the build. A failing ASSERT in it leaves only this function, so the remaining
    // rows still run.
    std::function<void(SceneGameBuild&, SceneGame*)> check;
    bool withLevel = false;   // the scene has a walk area
};

TEST_F(SceneGameBuild, EachKeyTakesEffectInFileOrder)
{
    // One character more than the 63 a condition or states list may have.
    const std::string longList(64, '5');
    // In an Object line the number and four edges come first, then the condition, the states to
    // apply and the sprite position. "3 0 0 9 9 5 6 -1 -1" is object 3, given if flag 5 is up,
    // raising flag 6, with no sprite.
    const BuildCase cases[] = {
        {"SetStates applies its list", 0, {"SetStates = 12,-40"}, "40",
         [](SceneGameBuild& f, SceneGame*) {
             EXPECT_TRUE(f.Flag(12));
             // A negative number lowers its flag. Flag 40 is raised before the build, so finding
             // it down shows that the entry did it.
             EXPECT_FALSE(f.Flag(40));
         }},
        {"ResetStates clears every flag but 1", 0, {"ResetStates = 1"}, "7,8",
         [](SceneGameBuild& f, SceneGame*) {
             EXPECT_FALSE(f.Flag(7));
             // Flag 1 stays up after a reset, which lets the other rows use 1 as a condition that
             // holds from the start.
             EXPECT_TRUE(f.Flag(1));
         }},
        {"ResetStates 0 does nothing", 0, {"ResetStates = 0"}, "7",
         [](SceneGameBuild& f, SceneGame*) { EXPECT_TRUE(f.Flag(7)); }},
        {"IsAVideo -1 wraps to a nonzero flag", 0, {"IsAVideo = -1"}, "",
         [](SceneGameBuild&, SceneGame* s) { EXPECT_TRUE(s->IsAVideo()); }},
        {"IsAVideo that is no number", 0, {"isavideo = yes"}, "",
         [](SceneGameBuild&, SceneGame* s) { EXPECT_FALSE(s->IsAVideo()); }},
        {"a state set earlier lets a later Object give", 0,
         {"SetStates = 5", "Object = 3 0 0 9 9 5 6 -1 -1"}, "",
         [](SceneGameBuild& f, SceneGame*) {
             EXPECT_TRUE(Inventory::Instance()->Has(3));
             EXPECT_EQ(Inventory::Instance()->newObject, 3u);
             EXPECT_TRUE(f.Flag(6));
         }},
        {"the same entries the other way round give nothing", 0,
         {"Object = 3 0 0 9 9 5 6 -1 -1", "SetStates = 5"}, "",
         [](SceneGameBuild& f, SceneGame*) {
             // Flag 5 is still down when the Object line is handled, and the later SetStates does
             // not make the build go back to it.
             EXPECT_FALSE(Inventory::Instance()->Has(3));
             EXPECT_FALSE(f.Flag(6));
         }},
        {"an Object without the interface gives nothing but applies its states", 4,
         {"Object = 3 0 0 9 9 1 6 -1 -1"}, "",
         [](SceneGameBuild& f, SceneGame*) {
             EXPECT_FALSE(Inventory::Instance()->Has(3));
             EXPECT_TRUE(f.Flag(6));
         }},
        {"an Object at a position has a sprite and gives nothing at load", 0,
         {"Object = 3 36 78 121 158 -30 30 36 78"}, "",
         [](SceneGameBuild&, SceneGame* s) {
             EXPECT_FALSE(Inventory::Instance()->Has(3));
             // The lines below dereference the sprite, so a missing one has to end this check
             // here.
             ASSERT_NE(s->sprites, nullptr);
             EXPECT_EQ(s->sprites->x, 36u);
             EXPECT_EQ(s->sprites->y, 78u);
             // Sprite and zone come from the same entry and must share its condition, or the two
             // could disagree on when the object is present.
             EXPECT_EQ(s->sprites->condition, s->zones->condition);
             EXPECT_EQ(s->sprites->next, nullptr);
         }},
        {"an Object at (-1, -1) has no sprite", 0, {"Object = 3 0 0 9 9 -1 0 -1 -1"}, "",
         [](SceneGameBuild&, SceneGame* s) { EXPECT_EQ(s->sprites, nullptr); }},
        {"RemoveObj takes a carried object and leaves an automatic zone", 0, {"RemoveObj = 4 1"}, "",
         [](SceneGameBuild& f, SceneGame*) {
             // Object 4 is put into the inventory before every row, so its absence here is the
             // work of the entry.
             EXPECT_FALSE(Inventory::Instance()->Has(4));
             ASSERT_EQ(f.Zones().size(), 1u);
             EXPECT_EQ(f.Zones()[0]->type, ZONE_REMOVEOBJ);
             EXPECT_TRUE(ZoneIsAutomatic(*f.Zones()[0]));
         }},
        {"RemoveObj without the interface keeps it", 4, {"RemoveObj = 4 1"}, "",
         [](SceneGameBuild&, SceneGame*) { EXPECT_TRUE(Inventory::Instance()->Has(4)); }},
        {"an automatic Exit without a level is pending", 0, {"Exit = 77 -1 -1 -1 -1 1 8"}, "",
         [](SceneGameBuild& f, SceneGame* s) {
             // The build only records the target: 77 is kept as pending and flag 8 is raised,
             // while the scene is neither finished nor pointed at another one.
             EXPECT_EQ(s->pendingExit, 77u);
             EXPECT_TRUE(f.Flag(8));
             EXPECT_FALSE(s->finished);
             EXPECT_EQ(s->nextScene, s->sceneNumber);
         }},
        {"an automatic Exit in a scene with a level is neither pending nor applied", 0,
         {"Exit = 77 -1 -1 -1 -1 1 8"}, "",
         [](SceneGameBuild& f, SceneGame* s) {
             // Confirms that the walk area really loaded; otherwise this row would repeat the
             // previous one, whose Exit line is the same.
             ASSERT_TRUE(s->hasLevel);
             EXPECT_EQ(s->pendingExit, 0u);
             EXPECT_FALSE(f.Flag(8));
         },
         true},
        {"an automatic Exit whose condition fails", 0, {"Exit = 77 -1 -1 -1 -1 9 8"}, "",
         [](SceneGameBuild& f, SceneGame* s) {
             // Flag 9 is down, so neither the exit nor its states (flag 8) may take effect.
             EXPECT_EQ(s->pendingExit, 0u);
             EXPECT_FALSE(f.Flag(8));
         }},
        {"a Dialog off the screen with no topic starts", 0, {"Dialog = 12 0 0 -1 -1 1 9"}, "",
         [](SceneGameBuild& f, SceneGame* s) {
             EXPECT_EQ(s->dialogId, 12);
             EXPECT_EQ(s->dialogEndStates, f.Zones()[0]->states);
             EXPECT_FALSE(f.Flag(9)); // the end states wait for the dialog's end
         }},
        {"a Dialog off the screen with a topic only offers it", 0, {"Dialog = 12 0 0 -1 -1 1 0 5"}, "",
         [](SceneGameBuild&, SceneGame* s) {
             // -1 means that no dialog is running. The last number of the line, 5, is the topic,
             // expected in the notebook's first row.
             EXPECT_EQ(s->dialogId, -1);
             EXPECT_FALSE(Notebook::Instance()->IsClosed());
             EXPECT_EQ(Notebook::Instance()->EntryAtRow(0), 5);
         }},
        {"a Dialog on the screen waits for a tap", 0, {"Dialog = 12 0 0 9 9 1 0"}, "",
         [](SceneGameBuild&, SceneGame* s) { EXPECT_EQ(s->dialogId, -1); }},
        // Off the screen is a negative right or bottom edge, either one, as a
        // signed number (4294967295 is -1).
        {"a Dialog whose right edge alone is negative starts", 0, {"Dialog = 12 0 0 -1 9 1 0"}, "",
         [](SceneGameBuild&, SceneGame* s) { EXPECT_EQ(s->dialogId, 12); }},
        {"a Dialog whose bottom edge alone is negative starts", 0, {"Dialog = 12 0 0 9 4294967295 1 0"}, "",
         [](SceneGameBuild&, SceneGame* s) { EXPECT_EQ(s->dialogId, 12); }},
        {"a Dialog whose left and top edges are negative waits", 0, {"Dialog = 12 -1 -1 9 9 1 0"}, "",
         [](SceneGameBuild&, SceneGame* s) { EXPECT_EQ(s->dialogId, -1); }},
        {"a Video off the screen whose stream is missing does not play", 0, {"Video = 5 0 0 -1 -1 1 0 10 20 0"}, "",
         [](SceneGameBuild&, SceneGame* s) {
             EXPECT_FALSE(s->animPlaying);
             EXPECT_EQ(s->animNumber, 0u);
         }},
        {"a condition or states list over 63 characters drops the entry whole", 0,
         {"Object = 3 0 0 9 9 1 " + longList + " -1 -1", "Exit = 5 -1 -1 -1 -1 " + longList + " 0",
          "Sound = 2 0 0 9 9 1 0"},
         "",
         [](SceneGameBuild& f, SceneGame* s) {
             EXPECT_FALSE(Inventory::Instance()->Has(3));
             EXPECT_FALSE(f.Flag(5));
             EXPECT_EQ(s->pendingExit, 0u);
             // Only the Sound entry leaves a zone: the two overlong entries add none, and reading
             // goes on after them.
             ASSERT_EQ(f.Zones().size(), 1u);
             EXPECT_EQ(f.Zones()[0]->type, ZONE_SOUND);
         }},
        {"a scene-level list keeps what a value holds", 0, {"SetStates = " + RepeatedList("2,", 254) + "33"}, "",
         [](SceneGameBuild& f, SceneGame*) { EXPECT_TRUE(f.Flag(33)); }},  // its last piece, 510 characters in
        {"unknown keys and comments are ignored", 0,
         {"; a comment", "Next = 10400", "Objects = 3 0 0 9 9 1 0", "Drop = 2 0 0 9 9 1 0 # trailing"}, "",
         [](SceneGameBuild& f, SceneGame*) {
             // "Objects" must not pass for "Object", and the text after # must not spoil the Drop
             // entry.
             ASSERT_EQ(f.Zones().size(), 1u);
             EXPECT_EQ(f.Zones()[0]->type, ZONE_DROP);
         }},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags, inventory and notebook are singletons that outlive a row, so each is put back
        // first. The reset has to come before SetFlags, or it would wipe the flags the row asks
        // for.
        Globals::Instance()->ResetStates();
        SetFlags(c.flagsBefore);
        Inventory::Instance()->Reset();
        // Gives the RemoveObj rows something to take away.
        Inventory::Instance()->AddObject(4, false);
        Notebook::Instance()->Close();
        std::map<std::string, std::string> scenes = {{"10000.ini", Description(c.type, c.lines)}};
        if (c.withLevel)
            scenes["10000.krv"] = LevelSource("NbDest 0", "NbWaypoints 1\nWP 400 300 0 0");
        Mount(scenes);
        SceneGame* s = Build(10000);
        // Unlike an ASSERT inside a check, this one ends the whole test, since no check can run
        // without a scene.
        ASSERT_NE(s, nullptr);
        // The reported scene type stays 0 even for rows whose description says 4; only the
        // interface differs.
        EXPECT_EQ(s->GetSceneType(), 0);
        EXPECT_EQ(s->interfaceEnabled, c.type == 0);
        c.check(*this, s);
    }
}

TEST_F(SceneGameBuild, TwoHundredZonesKeepTheirOrder)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i)
        lines.push_back((i % 2 ? "Sound = " : "Drop = ") + std::to_string(i) + " 0 0 9 9 1 0");
    Mount({{"10000.ini", Description(0, lines)}});
    ASSERT_NE(Build(10000), nullptr);
    std::vector<const zone_t*> zones = Zones();
    ASSERT_EQ(zones.size(), 200u);
    for (uint32_t i = 0; i < 200; ++i) {
        EXPECT_EQ(zones[i]->id, i);
        EXPECT_EQ(zones[i]->type, i % 2 ? ZONE_SOUND : ZONE_DROP);
    }
}

TEST_F(SceneGameBuild, ChangeSkinDressesEveryModel)
{
    Mount({{"10000.ini", Description(0, {"ChangeSkin = 1"})}});
    QeMeshKit walk, stand;
    // The list ends with a null pointer. Two models are used so that dressing only the first would
    // fail.
    QeMeshKit* models[] = {&walk, &stand, nullptr};
    ASSERT_NE(Build(10000, models), nullptr);
    EXPECT_EQ(walk.GetSkin(), 1);
    EXPECT_EQ(stand.GetSkin(), 1);
}

TEST_F(SceneGameBuild, MusicPlaysLoopingUnlessTheSceneIsAVideoAlready)
{
    WriteFile(dir + "MUSIC/m.wav", SilentWav());
    WriteFile(dir + "MUSIC/n.wav", SilentWav());
    QeSound* sound = QeSound::Instance();
    ASSERT_NE(sound, nullptr);
    // Skipping leaves the test at once, so the VideoSound part below is not run either.
    if (!sound->open)
        GTEST_SKIP() << "no sound output";
    struct Case {
        std::vector<std::string> lines;
        const char* file;
        bool loop;
    } cases[] = {
        {{"Music = m.wav", "IsAVideo = 1"}, "m.wav", true},  // set after the music: no change
        {{"IsAVideo = 1", "Music = n.wav"}, "n.wav", false},
    };
    for (const Case& c : cases) {
        Mount({{"10000.ini", Description(0, c.lines)}});
        SceneGame* s = Build(10000);
        ASSERT_NE(s, nullptr);
        // The scene joins its path with backslashes, although the files above were written with
        // forward slashes.
        const std::wstring path = Wide(dir) + L"\\MUSIC\\" + Wide(c.file);
        EXPECT_EQ(std::wstring(s->musicPath), path);
        EXPECT_EQ(sound->currentMusic, path);
        // Both rows end up as a video, so looping depends on whether IsAVideo was already set when
        // the Music line was handled.
        EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].loop, c.loop) << c.file;
        EXPECT_TRUE(s->IsAVideo());
    }

    // The sound track of a video.
    Mount({{"10000.ini", Description(0, {"VideoSound = m.wav"})}});
    ASSERT_NE(Build(10000), nullptr);
    // The sound track goes to its own slot and must not be recorded as the scene's music.
    EXPECT_GT(sound->samples[QeSound::SLOT_VIDEO].frames, 0u);
    EXPECT_EQ(Scene()->musicPath[0], 0);
}

TEST_F(SceneGameBuild, AMusicPathTooLongToKeepIsNeverOpenedCut)
{
    // BasePath + "\MUSIC\" + 500 characters does not fit the 511 of musicPath.
    const std::string name(500, 'a');
    WriteFile(dir + "MUSIC/" + name.substr(0, 200), SilentWav());
    Mount({{"10000.ini", Description(0, {"Music = " + name})}});
    QeSound* sound = QeSound::Instance();
    ASSERT_NE(Build(10000), nullptr);
    // "\MUSIC\" and the name take 507 characters, leaving 4 of the 511 for the base path. The path
    // is then left empty rather than shortened.
    EXPECT_EQ(Scene()->musicPath[0], 0);
    EXPECT_TRUE(sound->currentMusic.empty());
    EXPECT_EQ(sound->samples[QeSound::SLOT_MUSIC].frames, 0u);
}

TEST_F(SceneGameBuild, PicturesAndLevelAreOptional)
{
    const std::string level =
        "KRVL\nBackground \"b\"\n"
        "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 0\nTop_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 0\n"
        "Bottom_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\nBottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n"
        "NbDest 0\nNbWaypoints 1\nWP 400 300 0 0\n";
    // Scene 10000 has neither level nor picture, scene 10001 has both; they are matched to it by
    // the number in their names.
    Mount({{"10000.ini", Description(0, {})}, {"10001.ini", Description(0, {})}, {"10001.krv", level}},
          {{"back_10001.png", FlatPng(320, 240, 0x0000FF)}});
    SceneGame* s = Build(10000);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->hasLevel);
    // The level object exists even without a level file, so hasLevel is what tells the two cases
    // apart, not a null pointer.
    EXPECT_NE(s->GetLevel(), nullptr);
    EXPECT_EQ(s->background.pixels, nullptr);
    s = Build(10001);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->hasLevel);
    EXPECT_EQ(s->GetLevel()->waypointCount, 1u);
    // The width is that of the picture, not the 800 spanned by the level's corners.
    EXPECT_EQ(s->background.width, 320);
}

} // namespace
