// What a game's data may not make the game do: open a loose file outside the
// data directory, or take memory past what the screen can show. And what the
// game says when it refuses a file: one line each, the first time, naming the
// file below the data directory; the files it only probes for stay silent.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "epk/builder.h"
#include "epk/package.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/helpdocument.h"
#include "game/scene/picture.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "game_fixture.h"
#include "kit/databudget.h"
#include "kit/path.h"
#include "sound/sample.h"
#include "support/refusals.h"
#include "support/wav.h"

namespace {

class DataFileTest : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Messages name files below the data directory, as in the game.
        KitSetAppDirectory(dir.c_str());
    }

    // The language package with its one entry "Lang.txt".
    void MountLanguage(const std::string& text)
    {
        temp.MakeDir("DATA");
        PackageBuilder builder;
        ASSERT_EQ(PackageBuildBegin(&builder, (dir + "DATA/Demo_Lang.epk").c_str(), 0), 0);
        ASSERT_EQ(PackageBuildAdd(&builder, "Lang.txt", text.data(), uint32_t(text.size()), PACKAGE_ZLIB, 0), 0);
        ASSERT_EQ(PackageBuildFinish(&builder), 0);
        Globals::Instance()->MountPackage(2);
    }

    RefusalLines refusals;
    std::vector<std::string>& lines = refusals.lines;
};

// The temporary directory's own name: "../../<it>/x" below MUSIC climbs out of
// the data directory and back into it, a file that exists but that the rule
// refuses (the game cannot know where a climb out lands).
std::string Outside(const std::string& dir, const std::string& name)
{
    std::string base = dir.substr(0, dir.size() - 1);
    return "../../" + base.substr(base.rfind('/') + 1) + "/" + name;
}

} // namespace

// Each kind of loose name the data gives: refused when it climbs out of the
// data directory (nothing of the file is played and the refusal is told),
// taken when its ".." stays inside.
TEST_F(DataFileTest, NamesThatLeaveTheDataDirectoryAreNotOpened)
{
    const std::string sound = wav::Pcm16(std::vector<int16_t>(4410, 1000));
    WriteFile(dir + "outside.wav", sound);
    WriteFile(dir + "outside.dat", sound);
    temp.MakeDir("MUSIC");
    temp.MakeDir("DIALOG");
    const std::string away = Outside(dir, "outside.wav");
    const std::string awayVoice = Outside(dir, "outside");
    std::map<std::string, std::string> scenes, backgrounds;
    const std::string entries[] = {"Music = " + away, "Music = ../outside.wav", "VideoSound = " + away,
                                   "VideoSound = ../outside.wav"};
    for (uint32_t n = 0; n < 4; ++n) {
        scenes[std::to_string(10100 + n) + ".ini"] = Description(0, {entries[n]});
        backgrounds["back_" + std::to_string(10100 + n) + ".png"] = FlatPng(320, 240, 0);
    }
    Mount(scenes, backgrounds);
    QeSound* qs = QeSound::Instance();
    ASSERT_TRUE(qs->open);

    struct Case {
        const char* what;
        std::function<bool()> play;   // true when the sound was loaded
        const char* told;             // the refused name below its directory, or null
    };
    const std::string voiceAway = "DIALOG/" + awayVoice + ".dat";
    const std::string musicAway = "MUSIC/" + away;
    const Case cases[] = {
        {"Music climbing out", [&] { Build(10100); return qs->samples[QeSound::SLOT_MUSIC].data != nullptr; },
         musicAway.c_str()},
        {"Music staying in", [&] { Build(10101); return qs->samples[QeSound::SLOT_MUSIC].data != nullptr; }, nullptr},
        {"VideoSound climbing out", [&] { Build(10102); return qs->samples[QeSound::SLOT_VIDEO].data != nullptr; },
         musicAway.c_str()},
        {"VideoSound staying in", [&] { Build(10103); return qs->samples[QeSound::SLOT_VIDEO].data != nullptr; },
         nullptr},
        {"a help page's SOUND climbing out", [&] {
             const std::string page = "SOUND = " + away + " 0 0 319 239\r\n";
             HelpDocument document(L"none.ini", renderer.get());
             document.LoadFromMemory(page.data(), page.size(), renderer.get());
             return !document.records.empty();
         }, musicAway.c_str()},
        {"a help page's SOUND staying in", [&] {
             const std::string page = "SOUND = ../outside.wav 0 0 319 239\r\n";
             HelpDocument document(L"none.ini", renderer.get());
             document.LoadFromMemory(page.data(), page.size(), renderer.get());
             return !document.records.empty();
         }, nullptr},
        {"a voice climbing out", [&] { qs->PlayVoice(awayVoice.c_str()); return qs->samples[QeSound::SLOT_VOICE].data != nullptr; },
         voiceAway.c_str()},
        {"a voice staying in", [&] { qs->PlayVoice("../outside"); return qs->samples[QeSound::SLOT_VOICE].data != nullptr; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int slot = 0; slot < QeSound::SLOT_COUNT; ++slot)
            SampleFree(&qs->samples[slot]);
        qs->currentMusic.clear();
        refusals.Clear();
        EXPECT_EQ(c.play(), c.told == nullptr);
        std::vector<std::string> expected;
        if (c.told)
            expected.push_back(std::string("korvane2: ") + c.told + ": a name that leads out of the data directory");
        EXPECT_EQ(lines, expected);
    }
}

// Every use of a picture has its bounds: a picture within them loads, one a
// pixel past them is refused before it is decoded, with its size and the use's
// bounds in the message. The demo's font and cursor strips lie well within.
TEST_F(DataFileTest, EachUseOfAPictureHasItsLimits)
{
    struct Case {
        const KitPictureLimit* limit;
        int32_t width, height;
        bool loads;
    } cases[] = {
        {&kScenePictureLimit, 320, 240, true},
        {&kScenePictureLimit, 1024, 1024, true},
        {&kScenePictureLimit, 1025, 1, false},
        {&kScenePictureLimit, 1, 1025, false},
        {&kBagPictureLimit, 32, 32, true},
        {&kBagPictureLimit, 512, 512, true},
        {&kBagPictureLimit, 513, 32, false},
        {&kTitlePictureLimit, 94, 24, true},
        {&kTitlePictureLimit, 94, 65, false},
        {&kTitlePictureLimit, 321, 24, false},
        {&kFontPictureLimit, 1418, 15, true},
        {&kFontPictureLimit, 4096, 64, true},
        {&kFontPictureLimit, 100, 65, false},
        {&kCursorStripLimit, 128, 32, true},
        {&kCursorStripLimit, 64, 32, true},
        {&kCursorStripLimit, 4096, 65, false},
    };
    std::map<std::string, std::string> pictures;
    for (const Case& c : cases)
        pictures[std::to_string(c.width) + "x" + std::to_string(c.height) + ".png"] = FlatPng(c.width, c.height, 0x102030);
    Mount({}, pictures);
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        SCOPED_TRACE(std::string(c.limit->use) + " " + name);
        refusals.Clear();
        KitAlphaSurface picture;
        EXPECT_EQ(PictureLoad(name.c_str(), &picture, *c.limit, DATA_NEEDED), c.loads);
        EXPECT_EQ(SurfaceWidth(&picture.color), c.loads ? c.width : 0);
        AlphaSurfaceFree(&picture);
        ASSERT_EQ(lines.size(), c.loads ? 0u : 1u);
        if (!c.loads) {
            EXPECT_EQ(lines[0].find("korvane2: DATA/Graphics.epk/" + name + ": " + std::to_string(c.width) + " x " +
                                    std::to_string(c.height) + " pixels, more than " + c.limit->use + " may have"),
                      0u)
                << lines[0];
        }
    }
}

// Texts past a size no real game needs are refused unread: a language table
// (here 5 MiB, packed to a few KiB) and a scene description; at their limits
// they are read.
TEST_F(DataFileTest, TextsPastTheirLimitsAreNotRead)
{
    std::string table;
    while (table.size() < (5u << 20))
        table += "7 0 +1 A line of the dialog.\r\n";
    MountLanguage(table);
    Globals::Instance()->ReadLanguageTable();
    EXPECT_TRUE(Globals::Instance()->dialogs.empty());
    EXPECT_EQ(lines, (std::vector<std::string>{"korvane2: DATA/Demo_Lang.epk/Lang.txt: " + std::to_string(table.size()) +
                                               " bytes, more than a language table may hold (4194304)"}));
    table.resize(kLanguageTableLimit.maxBytes);
    MountLanguage(table);
    Globals::Instance()->ReadLanguageTable();
    EXPECT_EQ(Globals::Instance()->dialogs.size(), 1u);

    const std::string zones = "Sound = 1 0 0 10 10\r\n";
    std::string big = Description(0, {});
    while (big.size() + zones.size() <= kDescriptionLimit.maxBytes)
        big += zones;
    Mount({{"10100.ini", big}, {"10200.ini", big + zones}}, {{"back_10100.png", FlatPng(320, 240, 0)}});
    lines.clear();
    ASSERT_NE(Build(10100), nullptr);
    EXPECT_EQ(Zones().size(), (big.size() - Description(0, {}).size()) / zones.size());
    EXPECT_EQ(Build(10200), nullptr);   // refused: the empty scene
    EXPECT_EQ(lines, (std::vector<std::string>{"korvane2: SCENE/Demo_Scenes.epk/10200.ini: " +
                                               std::to_string(big.size() + zones.size()) +
                                               " bytes, more than a scene description may hold (262144)"}));
}

// The language table counts its lines in the data memory budget; a table that
// would take it past its bound is refused whole, as if it were missing, and a
// read gives the old table's bytes back first.
TEST_F(DataFileTest, ALanguageTablePastTheMemoryBudgetIsRefusedWhole)
{
    std::string table;
    for (int dialog = 7; dialog < 300; ++dialog)
        table += std::to_string(dialog) + " 0 +1 A subtitle long enough to be kept apart from its record.\r\n";
    const std::string file = "korvane2: DATA/Demo_Lang.epk/Lang.txt: ";
    Globals* globals = Globals::Instance();
    const uint64_t before = KitDataMemoryHeld();
    MountLanguage(table);
    globals->ReadLanguageTable();
    const uint64_t held = KitDataMemoryHeld() - before;
    ASSERT_EQ(globals->dialogs.size(), 293u);
    EXPECT_GE(held, 293 * (sizeof(LangLine) + sizeof(std::pair<const uint32_t, DialogLines>)));
    // The subtitles' bytes count: the same dialogs with one-letter subtitles take
    // at least 55 bytes a line less.
    std::string shortTable;
    for (int dialog = 7; dialog < 300; ++dialog)
        shortTable += std::to_string(dialog) + " 0 +1 A\r\n";
    MountLanguage(shortTable);
    globals->ReadLanguageTable();
    EXPECT_GE(held, KitDataMemoryHeld() - before + 293 * 55);
    struct Step {
        const char* what;
        uint64_t room;
        bool loads;
    } steps[] = {
        {"a byte short of the table", held - 1, false},
        {"to the table's last byte", held, true},
        {"read again in the same room: the old table goes first", held, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        refusals.Clear();
        const uint64_t old = KitSetDataMemoryBudget(before + s.room);
        MountLanguage(table);
        globals->ReadLanguageTable();
        KitSetDataMemoryBudget(old);
        EXPECT_EQ(globals->dialogs.size(), s.loads ? 293u : 0u);
        EXPECT_EQ(KitDataMemoryHeld() - before, s.loads ? held : 0);
        EXPECT_TRUE(refusals.Are(s.loads ? "" : file + "loading it would take " + std::to_string(held) +
                                                     " bytes beside the " + std::to_string(before) +
                                                     " that the pictures, meshes and texts already loaded take, "
                                                     "more than the " + std::to_string(before + s.room) +
                                                     " bytes they may hold together"))
            << (lines.empty() ? "" : lines[0]);
    }
    globals->ForgetLanguageTable();
    EXPECT_EQ(KitDataMemoryHeld(), before);
}

// The lines of Lang.txt the table skips are told in one line for the file, the
// first time it is read; a table whose only odd lines are blank says nothing.
TEST_F(DataFileTest, SkippedLanguageLinesAreToldInOneLine)
{
    const std::string file = "korvane2: DATA/Demo_Lang.epk/Lang.txt: ";
    struct Case {
        std::string table;
        std::string told;
    } cases[] = {
        {"7 0 +1 Fine.\r\n\r\n  \r\n7 1 +1 Fine too.\r\n", ""},
        {"7 0 +1 Fine.\r\n7 1\r\n", file + "1 line skipped, line 2: no voice after the value"},
        {"7 0 +1 Fine.\r\n; a comment\r\n7 1 +1\r\n\r\nseven 0 +1 Seven.\r\n",
         file + "3 lines skipped, the first line 2: no dialog number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        refusals.Clear();
        MountLanguage(c.table);
        Globals::Instance()->ReadLanguageTable();
        MountLanguage(c.table);
        Globals::Instance()->ReadLanguageTable();
        EXPECT_TRUE(refusals.Are(c.told)) << (lines.empty() ? "" : lines[0]);
    }
}

// One line for each file the game refuses and each missing file the data
// names, the first time only; the optional files it probes for (a
// foreground, a level, the notebook's titles, a help page for an object)
// stay silent.
TEST_F(DataFileTest, TheGameSaysWhatItRefusesOnce)
{
    WriteFile(dir + "MUSIC/noise.wav", "RIFF but not a wave at all");
    const std::string longList = "2" + std::string(32, ',') + std::string(32, '3');   // 65 characters
    Mount({{"10100.ini", Description(0, {"Music = missing.wav", "Object = 5 10 10 20 20 1 0 30 30",
                                         "Object = 6 10 10 20 20 1 0 40 40", "Object = 3 0 0 0 0 1 0 -1 -1"})},
           {"10200.ini", Description(0, {"Music = noise.wav", "Object = 5 10 10 20 20 1 0 30 30",
                                         "Drop = 5 0 0 9 9 " + longList, "Drop = 6 0 0 9 9 " + longList})},
           {"10100.krv", "not a level"}},
          {{"back_10100.png", "not a picture at all"},
           {"spt_006.png", FlatPng(1025, 2, 0x00FF00)},
           {"inv_003.png", FlatPng(600, 600, 0xFF0000)}});
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_NE(Build(10100), nullptr);
        Start();
        Inventory::Instance()->Toggle();
        scene->Draw();
        Notebook::Instance()->Offer(1);
        Notebook::Instance()->Toggle();
        scene->Draw();
        ASSERT_NE(Build(10200), nullptr);
        HelpDocument page(L"101.ini", renderer.get());
        const std::string script = "BACKGROUND = missing\r\nSPRITE = none 0 0\r\nCLICK = 0 0 9 9 " + longList +
                                   "\r\nSCENE = 102.ini 0 0 319 239\r\n";
        page.LoadFromMemory(script.data(), script.size(), renderer.get());
        page.OnPenUp(5, 5);
        Notebook::Instance()->Toggle();
    }
    const std::vector<std::string> expected = {
        "korvane2: SCENE/Demo_Scenes.epk/10100.krv: not a level file (it does not start with KRVL)",
        "korvane2: DATA/Graphics.epk/back_10100.png: not a PNG or BMP picture",
        "korvane2: MUSIC/missing.wav: missing",
        "korvane2: DATA/Graphics.epk/spt_005.png: missing",
        "korvane2: DATA/Graphics.epk/spt_006.png: 1025 x 2 pixels, more than a scene picture may have (at most 1024 x 1024)",
        "korvane2: DATA/Graphics.epk/inv_inv_fond.png: missing",
        "korvane2: DATA/Graphics.epk/inv_broken_cursor.png: missing",
        "korvane2: DATA/Graphics.epk/inv_action_cursor.png: missing",
        "korvane2: DATA/Graphics.epk/inv_inv_open_button.png: missing",
        "korvane2: DATA/Graphics.epk/inv_003.png: 600 x 600 pixels, more than a bag picture may have (at most 512 x 512)",
        "korvane2: DATA/Graphics.epk/inv_001.png: missing",
        "korvane2: DATA/Graphics.epk/note_notebook.png: missing",   // when the notebook opens
        "korvane2: DATA/Graphics.epk/back_10200.png: missing",
        std::string("korvane2: MUSIC/noise.wav: not a WAV file (no RIFF WAVE header); the sound kit plays ") +
            KIT_SOUND_FORMATS,
        "korvane2: SCENE/Demo_Scenes.epk/10200.ini: an entry dropped: a state list longer than 63 characters in "
        "\"Drop = 5 0 0 9 9 " + longList + "\"",
        "korvane2: DATA/Graphics.epk/zoom_missing: missing",
        "korvane2: DATA/Graphics.epk/spt_none: missing",
        "korvane2: (a help page): a line dropped: a word longer than 63 characters in \"CLICK = 0 0 9 9 " + longList +
            "\"",
        "korvane2: SCENE/Demo_Scenes.epk/102.ini: missing",
    };
    EXPECT_EQ(lines, expected);
}
