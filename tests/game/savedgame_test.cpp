// Saved games: the file's layout, reading it back, damaged files that must
// change nothing, and writes that fail at every call without harming the old
// file.
#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <cstring>

#include "game/game_fixture.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/savedgame.h"
#include "game/walk/clevel.h"
#include "game/walk/walk_numbers.h"
#include "kit/filereplace.h"
#include "support/files.h"
#include "support/readonly.h"

namespace {

// Builds the value from the highest byte down, so the result is little-endian on any host: bytes
// 74 27 00 00 give 0x2774, which is 10100. The access is unchecked, so at + 4 must not pass the
// end of the string; the layout test asserts the size first.
uint32_t U32At(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
}

float FloatAt(const std::string& bytes, size_t at)
{
    uint32_t bits = U32At(bytes, at);
    float f;
    // Copying the bits reinterprets them without breaking the aliasing rules, as a pointer cast
    // would.
    memcpy(&f, &bits, sizeof f);
    return f;
}

const float kPlacement[8] = {400.5f, 300.25f, -734889.9f, 274055.8f, 1997868.4f, 2267.0f, 0.0f, -12.5f};

class SavedGameTest : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Reading a save checks its scene number against the mounted descriptions, so 10100 and
        // 10200 load and a number without one is refused.
        Mount({{"10100.ini", Description(0, {})}, {"10200.ini", Description(0, {})}});
        globals = Globals::Instance();
        inventory = Inventory::Instance();
        globals->ResetStates();
        inventory->Reset();
    }

    std::string SavePath(uint32_t slot) const { return SaveSlotPath(slot, "sav"); }
    // The names in SAVE/, sorted.
    std::vector<std::string> SaveNames() const
    {
        std::vector<std::string> names;
        KitFileFind find;
        char name[256];
        for (bool more = FileFindFirst(&find, (dir + "SAVE").c_str(), name, sizeof name); more;
             more = FileFindNextA(&find, name, sizeof name))
            names.push_back(name);
        FileFindClose(&find);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Borrowed from the singletons in SetUp; the fixture does not delete them here.
    Globals* globals = nullptr;
    Inventory* inventory = nullptr;
};

} // namespace

TEST_F(SavedGameTest, WritesTheLayoutWithTheInventoryTheFlagsAndThePlacement)
{
    inventory->AddObject(7, true);
    inventory->AddObject(12, false);
    globals->ApplyStates("31,999");
    ASSERT_TRUE(globals->WriteSavedGame(2, 10100, 1, kPlacement));

    EXPECT_EQ(SavePath(2), dir + "SAVE/002.sav");
    const std::string bytes = ReadWholeFile(SavePath(2));
    // 12 bytes of scene, skin and object count, 3 objects of 4 bytes, 1000 flag bytes and 8 floats
    // of 4 bytes: 12 + 12 + 1000 + 32 = 1056. An assertion, because the reads below index up to
    // the last byte.
    ASSERT_EQ(bytes.size(), 1056u);
    EXPECT_EQ(U32At(bytes, 0), 10100u);
    EXPECT_EQ(U32At(bytes, 4), 1u);
    EXPECT_EQ(U32At(bytes, 8), 3u);
    EXPECT_EQ(U32At(bytes, 12), 1u);
    EXPECT_EQ(U32At(bytes, 16), 7u);
    EXPECT_EQ(U32At(bytes, 20), 12u);
    // With three objects the flags start at 12 + 3 * 4 = 24 and the floats at 24 + 1000 = 1024;
    // both offsets move by 4 for each object. Flag 1 is expected too, although the applied string
    // names only 31 and 999.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(uint8_t(bytes[24 + size_t(i)]), (i == 1 || i == 31 || i == 999) ? 1 : 0) << "flag " << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(FloatAt(bytes, 1024 + 4 * size_t(i)), kPlacement[i]) << "float " << i;
}

TEST_F(SavedGameTest, ReadsBackAndRestoresFlagsAndObjectsWithoutAnnouncingThem)
{
    inventory->AddObject(4, false);
    inventory->AddObject(9, false);
    globals->ApplyStates("20,21,500");
    ASSERT_TRUE(globals->WriteSavedGame(0, 10200, -3, kPlacement));
    const std::string written = ReadWholeFile(SavePath(0));

    // Another game is running when the slot is read: reading changes nothing.
    globals->ResetStates();
    inventory->Reset();
    // An object the save lacks, added as new, shows both that reading leaves the inventory alone
    // and that nothing of this game survives the restore.
    inventory->AddObject(6, true);
    SavedGame save;
    ASSERT_EQ(globals->ReadSavedGame(0, &save), SAVED_GAME_OK);
    EXPECT_TRUE(inventory->Has(6));
    EXPECT_FALSE(globals->TestState(20));
    EXPECT_EQ(save.sceneNumber, 10200u);
    EXPECT_EQ(save.skin, -3);
    EXPECT_EQ(save.objects, (std::vector<uint32_t>{1, 4, 9}));
    EXPECT_EQ(memcmp(save.heroine, kPlacement, sizeof kPlacement), 0);

    // The load ends that game, then restores.
    globals->ResetStates();
    inventory->Reset();
    globals->RestoreSavedGame(save);
    EXPECT_EQ(inventory->Count(), 3u);
    EXPECT_EQ(inventory->ObjectAt(1)->id, 4u);
    EXPECT_EQ(inventory->ObjectAt(2)->id, 9u);
    // Restored objects must not count as newly found, nor may the announcement of object 6 linger.
    EXPECT_EQ(inventory->newObject, 0u);
    EXPECT_EQ(memcmp(globals->stateFlags, save.stateFlags, 1000), 0);
    // Saved again, the game gives the same file.
    ASSERT_TRUE(globals->WriteSavedGame(0, save.sceneNumber, save.skin, save.heroine));
    EXPECT_EQ(ReadWholeFile(SavePath(0)), written);
}

TEST_F(SavedGameTest, ALongerFileStillLoadsAndIsReplacedWhole)
{
    ASSERT_TRUE(globals->WriteSavedGame(1, 10100, 0, kPlacement));
    // The tail is ignored rather than parsed: a byte of 2 would be refused as a flag.
    std::string longer = ReadWholeFile(SavePath(1)) + std::string(64, '\x02');
    WriteFile(SavePath(1), longer);
    SavedGame save;
    EXPECT_EQ(globals->ReadSavedGame(1, &save), SAVED_GAME_OK);
    EXPECT_EQ(save.sceneNumber, 10100u);

    ASSERT_TRUE(globals->WriteSavedGame(1, 10200, 0, kPlacement));
    // With object 1 alone the size is 12 + 4 + 1000 + 32 = 1048, so none of the 64 extra bytes
    // remain.
    EXPECT_EQ(ReadWholeFile(SavePath(1)).size(), 1048u);
}

// Each damaged file leaves the running game as it was.
TEST_F(SavedGameTest, DamagedFilesAreRefusedAndChangeNothing)
{
    inventory->AddObject(7, false);
    globals->ApplyStates("31");
    ASSERT_TRUE(globals->WriteSavedGame(0, 10100, 0, kPlacement));
    const std::string good = ReadWholeFile(SavePath(0));

    auto with = [&](size_t at, const std::string& patch) {
        std::string bytes = good;
        bytes.replace(at, patch.size(), patch);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        int problem;
    } cases[] = {
        {"zero bytes", "", SAVED_GAME_SHORT},
        {"only the counts", good.substr(0, 12), SAVED_GAME_SHORT},
        {"one byte short", good.substr(0, good.size() - 1), SAVED_GAME_SHORT},
        {"N huge", with(8, std::string("\xff\xff\xff\xff", 4)), SAVED_GAME_TOO_MANY},
        {"N beyond the file", with(8, std::string("\x03\x00\x00\x00", 4)), SAVED_GAME_SHORT},
        {"N plausible in a file that long", with(8, std::string("\x01\x04\x00\x00", 4)) + std::string(5000, '\0'),
         SAVED_GAME_TOO_MANY},
        {"a flag byte 2", with(20 + 500, "\x02"), SAVED_GAME_BAD_FLAG},
        {"an unknown scene", with(0, std::string("\x0b\x27\x00\x00", 4)), SAVED_GAME_NO_SCENE},
    };
    inventory->Reset();
    inventory->AddObject(5, false);
    globals->ResetStates();
    globals->ApplyStates("44");
    uint8_t flags[1000];
    memcpy(flags, globals->stateFlags, sizeof flags);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(SavePath(0), c.bytes);
        SavedGame save;
        EXPECT_EQ(globals->ReadSavedGame(0, &save), c.problem);
        EXPECT_EQ(memcmp(globals->stateFlags, flags, sizeof flags), 0);
        EXPECT_EQ(inventory->Count(), 2u);
        EXPECT_TRUE(inventory->Has(5));
    }
    SavedGame save;
    EXPECT_EQ(globals->ReadSavedGame(4, &save), SAVED_GAME_NO_FILE);
    EXPECT_EQ(globals->ReadSavedGame(6, &save), SAVED_GAME_NO_FILE);
}

// A loaded game's placement: a saved position that is not finite or lies
// outside level space becomes the level's first arrival (else its first
// waypoint, else the centre), and the mesh values always come from the
// position through PlaceAt, whatever the file held.
TEST_F(SavedGameTest, APlacementOutsideLevelSpaceStartsAtTheFirstArrival)
{
    const std::string corners =
        "KRVL\nBackground \"b\"\n"
        "Top_Left Ang 2000 0 0 Pos -800000 200000 2000000 2DPos 0 0\n"
        "Top_Right Ang 2000 0 0 Pos 800000 200000 2000000 2DPos 800 0\n"
        "Bottom_Right Ang 2000 0 0 Pos 700000 500000 1700000 2DPos 800 600\n"
        "Bottom_Left Ang 2000 0 0 Pos -700000 500000 1700000 2DPos 0 600\n";
    const std::string withSpawn = corners + "NbDest 2\nExit 700 500 40 \"10200.krv\" 1 0 1\n"
                                            "Exit 90 480 45 \"FirstSpawn.krv\" 1 0 1\n"
                                            "NbWaypoints 1\nWP 300 300 0 0\n";
    const std::string withoutSpawn = corners + "NbDest 0\nNbWaypoints 1\nWP 310 320 0 0\n";
    const std::string bare = corners + "NbDest 0\nNbWaypoints 0\n";
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case {
        const char* name;
        const std::string* level;   // null: a scene without a walk area
        float x, y;
        float placedX, placedY;
    } cases[] = {
        {"inside", &withSpawn, 400.5f, 300.25f, 400.5f, 300.25f},
        {"on the far corner", &withSpawn, 800.0f, 600.0f, 800.0f, 600.0f},
        {"far to the left", &withSpawn, -100000.0f, 300.0f, 90.0f, 480.0f},
        {"just below", &withSpawn, 400.0f, 600.5f, 90.0f, 480.0f},
        {"a NaN", &withSpawn, nan, 300.0f, 90.0f, 480.0f},
        {"infinite", &withSpawn, 100.0f, inf, 90.0f, 480.0f},
        {"no first arrival", &withoutSpawn, 1e30f, 0.0f, 310.0f, 320.0f},
        {"no waypoint either", &bare, -1.0f, 0.0f, 400.0f, 300.0f},
        {"no walk area", nullptr, 5000.0f, 1.0f, 400.0f, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedGame record;
        const float saved[8] = {c.x, c.y, 1e30f, -1e30f, nan, inf, 7.0f, -9.0f};
        memcpy(record.heroine, saved, sizeof saved);
        CLevel level(nullptr);
        if (c.level) {
            ASSERT_TRUE(level.LoadMemory(c.level->data(), uint32_t(c.level->size()), L"10100.krv"));
        }
        float placement[8];
        SavedGamePlacement(record, c.level ? &level : nullptr, placement);
        EXPECT_EQ(placement[0], c.placedX);
        EXPECT_EQ(placement[1], c.placedY);
        // Without a level the finite values stay and the others become 0.
        float expected[6] = {1e30f, -1e30f, 0, 0, 7.0f, -9.0f};
        if (c.level) {
            level.PlaceAt(UintOf(c.placedX), UintOf(c.placedY), &expected[0], &expected[1], &expected[2],
                          &expected[3], &expected[4], &expected[5]);
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(placement[2 + i], expected[i]) << "value " << 2 + i;
    }
}

// A write that fails at any one of its calls keeps the old file byte for byte
// and leaves no temporary file beside it.
TEST_F(SavedGameTest, AWriteFailingAtEveryCallKeepsTheOldFile)
{
    ASSERT_TRUE(globals->WriteSavedGame(3, 10100, 0, kPlacement));
    const std::string old = ReadWholeFile(SavePath(3));
    inventory->AddObject(8, false);

    FileFailReplaceCall(0);
    ASSERT_TRUE(globals->WriteSavedGame(5, 10200, 1, kPlacement));
    const uint32_t calls = FileReplaceCallCount();
    ASSERT_GE(calls, 3u);
    for (uint32_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        FileFailReplaceCall(n);
        EXPECT_FALSE(globals->WriteSavedGame(3, 10200, 1, kPlacement));
        FileFailReplaceCall(0);
        EXPECT_EQ(ReadWholeFile(SavePath(3)), old);
    }
    // No temporary file is left in the directory: only the two saves.
    EXPECT_EQ(SaveNames(), (std::vector<std::string>{"003.sav", "005.sav"}));
}

// The save and its picture are both written in full before either is put in
// place, the picture first and the save last: a failure at any call before the
// last (a full disk, a failed sync, a picture that cannot be put in place)
// changes neither file, and no failure leaves a new save beside its old
// picture.
TEST_F(SavedGameTest, TheSaveAndItsPictureChangeTogetherOrNotAtAll)
{
    const std::string oldPicture = "the old picture";
    ASSERT_TRUE(globals->WriteSavedGame(3, 10100, 0, kPlacement, oldPicture.data(), uint32_t(oldPicture.size())));
    const std::string oldSave = ReadWholeFile(SavePath(3));
    ASSERT_EQ(ReadWholeFile(SaveSlotPath(3, "bmp")), oldPicture);
    inventory->AddObject(8, false);
    const std::string newPicture(5000, 'p');

    FileFailReplaceCall(0);
    ASSERT_TRUE(globals->WriteSavedGame(5, 10200, 1, kPlacement, newPicture.data(), uint32_t(newPicture.size())));
    const uint32_t calls = FileReplaceCallCount();
    EXPECT_EQ(calls, 14u);   // for each file: create, write, flush, sync, permissions, close, rename
    for (uint32_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        FileFailReplaceCall(n);
        EXPECT_FALSE(globals->WriteSavedGame(3, 10200, 1, kPlacement, newPicture.data(), uint32_t(newPicture.size())));
        FileFailReplaceCall(0);
        EXPECT_EQ(ReadWholeFile(SavePath(3)), oldSave);
        // Only the save's own rename, the very last step, comes after the picture.
        EXPECT_EQ(ReadWholeFile(SaveSlotPath(3, "bmp")), n == calls ? newPicture : oldPicture);
    }
    EXPECT_EQ(SaveNames(), (std::vector<std::string>{"003.bmp", "003.sav", "005.bmp", "005.sav"}));
}

TEST_F(SavedGameTest, AReadOnlySaveDirectoryKeepsTheOldFile)
{
    if (!ReadOnlyDirectoriesAvailable())
        GTEST_SKIP() << "the superuser writes into read-only directories and has no private mount namespace here";
    // The old file has to be written before the directory becomes read-only.
    ASSERT_TRUE(globals->WriteSavedGame(0, 10100, 0, kPlacement));
    const std::string old = ReadWholeFile(SavePath(0));
    // As the superuser the write runs in a child that sees the directory
    // read-only; the file it would have replaced is the parent's too.
    EXPECT_FALSE(WithReadOnlyDirectory(dir + "SAVE", [&] { return globals->WriteSavedGame(0, 10200, 1, kPlacement); }));
    EXPECT_EQ(ReadWholeFile(SavePath(0)), old);
}
