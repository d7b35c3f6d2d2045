// Globals on the built demo packages, and the language table and the flags on
// small texts of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/sound.h"
#include "kit/clock.h"
#include "kit/font.h"
#include "kit/path.h"
#include "qecore/qecore.h"

namespace {

const char* const kDemoDirectory = K2_DEMO_DIR "/";

// A core whose BasePath is the given directory, and Globals, for one test.
class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QeCore::Create();
        std::string base(kDemoDirectory);
        QeCore::Instance()->SetBasePath(std::wstring(base.begin(), base.end()).c_str());
        globals = Globals::Instance();
        ASSERT_NE(globals, nullptr);
    }
    // The dialog lines start voices, so the sound object goes too: every test
    // starts without singletons, in whatever order the suite runs.
    void TearDown() override
    {
        QeSound::Destroy();
        Globals::Destroy();
        QeCore::Destroy();
    }

    // Every slot has given back its entry.
    void ExpectNoEntryLent(const char* after)
    {
        for (int slot = 0; slot < GLOBALS_SLOT_COUNT; ++slot) {
            EXPECT_EQ(globals->packages[slot].data, nullptr) << "slot " << slot << " after " << after;
            EXPECT_EQ(globals->packages[slot].size, 0u) << "slot " << slot << " after " << after;
        }
    }

    Globals* globals = nullptr;
};

TEST_F(GlobalsTest, StartUpMountsThePackagesReadsTheTableAndTheFont)
{
    ExpectNoEntryLent("construction");
    globals->MountPackage(GLOBALS_SLOT_GRAPHICS);
    ExpectNoEntryLent("MountPackage(3)");
    globals->MountPackage(GLOBALS_SLOT_SCENE);
    ExpectNoEntryLent("MountPackage(0)");
    globals->MountPackage(GLOBALS_SLOT_LANG);
    ExpectNoEntryLent("MountPackage(2)");
    EXPECT_NE(globals->packages[GLOBALS_SLOT_LANG].file.handle, nullptr);
    globals->ReadLanguageTable();
    ExpectNoEntryLent("ReadLanguageTable");
    globals->LoadFont(nullptr);
    ExpectNoEntryLent("LoadFont");

    // The scene package is open twice, sharing one name table; the language
    // package is closed once the table is read; 4 and 5 are never opened.
    EXPECT_NE(globals->packages[GLOBALS_SLOT_SCENE].file.handle, nullptr);
    EXPECT_NE(globals->packages[GLOBALS_SLOT_LEVEL].file.handle, nullptr);
    EXPECT_NE(globals->packages[GLOBALS_SLOT_SCENE].names, nullptr);
    EXPECT_EQ(globals->packages[GLOBALS_SLOT_LEVEL].names, globals->packages[GLOBALS_SLOT_SCENE].names);
    EXPECT_EQ(globals->packages[GLOBALS_SLOT_LANG].file.handle, nullptr);
    EXPECT_NE(globals->packages[GLOBALS_SLOT_GRAPHICS].file.handle, nullptr);
    EXPECT_EQ(globals->packages[4].file.handle, nullptr);
    EXPECT_EQ(globals->packages[5].file.handle, nullptr);

    // Each package lends what it holds, and only that.
    EXPECT_TRUE(globals->LoadEntry("90000.ini", GLOBALS_SLOT_SCENE));
    EXPECT_TRUE(globals->LoadEntry("10100.krv", GLOBALS_SLOT_LEVEL));
    EXPECT_TRUE(globals->LoadEntry("back_10100.png", GLOBALS_SLOT_GRAPHICS));
    EXPECT_FALSE(globals->LoadEntry("Lang.txt", GLOBALS_SLOT_LANG));
    EXPECT_FALSE(globals->LoadEntry("back_10100.png", GLOBALS_SLOT_SCENE));
    for (int slot = 0; slot < GLOBALS_SLOT_COUNT; ++slot)
        globals->ReleaseEntry(slot);

    // The intro's dialog, in file order; the font of 256 glyphs, 15 pixels a line.
    ASSERT_EQ(globals->dialogs.count(900), 1u);
    ASSERT_EQ(globals->dialogs[900].lines.size(), 4u);
    EXPECT_EQ(globals->dialogs[900].lines[0].voice, "d0900_01");
    EXPECT_EQ(globals->dialogs[900].lines[3].lineValue, 3u);
    EXPECT_EQ(globals->dialogs[905].lines[3].voice, "+2");
    EXPECT_EQ(globals->font.glyphCount, 256);
    EXPECT_EQ(SurfaceHeight(&globals->font), 15);
    EXPECT_EQ(globals->font.spacingX, 1);
    EXPECT_EQ(globals->font.spacingY, 1);
}

TEST_F(GlobalsTest, EntriesAreLentOneASlotAndOnlyInSlotsZeroToFive)
{
    globals->MountPackage(GLOBALS_SLOT_SCENE);
    ASSERT_TRUE(globals->LoadEntry("90000.ini", GLOBALS_SLOT_SCENE));
    std::string first(static_cast<const char*>(globals->packages[0].data), globals->packages[0].size);
    EXPECT_NE(first.find("SceneType"), std::string::npos);
    // A second load into the slot gives the first entry back (no leak) and holds the new one.
    ASSERT_TRUE(globals->LoadEntry("10100.ini", GLOBALS_SLOT_SCENE));
    std::string second(static_cast<const char*>(globals->packages[0].data), globals->packages[0].size);
    EXPECT_NE(first, second);
    // A failed load leaves the slot empty.
    EXPECT_FALSE(globals->LoadEntry("no such entry", GLOBALS_SLOT_SCENE));
    ExpectNoEntryLent("a failed load");

    for (int slot : {-1, 6, 1000})
        EXPECT_FALSE(globals->LoadEntry("90000.ini", slot)) << slot;
    globals->ReleaseEntry(-1);
    globals->ReleaseEntry(6);
    EXPECT_FALSE(globals->LoadEntry(nullptr, GLOBALS_SLOT_SCENE));
    ExpectNoEntryLent("refused loads");
}

TEST_F(GlobalsTest, APackageThatDoesNotOpenLendsNothing)
{
    QeCore::Instance()->SetBasePath(L"/no/such/directory/");
    for (int kind : {0, 2, 3, 1, 4, -1})
        globals->MountPackage(kind);
    globals->ReadLanguageTable();
    globals->LoadFont(nullptr);
    EXPECT_TRUE(globals->dialogs.empty());
    EXPECT_EQ(globals->font.glyphCount, 0);
    EXPECT_EQ(SurfaceTextWidth(&globals->font, "text"), 0);
    for (int slot = 0; slot < GLOBALS_SLOT_COUNT; ++slot)
        EXPECT_FALSE(globals->LoadEntry("90000.ini", slot));
    char text[16] = "x";
    EXPECT_FALSE(globals->NextDialogLine(900, text, sizeof text, nullptr));
}

// --- The language table ---------------------------------------------------------

std::map<uint32_t, DialogLines> Parse(const std::string& text)
{
    std::map<uint32_t, DialogLines> dialogs;
    ParseLanguageTable(text.data(), text.size(), &dialogs);
    return dialogs;
}

TEST(LanguageTable, LinesAndTheirEnds)
{
    struct Case {
        const char* what;
        std::string text;
        // Every line of the table, as "dialog value voice|text", in dialog then file order.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF: the CR stays as the text's last character",
         "1 0 v1 Hello there\r\n2 5 v2 Second\r\n", {"1 0 v1|Hello there\r", "2 5 v2|Second\r"}},
        {"CR only", "1 0 v1 One\r1 1 v2 Two\r", {"1 0 v1|One", "1 1 v2|Two"}},
        {"LF only, as a Unix editor saves it", "1 0 v1 One\n1 1 v2 Two\n", {"1 0 v1|One", "1 1 v2|Two"}},
        {"the last line needs no line end", "1 0 v1 One\r\n1 1 v2 Two", {"1 0 v1|One\r", "1 1 v2|Two"}},
        {"blank lines and lines short of a field add nothing",
         "\r\n1 0 v1 One\r\n\r\n   \r\n1 1 v2\r\n1 2\r\n1\r\nx 0 v t\r\n1 3 v3 Three\r\n",
         {"1 0 v1|One\r", "1 3 v3|Three\r"}},
        {"scattered lines stay in file order", "7 0 a A\r\n8 0 b B\r\n7 1 c C\r\n",
         {"7 0 a|A\r", "7 1 c|C\r", "8 0 b|B\r"}},
        {"the text keeps its inner blanks", "3 0 v  two  words \r\n", {"3 0 v|two  words \r"}},
        {"a NUL ends the text and the line", std::string("4 0 v ab\0cd\r\n4 1 w next\r\n", 25),
         {"4 0 v|ab", "4 1 w|next\r"}},
        {"a voice word of 63 characters is kept, of 64 drops the line",
         "5 0 " + std::string(63, 'a') + " kept\r\n5 1 " + std::string(64, 'b') + " dropped\r\n",
         {"5 0 " + std::string(63, 'a') + "|kept\r"}},
        {"unsigned numbers wrap as %u reads them", "-1 4294967297 v t\r\n",
         {"4294967295 1 v|t\r"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& dialog : Parse(c.text))
            for (const LangLine& line : dialog.second.lines)
                got.push_back(std::to_string(dialog.first) + " " + std::to_string(line.lineValue) + " " +
                              line.voice + "|" + line.text);
        EXPECT_EQ(got, c.lines) << c.what;
    }
}

// The lines that hold more than blanks and add nothing: how many, the first
// one's number as an editor counts lines (CR LF, CR and LF each end one), and
// why the parser skipped it.
TEST(LanguageTable, SkippedLinesAreCountedWithTheFirstOnesNumberAndWhy)
{
    struct Case {
        const char* what;
        std::string text;
        uint32_t count;
        uint32_t firstLine;
        std::string reason;
    } cases[] = {
        {"blank lines are not skipped ones", "\r\n1 0 v One\r\n\r\n \t\v\f\r\n\n\r", 0, 0, ""},
        {"a word for the dialog number", "1 0 v One\r\nx 0 v t\r\n", 1, 2, "no dialog number"},
        {"the dialog number alone", "1\r\n", 1, 1, "no value after the dialog number"},
        {"two numbers", "1 0   \r\n", 1, 1, "no voice after the value"},
        {"a voice of 64 characters", "1 0 " + std::string(64, 'b') + " text\r\n", 1, 1,
         "a voice of more than 63 characters"},
        {"no subtitle", "1 0 v \t\r\n", 1, 1, "no subtitle after the voice"},
        {"lines end at CR LF, CR and LF", "1 0 v a\r\n\rb\n1 0 v c\r1 2\nx", 3, 3, "no dialog number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<uint32_t, DialogLines> dialogs;
        LangSkipped skipped;
        ParseLanguageTable(c.text.data(), c.text.size(), &dialogs, &skipped);
        EXPECT_EQ(skipped.count, c.count);
        EXPECT_EQ(skipped.firstLine, c.firstLine);
        EXPECT_EQ(skipped.firstReason ? skipped.firstReason : "", c.reason);
    }
}

TEST(LanguageTable, ATextIsCutAt8191Characters)
{
    const std::string text = "1 0 v " + std::string(9000, 'x') + "\r\n1 1 w after\r\n";
    auto dialogs = Parse(text);
    ASSERT_EQ(dialogs[1].lines.size(), 2u);
    EXPECT_EQ(dialogs[1].lines[0].text, std::string(kLangTextMax, 'x'));
    EXPECT_EQ(dialogs[1].lines[1].text, "after\r");
}

TEST(LanguageTable, ReadsOnlyTheEntrysBytes)
{
    // The entry ends in the middle of a buffer whose next bytes would complete
    // the line: nothing past the end is read.
    const char buffer[] = "1 0 v1 One\r\n2 0 v2 Two and more";
    auto dialogs = Parse(std::string(buffer, 19));   // up to "2 0 v2 "
    EXPECT_EQ(dialogs.size(), 1u);
    dialogs = Parse(std::string(buffer, 20));        // "2 0 v2 T"
    ASSERT_EQ(dialogs.count(2), 1u);
    EXPECT_EQ(dialogs[2].lines[0].text, "T");
}

TEST_F(GlobalsTest, NextDialogLineWalksRestartsAndSwitchesDialogs)
{
    const std::string table =
        "10 0 v10a First.\r\n"
        "20 7 v20a Other.\r\n"
        "10 1 +2 .\r\n"
        "10 2 v10c Last.\r\n";
    ParseLanguageTable(table.data(), table.size(), &globals->dialogs);
    struct Step {
        uint32_t dialog;
        bool result;
        const char* text;   // expected text when result is true
        uint32_t value;
        uint32_t current;   // currentDialog afterwards
    };
    const uint32_t none = 0xFFFFFFFFu;
    const Step steps[] = {
        {10, true, "First.\r", 0, 10},
        {10, true, "", 1, 10},            // a "." line has no subtitle
        {10, true, "Last.\r", 2, 10},
        {10, false, nullptr, 0, none},    // exhausted: false once
        {10, true, "First.\r", 0, 10},    // and then from the start again
        {20, true, "Other.\r", 7, 20},    // another dialog starts at its first line
        {10, true, "First.\r", 0, 10},    // so does going back
        {10, true, "", 1, 10},
        {none, false, nullptr, 0, none},  // stop: rewinds the current dialog
        {99, false, nullptr, 0, none},    // unknown
        {none, false, nullptr, 0, none},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Step& step = steps[i];
        char text[64] = "untouched";
        uint32_t value = 12345;
        EXPECT_EQ(globals->NextDialogLine(step.dialog, text, sizeof text, &value), step.result) << "step " << i;
        if (step.result) {
            EXPECT_STREQ(text, step.text) << "step " << i;
            EXPECT_EQ(value, step.value) << "step " << i;
        }
        EXPECT_EQ(globals->currentDialog, step.current) << "step " << i;
    }
    // After the stop, dialog 10 was rewound: it starts again at its first line.
    EXPECT_EQ(globals->dialogs[10].nextIndex, 0u);

    // A "+2" line is a silent pause of two seconds from now.
    KitClockStart(KitClockSource::Virtual);
    KitClockAdvance(5000000);
    QeSound* sound = QeSound::Instance();
    ASSERT_NE(sound, nullptr);
    sound->pauseEnd = 0;
    ASSERT_TRUE(globals->NextDialogLine(10, nullptr, 0, nullptr));
    EXPECT_EQ(sound->pauseEnd, 0u);    // "First." has a voice, not a pause
    ASSERT_TRUE(globals->NextDialogLine(10, nullptr, 0, nullptr));
    EXPECT_EQ(sound->pauseEnd, uint32_t(KitClockWholeSeconds()) + 2u);
    QeSound::Destroy();
    KitClockStart(KitClockSource::Real);

    // A text longer than the caller's buffer is cut to fit.
    char small[4];
    EXPECT_TRUE(globals->NextDialogLine(20, small, sizeof small, nullptr));
    EXPECT_STREQ(small, "Oth");
}

// --- Flags ---------------------------------------------------------------------

TEST_F(GlobalsTest, StateListsAfterReset)
{
    globals->ResetStates();
    struct Case {
        const char* list;
        bool result;
    };
    const Case tests[] = {
        {"", true},         {"1", true},          {"-1", false},       {"0", false},
        {"1000", false},    {"-1000", false},     {"2", false},        {"-2", true},
        {"5", false},       {"-5", true},         {"1,-5", true},      {"1,,1", false},
        {"1,", false},      {" 1", true},         {"1x", true},        {"x", false},
        {"-2147483648", false}, {"2147483648", false}, {"99999999999999999999", false},
        {"-99999999999999999999", false}, {"999", false}, {"-999", true},
    };
    for (const Case& c : tests)
        EXPECT_EQ(globals->TestStates(c.list), c.result) << '"' << c.list << '"';
    EXPECT_TRUE(globals->TestStates(nullptr));

    globals->ApplyStates("5,-7,999,1000,-2147483648,99999999999");
    EXPECT_EQ(globals->stateFlags[5], 1);
    EXPECT_EQ(globals->stateFlags[7], 0);
    EXPECT_EQ(globals->stateFlags[999], 1);
    EXPECT_TRUE(globals->TestStates("5,-7,999"));
    EXPECT_FALSE(globals->TestStates("5,7"));
    globals->ApplyStates("7");
    EXPECT_TRUE(globals->TestStates("5,7"));
    globals->ApplyStates("-5");
    EXPECT_TRUE(globals->TestStates("-5,7"));

    // 0 sets flag 0, which no condition reads; -1 clears flag 1, which none reads either.
    globals->ApplyStates(",-1");
    EXPECT_EQ(globals->stateFlags[0], 1);
    EXPECT_EQ(globals->stateFlags[1], 0);
    EXPECT_TRUE(globals->TestStates("1"));
    EXPECT_FALSE(globals->TestStates("0"));

    // Only the first 511 characters of a list are read: here up to the 7, not
    // the 5 (which is clear).
    std::string list(510, ' ');
    list += "7,5";
    EXPECT_TRUE(globals->TestStates(list.c_str()));
    globals->ApplyStates("-7");
    EXPECT_FALSE(globals->TestStates(list.c_str()));

    globals->currentDialog = 3;
    globals->ResetStates();
    EXPECT_EQ(globals->currentDialog, 0xFFFFFFFFu);
    EXPECT_EQ(globals->stateFlags[1], 1);
    EXPECT_FALSE(globals->TestStates("5"));
    EXPECT_EQ(globals->stateFlags[0], 0);
}

TEST(StateNumber, ConvertsLikeTheCLibraryWithSaturation)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"", 0},  {"12", 12},  {"  -7", -7},  {"+3", 3},  {"\t9z", 9},  {"--1", 0},  {"z1", 0},
        {"2147483647", 2147483647},   {"2147483648", 2147483647},   {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},   {"123456789012345678901234567890", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StateNumber(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
