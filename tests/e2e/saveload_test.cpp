// Saving and loading as the player does it: the slot's file and picture, the
// thumbnails on the screen now and after a fresh start, a load from elsewhere in
// the game (also mid-walk), damaged files, and saves that cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>

#include "e2e/e2e_fixture.h"
#include "kit/display.h"
#include "kit/gamefiles.h"
#include "kit/image.h"
#include "kit/screenshot.h"
#include "support/fifo.h"
#include "support/files.h"

namespace {

std::string SavedGame(uint32_t scene, int32_t skin, const std::vector<uint32_t>& objects,
                      const std::vector<int>& flags, const float (&heroine)[8])
{
    std::string out;
    auto put = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char(v >> (8 * i));
    };
    put(scene);
    put(uint32_t(skin));
    put(uint32_t(objects.size()));
    for (uint32_t id : objects)
        put(id);
    std::string bits(1000, '\0');
    for (int f : flags)
        bits[size_t(f)] = 1;
    out += bits;
    for (float f : heroine) {
        uint32_t v;
        memcpy(&v, &f, 4);
        put(v);
    }
    return out;
}

class SaveLoadTest : public GameRunTest {
public:
    std::string SavePath(int slot, const char* extension) const
    {
        char name[32];
        snprintf(name, sizeof name, "SAVE/%03d.%s", slot, extension);
        return dataDir + name;
    }

    // The names in the copy's SAVE/, sorted.
    std::vector<std::string> SaveNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir + "SAVE"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // What `korvane2-tool save show` prints for a file.
    std::string Show(const std::string& path) { return Tool("save show " + ShellQuote(path)); }

    // What korvane2-tool prints for the arguments (a shell command's words).
    std::string Tool(const std::string& arguments)
    {
        const std::string command = std::string(K2_BINARY_DIR) + "/korvane2-tool " + arguments + " 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }

    // The load (or save) screen with the slot pictures drawn as the screen draws them.
    void ScreenWith(const char* background, const std::vector<std::pair<int, const KitSurface*>>& pictures,
                    Picture* out)
    {
        Picture back;
        LoadPackagePicture(background, &back);
        ASSERT_EQ(DisplayCreateSurface(nullptr, &out->surface, 320, 240), 0);
        SurfaceBlt(&out->surface, 0, 0, &back.surface, nullptr);
        const int32_t centres[6][2] = {{81, 96}, {161, 96}, {241, 96}, {81, 154}, {161, 154}, {241, 154}};
        for (const auto& picture : pictures)
            SurfaceBltRotoZoom(&out->surface, centres[picture.first][0], centres[picture.first][1], picture.second,
                               nullptr, 0, 13943, false, 0);
    }

    void ExpectShotIs(const std::string& shot, const KitSurface& expected)
    {
        Picture picture;
        LoadShot(shot, &picture);
        EXPECT_EQ(PictureDifference(picture.surface, expected), "") << shot;
    }
};

} // namespace

TEST_F(SaveLoadTest, SavingOnTheJettyWritesTheStateAndThePictureShownInTheSlot)
{
    const std::string script = ToTheJetty() + SaveIn(0) + "shot game.png\n" + kMenu +
                               "tap 222 150\nwait 5\nshot load.png\nquit\n";
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;

    // The state at that moment: the jetty, object 1 alone, the flags the ferry
    // and the jetty set, and her placement at the jetty's arrival point.
    ASSERT_TRUE(std::filesystem::exists(SavePath(0, "sav")));
    EXPECT_EQ(std::filesystem::file_size(SavePath(0, "sav")), 1048u);
    EXPECT_EQ(Show(SavePath(0, "sav")),
              "scene 10100\nskin 0\nobjects 1: 1\nflags set: 0 1 71\nposition 350 430\n"
              "mesh position -104123.195 274072.25 1997969.12\nangles 2267 0 0\n");

    // The picture: the scene's background with itself shrunk into its corner.
    Picture written;
    {
        const std::string bytes = ReadWholeFile(SavePath(0, "bmp"));
        ASSERT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(uint8_t(bytes[28]), 24);
        ASSERT_EQ(DisplayLoadSurface(nullptr, &written.surface, bytes.data(), uint32_t(bytes.size())), 0);
    }
    Picture expected;
    LoadPackagePicture("back_10100.png", &expected);
    SurfaceBltRotoZoom(&expected.surface, 0, 0, &expected.surface, nullptr, 0, 14531, false, 0);
    EXPECT_EQ(PictureDifference(written.surface, expected.surface), "");
    ASSERT_EQ(SurfaceSavePng(&written.surface, (shotDir + "slot0.png").c_str()), 0);
    ExpectShotGolden("slot0.png", "save_jetty_slot0");

    // Drawn over the slot now, and after a fresh start of the same directory.
    Picture screen;
    ScreenWith("back_SaveLoadMenu_Load.png", {{0, &written.surface}}, &screen);
    ExpectShotIs("load.png", screen.surface);
    run = Run("wait " + std::to_string(kFirstMenuFrame) + "\ntap 222 150\nwait 2\nshot fresh.png\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    ExpectShotIs("fresh.png", screen.surface);
}

// Saved in the yard in her travel clothes; she then changes and walks off
// towards the storehouse, and the slot is loaded mid-walk: she stands in the
// yard again, with the flags, objects, placement and skin of the save, and
// saving again gives the same file.
TEST_F(SaveLoadTest, LoadingMidWalkRestoresTheGameAndStaysInTheLoadedScene)
{
    const std::string script = WalkthroughPart("", "tap 104 110") + SaveIn(0) +
                               WalkthroughPart("wait 460", "shot changed.png") + SaveIn(2) +
                               "tap 290 110\nwait 20\n" + LoadFrom(0) + "wait 400\n" + SaveIn(1) + "quit\n";
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;
    const std::string saved = ReadWholeFile(SavePath(0, "sav"));
    const std::string changed = Show(SavePath(2, "sav"));
    EXPECT_NE(changed.find("scene 10200\nskin 1\n"), std::string::npos) << changed;
    const std::string first = Show(SavePath(0, "sav"));
    EXPECT_EQ(first.find("scene 10200\nskin 0\n"), 0u) << first;
    EXPECT_EQ(ReadWholeFile(SavePath(1, "sav")), saved);
}

// The stairs video after a loaded game places her at the lamp room's exit named
// after the level she loaded into (the foot of the lighthouse).
TEST_F(SaveLoadTest, TheStairsVideoAfterALoadArrivesAtTheRightExit)
{
    const float heroine[8] = {75.0f, 570.0f, 0, 0, 0, 0, 0, 0};
    std::ofstream(SavePath(0, "sav"), std::ios::binary)
        << SavedGame(10300, 1, {1}, {1, 11, 13, 20, 21, 61, 62, 71}, heroine);
    const std::string script = ToTheJetty() + LoadFrom(0) + "wait 100\ntap 182 186\nwait 1100\n" + SaveIn(1) +
                               "quit\n";
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;
    const std::string shown = Show(SavePath(1, "sav"));
    EXPECT_EQ(shown.find("scene 10600\n"), 0u) << shown;
    EXPECT_NE(shown.find("position 100 570\n"), std::string::npos) << shown;
}

// Each slot holds a damaged file: tapping it leaves the load screen as it was,
// and the game still runs (Return goes back to it, and it saves as before).
TEST_F(SaveLoadTest, DamagedFilesLeaveTheScreenAndTheGameAsTheyWere)
{
    const float heroine[8] = {50.0f, 430.0f, 0, 0, 0, 0, 0, 0};
    const std::string good = SavedGame(10100, 0, {1}, {1, 71}, heroine);
    auto with = [&good](size_t at, const std::string& patch) {
        std::string bytes = good;
        bytes.replace(at, patch.size(), patch);
        return bytes;
    };
    const std::string damaged[6] = {
        "",                                                  // zero bytes
        with(8, std::string("\xff\xff\xff\x7f", 4)),         // N huge
        with(8, std::string("\x02\x00\x00\x00", 4)),         // N beyond the file
        with(12 + 4 + 300, "\x02"),                          // a flag byte 2
        good.substr(0, good.size() - 1),                     // one byte short
        with(0, std::string("\x0f\x27\x00\x00", 4)),         // scene 9999, which has no description
    };
    std::filesystem::create_directories(dataDir + "SAVE");
    for (int slot = 0; slot < 6; ++slot)
        std::ofstream(SavePath(slot, "sav"), std::ios::binary) << damaged[slot];

    std::string script = ToTheJetty() + kMenu + "tap 222 150\nwait 5\n";
    for (int slot = 0; slot < 6; ++slot)
        script += SlotTap(slot) + "wait 3\nshot slot" + std::to_string(slot) + ".png\n";
    script += "tap 288 210\nwait 3\ntap 171 89\nwait 10\n" + SaveIn(3) + "quit\n";
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;

    Picture screen;
    ScreenWith("back_SaveLoadMenu_Load.png", {}, &screen);
    for (int slot = 0; slot < 6; ++slot)
        ExpectShotIs("slot" + std::to_string(slot) + ".png", screen.surface);
    const std::string resaved = Show(SavePath(3, "sav"));
    EXPECT_EQ(resaved.find("scene 10100\nskin 0\nobjects 1: 1\nflags set: 0 1 71\n"), 0u) << resaved;
    for (int slot : {0, 1, 2, 4, 5})
        EXPECT_EQ(ReadWholeFile(SavePath(slot, "sav")), damaged[slot]);
}

// A saved game with absurd numbers (a position far off the level, mesh values
// of 1e30) loads with the heroine at the loaded level's first arrival, placed
// there as the level places her, and saving again writes that placement.
TEST_F(SaveLoadTest, AnAbsurdPlacementLoadsAtTheFirstArrival)
{
    const float heroine[8] = {-100000.0f, 1e30f, 1e30f, 1e30f, -1e30f, 1e30f, 0, 0};
    std::filesystem::create_directories(dataDir + "SAVE");
    std::ofstream(SavePath(0, "sav"), std::ios::binary) << SavedGame(10200, 0, {1}, {1, 71}, heroine);
    GameRunResult run = Run(ToTheJetty() + LoadFrom(0) + "wait 30\n" + SaveIn(1) + "quit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    // Where the yard's level puts a first arrival, and how it places her there.
    const std::string level = ShellQuote(shotDir + "10200.krv");
    Tool("cat " + ShellQuote(dataDir + "SCENE/Demo_Scenes.epk") + " 10200.krv > " + level);
    std::istringstream arrival(Tool("level arrive " + level + " FirstSpawn.krv"));
    std::string x, y;
    arrival >> x >> y;
    std::istringstream placed(Tool("level place " + level + " " + x + " " + y));
    std::string mesh[6];
    for (std::string& value : mesh)
        placed >> value;
    const std::string expected = "position " + x + " " + y + "\nmesh position " + mesh[0] + " " + mesh[1] + " " +
                                 mesh[2] + "\nangles " + mesh[3] + " " + mesh[4] + " " + mesh[5] + "\n";
    ASSERT_FALSE(mesh[5].empty());
    const std::string shown = Show(SavePath(1, "sav"));
    EXPECT_NE(shown.find(expected), std::string::npos) << shown << "expected\n" << expected;
}

// A save that cannot be written keeps the player on the save screen and the
// slot's old file and picture as they were.
TEST_F(SaveLoadTest, ASaveThatCannotBeWrittenStaysOnTheScreen)
{
    // The save directory is not a directory at all (root writes anywhere else).
    std::filesystem::remove_all(dataDir + "SAVE");
    std::ofstream(dataDir + "SAVE", std::ios::binary) << "not a directory";
    GameRunResult run = Run(ToTheJetty() + SaveIn(0) + "shot stays.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    Picture screen;
    ScreenWith("back_SaveLoadMenu_Save.png", {}, &screen);
    ExpectShotIs("stays.png", screen.surface);
    EXPECT_EQ(ReadWholeFile(dataDir + "SAVE"), "not a directory");
}

TEST_F(SaveLoadTest, AReadOnlySaveDirectoryKeepsTheOldSave)
{
    if (!ReadOnlyDirectoriesAvailable())
        GTEST_SKIP() << "the superuser writes into read-only directories and has no private mount namespace here";
    const float heroine[8] = {50.0f, 430.0f, 0, 0, 0, 0, 0, 0};
    const std::string old = SavedGame(10100, 0, {1, 4}, {1, 31, 71}, heroine);
    std::ofstream(SavePath(0, "sav"), std::ios::binary) << old;
    readOnlyDir = dataDir + "SAVE";
    GameRunResult run = Run(ToTheJetty() + SaveIn(0) + "shot stays.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_EQ(ReadWholeFile(SavePath(0, "sav")), old);
    EXPECT_FALSE(std::filesystem::exists(SavePath(0, "bmp")));
    Picture screen;
    ScreenWith("back_SaveLoadMenu_Save.png", {}, &screen);
    ExpectShotIs("stays.png", screen.surface);
}

TEST_F(SaveLoadTest, AReadOnlyDataDirectorySavesUnderXdgDataHome)
{
    if (!ReadOnlyDirectoriesAvailable())
        GTEST_SKIP() << "the superuser writes into read-only directories and has no private mount namespace here";
    readOnlyDir = dataDir;
    GameRunResult run = Run(ToTheJetty() + SaveIn(0) + kMenu + "tap 222 150\nwait 5\n" + SlotTap(0) +
                            "wait 30\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_FALSE(std::filesystem::exists(SavePath(0, "sav")));
    // A place of this game's own, named after its directory.
    const std::string own = xdgDir + "/korvane2/" +
                            KitGameFilesName(std::filesystem::canonical(dataDir).string()) + "/";
    EXPECT_EQ(Show(own + "SAVE/000.sav").find("scene 10100\n"), 0u);
    EXPECT_TRUE(std::filesystem::exists(own + "SAVE/000.bmp"));
}

// Without the heroine's models a saved skin cannot be put on anything: loading
// skips it, and a save then records skin 0.
TEST_F(SaveLoadTest, WithoutTheHeroinesModelsTheSkinIsSkippedAndSavedAsZero)
{
    std::filesystem::remove(dataDir + "Maren_anim.Qem");
    std::filesystem::remove(dataDir + "Maren_3.Qem");
    const float heroine[8] = {50.0f, 430.0f, 0, 0, 0, 0, 0, 0};
    std::filesystem::create_directories(dataDir + "SAVE");
    std::ofstream(SavePath(0, "sav"), std::ios::binary) << SavedGame(10100, 1, {1, 4}, {1, 31, 71}, heroine);
    GameRunResult run = Run(ToTheJetty() + LoadFrom(0) + "wait 30\n" + SaveIn(1) + "quit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    const std::string shown = Show(SavePath(1, "sav"));
    EXPECT_EQ(shown.find("scene 10100\nskin 0\nobjects 2: 1 4\nflags set: 1 31 71\nposition 50 430\n"), 0u)
        << shown;
}

// A downloaded game that ships its save slot, its picture and its options file
// as links to files outside: saving and leaving the options screen replace the
// links themselves, and the files they pointed at keep their bytes.
TEST_F(SaveLoadTest, PlantedLinksNeverLeadAWriteOutside)
{
    const std::string outside = root + "/outside/";
    std::filesystem::create_directories(outside);
    const std::map<std::string, std::string> victims = {
        {"victim.sav", "the player's own file\n"}, {"victim.bmp", "another of them\n"}, {"victim.ini", "a third\n"}};
    for (const auto& victim : victims)
        std::ofstream(outside + victim.first, std::ios::binary) << victim.second;
    std::filesystem::create_directories(dataDir + "SAVE");
    std::filesystem::create_symlink(outside + "victim.sav", SavePath(0, "sav"));
    std::filesystem::create_symlink(outside + "victim.bmp", SavePath(0, "bmp"));
    std::filesystem::remove(dataDir + "Options.ini");
    std::filesystem::create_symlink(outside + "victim.ini", dataDir + "Options.ini");

    // Saved on the jetty; then the options screen, its left-handed box and back.
    GameRunResult run = Run(ToTheJetty() + SaveIn(0) + kMenu + "tap 48 39\nwait 5\ntap 229 168\nwait 2\n"
                            "tap 288 210\nwait 2\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    for (const auto& victim : victims)
        EXPECT_TRUE(ReadWholeFile(outside + victim.first) == victim.second) << victim.first << " was written through";
    for (const std::string& written : {SavePath(0, "sav"), SavePath(0, "bmp"), dataDir + "Options.ini"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(written))) << written;
    EXPECT_EQ(Show(SavePath(0, "sav")).find("scene 10100\n"), 0u);
    EXPECT_EQ(ReadWholeFile(SavePath(0, "bmp")).substr(0, 2), "BM");
    EXPECT_EQ(ReadWholeFile(dataDir + "Options.ini"), "SoundVolume = 64\r\nMusicVolume = 64\r\nLeftWriter = 1\r\n");
}

// A SAVE that is a link to a folder elsewhere is not the game's: its pictures
// are not shown, its saves not loaded, and a save there fails as on a full
// disk (the player stays on the screen). It is told once.
TEST_F(SaveLoadTest, ASaveDirectoryThatIsALinkIsNeitherReadNorWritten)
{
    const std::string elsewhere = root + "/elsewhere/";
    std::filesystem::create_directories(elsewhere);
    const float heroine[8] = {50.0f, 430.0f, 0, 0, 0, 0, 0, 0};
    std::ofstream(elsewhere + "000.sav", std::ios::binary) << SavedGame(10200, 0, {1}, {1, 71}, heroine);
    Picture picture;
    LoadPackagePicture("back_10100.png", &picture);
    ASSERT_EQ(SurfaceSaveBmp(&picture.surface, (elsewhere + "000.bmp").c_str()), 0);
    const std::string savedBefore = ReadWholeFile(elsewhere + "000.sav");
    std::filesystem::remove_all(dataDir + "SAVE");
    std::filesystem::create_directory_symlink(elsewhere, dataDir + "SAVE");

    GameRunResult run = Run(ToTheJetty() + kMenu + "tap 222 150\nwait 5\nshot load.png\n" + SlotTap(0) +
                            "wait 30\nshot stays.png\ntap 288 210\nwait 3\ntap 121 112\nwait 5\n" + SlotTap(1) +
                            "wait 30\nshot saving.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    Picture load, save;
    ScreenWith("back_SaveLoadMenu_Load.png", {}, &load);
    ScreenWith("back_SaveLoadMenu_Save.png", {}, &save);
    ExpectShotIs("load.png", load.surface);
    ExpectShotIs("stays.png", load.surface);
    ExpectShotIs("saving.png", save.surface);
    EXPECT_TRUE(ReadWholeFile(elsewhere + "000.sav") == savedBefore) << "the save elsewhere was written";
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "001.sav"));
    EXPECT_TRUE(std::filesystem::is_symlink(dataDir + "SAVE"));
    const std::string line = "korvane2: SAVE: a symbolic link, which is not followed here\n";
    EXPECT_NE(run.errorText.find(line), std::string::npos) << run.errorText;
    EXPECT_EQ(run.errorText.find(line), run.errorText.rfind(line)) << run.errorText;
}

// A FIFO as a slot picture is refused without blocking: the game starts, and
// says once what it refused.
TEST_F(SaveLoadTest, AFifoAsASlotPictureDoesNotHoldTheStartUp)
{
    std::filesystem::create_directories(dataDir + "SAVE");
    ASSERT_EQ(mkfifo(SavePath(0, "bmp").c_str(), 0644), 0);
    FifoUnblocker unblocker(SavePath(0, "bmp"));
    GameRunResult run =
        Run("wait " + std::to_string(kFirstMenuFrame) + "\ntap 222 150\nwait 5\nshot load.png\nquit\n");
    EXPECT_FALSE(unblocker.Blocked()) << "the start-up waited for a writer";
    ASSERT_EQ(run.status, 0) << run.errorText;
    Picture load;
    ScreenWith("back_SaveLoadMenu_Load.png", {}, &load);
    ExpectShotIs("load.png", load.surface);
    EXPECT_EQ(run.errorText, "korvane2: SAVE/000.bmp: not a regular file (a FIFO)\n");
}

// What a save killed between its two steps left in SAVE/ is removed at the
// next start; files that only look alike stay.
TEST_F(SaveLoadTest, LeftoverTemporariesAreRemovedAtTheStart)
{
    std::filesystem::create_directories(dataDir + "SAVE");
    for (const char* name : {"000.sav.new-0123abcd", "000.bmp.new-89abcdef", "notes.txt", "000.sav.new-xyz"})
        std::ofstream(dataDir + "SAVE/" + name) << "left";
    GameRunResult run = Run("wait 10\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_EQ(SaveNames(), (std::vector<std::string>{"000.sav.new-xyz", "notes.txt"}));
}

// A disk that fills while the game saves changes neither the slot's save nor
// its picture: both are written whole before either is put in place. Here the
// save's 1 KiB fits and the picture's 225 KiB does not.
TEST_F(SaveLoadTest, AFullDiskChangesNeitherTheSaveNorItsPicture)
{
    const float heroine[8] = {75.0f, 570.0f, 0, 0, 0, 0, 0, 0};
    const std::string oldSave = SavedGame(10300, 1, {1}, {1, 11, 13}, heroine);
    const std::string oldPicture = "BM an older picture";
    std::filesystem::create_directories(dataDir + "SAVE");
    std::ofstream(SavePath(0, "sav"), std::ios::binary) << oldSave;
    std::ofstream(SavePath(0, "bmp"), std::ios::binary) << oldPicture;
    fileSizeLimit = 64 * 1024;
    GameRunResult run = Run(ToTheJetty() + SaveIn(0) + "quit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_TRUE(ReadWholeFile(SavePath(0, "sav")) == oldSave) << "the save changed";
    EXPECT_TRUE(ReadWholeFile(SavePath(0, "bmp")) == oldPicture) << "the picture changed";
    EXPECT_EQ(SaveNames(), (std::vector<std::string>{"000.bmp", "000.sav"}));
}

// A player with no home directory anywhere and a read-only game: the game says
// once that it has nowhere to keep saves, a save fails visibly (the player
// stays on the screen), the options stay in memory, and nothing is written
// anywhere, least of all under /.local/share.
TEST_F(SaveLoadTest, WithNowhereToKeepSavesTheGamePlaysWithoutSaving)
{
    if (!StrangerRunsAvailable())
        GTEST_SKIP() << "only the superuser can run the game as a user the database does not know";
    std::filesystem::permissions(root, std::filesystem::perms(0755));
    std::filesystem::permissions(shotDir, std::filesystem::perms(0777));
    asStranger = true;
    const bool rootHadLocal = std::filesystem::exists("/.local");
    // The options screen before and after music -4; the save screen after a save.
    GameRunResult run = Run(ToTheJetty() + SaveIn(0) + "shot stays.png\ntap 288 210\nwait 3\ntap 48 39\nwait 5\n"
                            "shot before.png\ntap 156 70\nwait 2\ntap 288 210\nwait 3\ntap 48 39\nwait 5\n"
                            "shot after.png\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_EQ(run.errorText, "korvane2: nowhere to keep saved games and options (no XDG_DATA_HOME, no HOME and no "
                             "home directory for this user): playing without saving\n");
    Picture save;
    ScreenWith("back_SaveLoadMenu_Save.png", {}, &save);
    ExpectShotIs("stays.png", save.surface);
    Picture before, after;
    LoadShot("before.png", &before);
    LoadShot("after.png", &after);
    EXPECT_NE(PictureDifference(before.surface, after.surface), "") << "the music volume was not kept";
    ExpectNothingWrittenOutside();
    EXPECT_EQ(std::filesystem::exists("/.local"), rootHadLocal);
}
