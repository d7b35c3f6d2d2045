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
#include "kit/filereplace.h"
#include "support/files.h"
#include "support/readonly.h"

namespace {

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
    memcpy(&f, &bits, sizeof f);
    return f;
}

const float kPlacement[8] = {400.5f, 300.25f, -734889.9f, 274055.8f, 1997868.4f, 2267.0f, 0.0f, -12.5f};

class SavedGameTest : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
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
    ASSERT_EQ(bytes.size(), 1056u);
    EXPECT_EQ(U32At(bytes, 0), 10100u);
    EXPECT_EQ(U32At(bytes, 4), 1u);
    EXPECT_EQ(U32At(bytes, 8), 3u);
    EXPECT_EQ(U32At(bytes, 12), 1u);
    EXPECT_EQ(U32At(bytes, 16), 7u);
    EXPECT_EQ(U32At(bytes, 20), 12u);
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
    EXPECT_EQ(inventory->newObject, 0u);
    EXPECT_EQ(memcmp(globals->stateFlags, save.stateFlags, 1000), 0);
    // Saved again, the game gives the same file.
    ASSERT_TRUE(globals->WriteSavedGame(0, save.sceneNumber, save.skin, save.heroine));
    EXPECT_EQ(ReadWholeFile(SavePath(0)), written);
}

TEST_F(SavedGameTest, ALongerFileStillLoadsAndIsReplacedWhole)
{
    ASSERT_TRUE(globals->WriteSavedGame(1, 10100, 0, kPlacement));
    std::string longer = ReadWholeFile(SavePath(1)) + std::string(64, '\x02');
    WriteFile(SavePath(1), longer);
    SavedGame save;
    EXPECT_EQ(globals->ReadSavedGame(1, &save), SAVED_GAME_OK);
    EXPECT_EQ(save.sceneNumber, 10100u);

    ASSERT_TRUE(globals->WriteSavedGame(1, 10200, 0, kPlacement));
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
    const std::string nan("\x00\x00\xc0\x7f", 4);
    const std::string inf("\x00\x00\x80\x7f", 4);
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
        {"NaN position", with(1020, nan), SAVED_GAME_BAD_FLOAT},
        {"infinite angle", with(1048, inf), SAVED_GAME_BAD_FLOAT},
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
    ASSERT_TRUE(globals->WriteSavedGame(0, 10100, 0, kPlacement));
    const std::string old = ReadWholeFile(SavePath(0));
    // As the superuser the write runs in a child that sees the directory
    // read-only; the file it would have replaced is the parent's too.
    EXPECT_FALSE(WithReadOnlyDirectory(dir + "SAVE", [&] { return globals->WriteSavedGame(0, 10200, 1, kPlacement); }));
    EXPECT_EQ(ReadWholeFile(SavePath(0)), old);
}
