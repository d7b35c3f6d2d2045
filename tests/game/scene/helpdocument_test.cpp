// Help pages on small fixture pages and on the demo's page scripts: reading
// the lines, pictures and sprites, the tap scan, and a page's dialog frame by
// frame on the headless kit's virtual clock.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/scene/text_width.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/dialog_fixture.h"
#include "game/scene/helpdocument.h"
#include "game/scene/subtitle.h"
#include "game/sound.h"
#include "kit/clock.h"
#include "kit/driver.h"
#include "qecore/qeallocator.h"
#include "sound/device.h"
#include "support/files.h"

namespace {

// --- Reading one line ----------------------------------------------------------

std::string Describe(const HelpLine& line)
{
    // The fields are joined by single blanks, so an empty sprite condition leaves a trailing
    // blank, as in "sprite tick.png 0 0 ". A record's number prints as unsigned, which is why the
    // DIALOG line with -1 is expected as 4294967295.
    const help_record_t& r = line.record;
    std::ostringstream out;
    if (line.key == HELP_KEY_SPRITE)
        out << "sprite " << line.picture << " " << line.sprite.x << " " << line.sprite.y << " "
            << line.sprite.condition;
    else if (line.key == HELP_KEY_BACKGROUND)
        out << "background " << line.picture;
    else
        out << r.type << " " << r.number << " [" << r.name << "] [" << r.condition << "] [" << r.states << "] "
            << r.x1 << " " << r.y1 << " " << r.x2 << " " << r.y2 << (line.hasPicture ? " " + line.picture : "");
    return out.str();
}

// One keyword line and what the parser must make of it. The name of the line before is an input
// too, because a line that writes no name of its own takes it over: CLICK after "x.ini" comes back
// with [x.ini].
struct ParseCase {
    const char* key;
    std::string value;
    const char* previousName;
    bool accepted;
    std::string described;   // for accepted lines
};

// These stand on both sides of the limit for a word field: 63 characters are still accepted, 64
// refuse the whole line. The 100-character word is far beyond it and also shows that picture and
// sound file names have no such limit.
const std::string k63(63, 'n');
const std::string k64(64, 'n');
const std::string k100(100, 'w');

const ParseCase kParseCases[] = {
    {"CLICK", "1 2 3 4 5 -6", "", true, "2 0 [] [5] [-6] 1 2 3 4"},
    // Missing fields keep their defaults; the name of the line before stays.
    {"click", "10 20", "x.ini", true, "2 0 [x.ini] [] [] 10 20 0 0"},
    {"RETURN", "0 0 319 239", "", true, "5 0 [] [] [] 0 0 319 239"},
    {"DIALOG", "9101 80 52 250 80 1 0", "", true, "6 9101 [9101] [1] [0] 80 52 250 80"},
    {"DIALOG", "-1 0 0 1 1", "", true, "6 4294967295 [-1] [] [] 0 0 1 1"},
    {"SCENE", "101.ini 232 186 286 214 1 0", "", true, "0 0 [101.ini] [1] [0] 232 186 286 214"},
    {"Scene", "", "1.ini", true, "0 0 [1.ini] [] [] 0 0 0 0"},
    {"RETURNSCENE", "10100.ini 176 140 230 180 71 0", "", true, "4 0 [10100.ini] [71] [0] 176 140 230 180"},
    {"SOUND", "005.wav 100 60 220 180 1 0", "", true, "1 0 [] [1] [0] 100 60 220 180 005.wav"},
    {"BACKGROUND", "a picture.png", "", true, "background a picture.png"},
    {"SPRITE", "tick.png 64 92 11", "", true, "sprite tick.png 64 92 11"},
    {"SPRITE", "tick.png", "", true, "sprite tick.png 0 0 "},
    // Picture and file names may be of any length; the word fields may not.
    {"SPRITE", k100 + " 1 2 3", "", true, "sprite " + k100 + " 1 2 3"},
    {"SOUND", k100 + " 1 2 3 4", "", true, "1 0 [] [] [] 1 2 3 4 " + k100},
    {"SCENE", k63 + " 0 0 1 1", "", true, "0 0 [" + k63 + "] [] [] 0 0 1 1"},
    {"SCENE", k64 + " 0 0 1 1", "", false, ""},
    {"RETURNSCENE", k100 + " 0 0 1 1 1 0", "", false, ""},
    {"CLICK", "0 0 1 1 " + k64, "", false, ""},
    {"RETURN", "0 0 1 1 1 " + k100, "", false, ""},
    {"DIALOG", "5 0 0 1 1 1 " + k64, "", false, ""},
    {"SOUND", "a.wav 0 0 1 1 " + k100 + " 0", "", false, ""},
    {"SPRITE", "tick.png 1 2 " + k64, "", false, ""},
    {"PICTURE", "1 2 3 4", "", false, ""},
};

// A line can be turned down in two ways. A known keyword with a word that is too long keeps its
// key and must set refused; an unknown keyword such as PICTURE leaves the key at HELP_KEY_UNKNOWN,
// and refused is then not looked at.
TEST(HelpLineParseTest, EveryKeyword)
{
    for (const ParseCase& c : kParseCases) {
        HelpLine line;
        EXPECT_EQ(HelpLineParse(c.key, c.value.c_str(), c.previousName, &line), c.accepted)
            << c.key << " = " << c.value;
        if (c.accepted) {
            EXPECT_EQ(Describe(line), c.described) << c.key << " = " << c.value;
        } else if (line.key != HELP_KEY_UNKNOWN) {
            EXPECT_TRUE(line.refused) << c.key << " = " << c.value;
        }
    }
}

// --- Pages in a package --------------------------------------------------------

std::string DemoPage(const std::string& name)
{
    return ReadWholeFile(std::string(K2_SOURCE_DIR) + "/demo/src/scenes/" + name);
}

// Holds one open page at a time, drawn through the fixture's renderer into the back buffer, where
// the tests read pixels. Call MountPages before Open, since a page is read from the mounted
// package when it is constructed.
class HelpPageTest : public HeadlessGameFixture {
public:
    void SetUp() override
    {
        HeadlessGameFixture::SetUp();
        // A SOUND line makes an area only if its sound loads, and a voice or pause times a line
        // only while there is an output, so these tests need an open device.
        ASSERT_TRUE(QeSound::Instance()->open);
    }
    void TearDown() override
    {
        // The page was given the fixture's renderer, so it goes before the base class takes down
        // the world around it.
        QeDelete(page);
        page = nullptr;
        HeadlessGameFixture::TearDown();
    }

    // The fixture pages and the demo's, with a few pictures.
    void MountPages(const std::map<std::string, std::string>& pages)
    {
        std::map<std::string, std::string> scenes = pages;
        // The demo pages are put in last, so a fixture page with the same name as one of them
        // would be replaced.
        for (const char* demo : {"1.ini", "2.ini", "3.ini", "4.ini", "5.ini", "101.ini"})
            scenes[demo] = DemoPage(demo);
        // Pages name pictures without the prefix they have in the package: BACKGROUND = back.png
        // finds zoom_back.png, and SPRITE = dot.png finds spt_dot.png. The big sprite is larger
        // than the 320 by 240 screen so that clipping can be tested.
        Mount(scenes, {{"zoom_back.png", FlatPng(320, 240, 0x402010)},
                       {"spt_dot.png", FlatPng(8, 8, 0x00FF00)},
                       {"spt_big.png", FlatPng(400, 300, 0x0000FF)}});
    }
    HelpDocument* Open(const char* name)
    {
        // Deletes the page opened before, so a pointer kept from an earlier Open is no longer
        // valid. On the first call of a test it is null.
        QeDelete(page);
        std::string narrow = name;
        // The name is widened character by character, which is right for the plain ASCII names
        // used here but is not a decoding of UTF-8.
        page = QE_NEW(HelpDocument)(std::wstring(narrow.begin(), narrow.end()).c_str(), renderer.get());
        return page;
    }
    // Time moves before the page draws, so the page sees the clock of the frame being drawn.
    // Frame(0) draws a first frame without letting any time pass.
    void Frame(int32_t ms)
    {
        KitClockAdvance(uint64_t(ms) * 1000u);
        Globals::Instance()->frameTime = ms;
        page->Draw();
    }
    // The pitch counts 16-bit pixels, not bytes. Nothing checks the range, so x must stay below
    // 320 and y below 240.
    uint16_t Pixel(int32_t x, int32_t y) const { return display.backBuffer.pixels[y * display.backBuffer.pitch + x]; }
    // A page without a background leaves the pixels below it as they were, so clear the screen
    // before checking that such a page did not draw something.
    void ClearScreen() { SurfaceFillRect(&display.backBuffer, nullptr, 0x000000); }

    HelpDocument* page = nullptr;
};

TEST_F(HelpPageTest, PicturesAndSprites)
{
    // Forty sprites of 8 pixels stand side by side from x = 0. The 32 that are kept cover columns
    // 0 to 255, so (255, 107) is the last pixel of the last one and (256, 100) must show the
    // background.
    std::string forty = "BACKGROUND = back.png\r\n";
    for (int i = 0; i < 40; ++i)
        forty += "SPRITE = dot.png " + std::to_string(8 * i) + " 100 1\r\n";
    MountPages({{"forty.ini", forty},
                {"missing.ini", "BACKGROUND = none.png\r\nSPRITE = none.png 0 0 1\r\nSPRITE = dot.png 0 0 5\r\n"
                                "SPRITE = dot.png 20 0\r\nSPRITE = big.png 300 200 1\r\n"}});
    ASSERT_TRUE(Open("forty.ini")->loaded);
    EXPECT_EQ(page->spriteCount, 32u);
    page->Draw();
    EXPECT_EQ(Pixel(0, 100), KitColorTo565(0x00FF00));
    EXPECT_EQ(Pixel(255, 107), KitColorTo565(0x00FF00));
    EXPECT_EQ(Pixel(256, 100), KitColorTo565(0x402010));   // the 33rd and later are ignored
    EXPECT_EQ(Pixel(160, 50), KitColorTo565(0x402010));

    // Missing pictures are skipped; a sprite is drawn while its condition holds
    // (none written: always) and clipped to the screen.
    ClearScreen();
    ASSERT_TRUE(Open("missing.ini")->loaded);
    // Of the four sprites written, only none.png is dropped. The one waiting for flag 5 counts
    // although it is not drawn yet.
    EXPECT_EQ(page->spriteCount, 3u);
    EXPECT_EQ(page->background.color.pixels, nullptr);
    page->Draw();
    EXPECT_EQ(Pixel(2, 2), 0);
    EXPECT_EQ(Pixel(22, 2), KitColorTo565(0x00FF00));
    EXPECT_EQ(Pixel(319, 239), KitColorTo565(0x0000FF));
    // The same page is drawn again without a reload, which shows that conditions are tested at
    // each Draw and not once when the page is read.
    SetFlags("5");
    page->Draw();
    EXPECT_EQ(Pixel(2, 2), KitColorTo565(0x00FF00));

    // A page that is not in the package does not load, and draws nothing.
    ClearScreen();
    EXPECT_FALSE(Open("nothere.ini")->loaded);
    page->Draw();
    EXPECT_EQ(Pixel(22, 2), 0);
}

TEST_F(HelpPageTest, LoadingClosesTheBarAndASoundThatDoesNotLoadMakesNoArea)
{
    WriteFile(dir + "MUSIC/005.wav", SilentWav());
    MountPages({{"sound.ini", "SOUND = 005.wav 0 0 10 10 1 0\r\nSOUND = 006.wav 0 0 10 10 1 0\r\n"}});
    // Opens the bar first, as otherwise finding it closed after the load would prove nothing.
    Inventory::Instance()->Toggle();
    ASSERT_TRUE(Open("sound.ini")->loaded);
    EXPECT_TRUE(Inventory::Instance()->IsClosed());
    ASSERT_EQ(page->records.size(), 1u);
    EXPECT_EQ(page->records[0].type, HELP_SOUND);
    // HelpLineParse leaves the number of a SOUND line at 0; loading the page puts a value from 1
    // to 12 there. 006.wav was never written, so its line adds no record.
    EXPECT_GE(page->records[0].number, 1u);
    EXPECT_LE(page->records[0].number, 12u);

    // With effects off no sound loads: the page has no sound area.
    QeSound::Instance()->SetEffectsVolume(0);
    ASSERT_TRUE(Open("sound.ini")->loaded);
    EXPECT_TRUE(page->records.empty());
}

// The long words fail in two ways: as a picture name they parse but no such picture is found, and
// as a word field they refuse the line. Only the RETURN area is left, so the tap closes the page
// with no scene to go to.
TEST_F(HelpPageTest, HundredCharacterWordsInEveryFieldAddNothing)
{
    const std::string w(100, 'w');
    MountPages({{"long.ini", "BACKGROUND = " + w + "\r\n"
                             "SPRITE = " + w + " 1 2 1\r\n"
                             "SPRITE = dot.png 0 0 " + w + "\r\n"
                             "CLICK = 0 0 319 239 " + w + " 0\r\n"
                             "CLICK = 0 0 319 239 1 " + w + "\r\n"
                             "DIALOG = 1 0 0 319 239 1 " + w + "\r\n"
                             "SOUND = " + w + " 0 0 319 239 1 0\r\n"
                             "SCENE = " + w + " 0 0 319 239 1 0\r\n"
                             "RETURNSCENE = " + w + " 0 0 319 239 1 0\r\n"
                             "RETURN = 0 0 319 239 1 0\r\n"}});
    ASSERT_TRUE(Open("long.ini")->loaded);
    EXPECT_EQ(page->spriteCount, 0u);
    ASSERT_EQ(page->records.size(), 1u);
    EXPECT_EQ(page->records[0].type, HELP_RETURN);
    page->Draw();
    page->OnPenUp(5, 5);
    EXPECT_FALSE(page->loaded);
    EXPECT_STREQ(page->GetReturnScene(), "");
}

// One tap on a freshly opened page. A closed page has no records, so records is 0 wherever loaded
// is false, and returnScene is set only where a RETURNSCENE area closed the page.
struct TapCase {
    const char* name;
    const char* page;
    const char* flagsBefore;
    uint32_t x, y;
    bool loaded;            // the page is still open
    size_t records;         // areas of the page shown afterwards
    std::vector<int> set, clear;
    const char* returnScene;
    bool dialog;
};

// After the rectangle come the condition and the states to apply. Each area under test sets a flag
// of its own, from 101 up, so the flags left behind tell which areas reacted.
const std::map<std::string, std::string> kTapPages = {
    // Index 0 links to b.ini; there only the areas after index 0 can react.
    {"a.ini", "SCENE = b.ini 0 0 319 239 1 101\r\nCLICK = 0 0 319 239 1 102\r\n"},
    {"b.ini", "CLICK = 0 0 319 239 1 103\r\nCLICK = 0 0 319 239 1 104\r\nRETURN = 0 0 319 239 1 0\r\n"},
    {"click.ini", "CLICK = 0 0 100 100\r\nRETURN = 0 0 319 239 1 0\r\n"},
    {"sound.ini", "SOUND = 005.wav 0 0 319 239 1 105\r\nCLICK = 0 0 319 239 1 106\r\n"},
    {"dialog.ini", "DIALOG = 1 0 0 100 100 1 107\r\nCLICK = 0 0 319 239 1 108\r\n"},
    {"broken.ini", "SCENE = nothere.ini 0 0 319 239 1 109\r\nCLICK = 0 0 319 239 1 110\r\n"},
    {"edges.ini", "CLICK = 10 20 30 40 1 111\r\nCLICK = 4294967295 0 4294967295 239 1 112\r\n"},
};

// In the first row, area 0 of a.ini sets 101 and loads b.ini into the same page object. The scan
// goes on at index 1 there, which sets 104 and stops, so the RETURN at index 2 does not close the
// page. SOUND and DIALOG areas, unlike CLICK, let the scan go on.
const TapCase kTaps[] = {
    {"SceneGoesOnAtTheNextIndexOfTheNewPage", "a.ini", "", 50, 50, true, 3, {101, 104}, {102, 103}, "", false},
    {"ClickWithoutConditionStops", "click.ini", "", 100, 100, true, 2, {}, {}, "", false},
    {"ReturnOutsideTheClick", "click.ini", "", 101, 100, false, 0, {}, {}, "", false},
    {"SoundPlaysAndGoesOn", "sound.ini", "", 5, 5, true, 2, {105, 106}, {}, "", false},
    {"DialogStartsAndGoesOn", "dialog.ini", "", 5, 5, true, 2, {107, 108}, {}, "", true},
    {"LinkToAMissingPageCloses", "broken.ini", "", 5, 5, false, 0, {109}, {110}, "", false},
    {"RectangleEdgesAreInside", "edges.ini", "", 30, 40, true, 2, {111}, {}, "", false},
    {"RectangleJustOutside", "edges.ini", "", 31, 40, true, 2, {}, {111}, "", false},
    {"MinusOneBoundsContainNoTap", "edges.ini", "", 319, 5, true, 2, {}, {112}, "", false},
    // The demo's pages.
    {"JournalTextStartsItsDialog", "1.ini", "", 160, 66, true, 4, {}, {}, "", true},
    {"JournalLinksToTheMap", "1.ini", "", 258, 200, true, 4, {}, {}, "", false},
    {"JournalCrossCloses", "1.ini", "", 282, 34, false, 0, {}, {}, "", false},
    {"MapJettyWithoutFlag71OnlyClicks", "101.ini", "", 203, 160, true, 4, {}, {}, "", false},
    {"MapJettyWithFlag71", "101.ini", "71", 203, 160, false, 0, {}, {}, "10100.ini", false},
    {"MapBackToPageOne", "101.ini", "", 60, 200, true, 4, {}, {}, "", false},
    {"KeyTagTurnsOver", "2.ini", "", 100, 100, true, 3, {80}, {}, "", false},
    {"KeyTagTurnsBack", "2.ini", "80", 100, 100, true, 3, {}, {80}, "", false},
    {"KeyPageClosesAnywhereElse", "2.ini", "", 300, 220, false, 0, {}, {80}, "", false},
};

TEST_F(HelpPageTest, TapTable)
{
    // Without this file the SOUND area of sound.ini would not exist, and its row would find one
    // record instead of two and flag 105 unset.
    WriteFile(dir + "MUSIC/005.wav", SilentWav());
    MountPages(kTapPages);
    for (const TapCase& c : kTaps) {
        // The rows share one game, so the flags of the row before must go, or a clear list could
        // fail on a flag that this tap never touched.
        Globals::Instance()->ResetStates();
        SetFlags(c.flagsBefore[0] ? c.flagsBefore : "1");
        ASSERT_TRUE(Open(c.page)->loaded) << c.name;
        EXPECT_EQ(page->OnPenUp(c.x, c.y), 0) << c.name;
        EXPECT_EQ(page->loaded, c.loaded) << c.name;
        EXPECT_EQ(page->records.size(), c.records) << c.name;
        for (int f : c.set)
            EXPECT_TRUE(Flag(f)) << c.name << ": flag " << f;
        for (int f : c.clear)
            EXPECT_FALSE(Flag(f)) << c.name << ": flag " << f;
        EXPECT_STREQ(page->GetReturnScene(), c.returnScene) << c.name;
        EXPECT_EQ(page->dialogActive, c.dialog) << c.name;
    }
}

// --- A page's dialog -----------------------------------------------------------

// Thirty-one letters measure 185 pixels: two such words make two lines at 310.
const std::string kWord(31, 'a');

class HelpDialogTest : public HelpPageTest {
public:
    // Returns with the dialog started but no frame drawn: the tap at (10, 10) hits an area that
    // fills the screen. The first line appears with the caller's first Frame. No table here has a
    // dialog 77, so silent.ini starts one without lines.
    void StartDialog(const std::string& table, const char* name = "talk.ini")
    {
        ParseLanguageTable(table.data(), table.size(), &Globals::Instance()->dialogs);
        MountPages({{"talk.ini", "BACKGROUND = back.png\r\nDIALOG = 1 0 0 319 239 1 0\r\n"},
                    {"silent.ini", "BACKGROUND = back.png\r\nDIALOG = 77 0 0 319 239 1 0\r\n"}});
        ASSERT_TRUE(Open(name)->loaded);
        page->OnPenUp(10, 10);
        ASSERT_TRUE(page->dialogActive);
    }
    // The clock time of each new line, and of the frame the dialog ended in.
    std::vector<std::pair<int64_t, std::string>> Run(int32_t frameMs)
    {
        std::vector<std::pair<int64_t, std::string>> shown;
        // The limit of 20 seconds ends the loop for a dialog that never finishes; the result then
        // lacks "(end)" and the comparison fails instead of hanging.
        for (int64_t t = 0; t < 20000 && page->dialogActive; t += frameMs) {
            // The first frame moves the clock by nothing, so t is the time since the dialog's
            // first frame.
            Frame(t == 0 ? 0 : frameMs);
            std::string text = page->dialogActive ? page->subtitle : "(end)";
            // Only a change of text is noted, so two lines in a row with the same text would show
            // up as one.
            if (shown.empty() || shown.back().second != text)
                shown.emplace_back(t, text);
        }
        return shown;
    }
};

TEST_F(HelpDialogTest, LinesLastTwoSecondsPerSubtitleLineWithEffectsOff)
{
    QeSound::Instance()->SetEffectsVolume(0);
    // Two words measure 185 + 1 + 3 + 1 + 185 = 375 pixels, more than 310, so they take two
    // subtitle lines and 4000 ms. "Next." takes one and ends at 6000; its +0 plays no part with
    // effects off.
    StartDialog("1 0 nofile " + kWord + " " + kWord + "\r\n1 1 +0 Next.\r\n");
    const auto shown = Run(100);
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {0, kWord + " " + kWord + "\r"}, {4000, "Next.\r"}, {6000, "(end)"}};
    EXPECT_EQ(shown, expected);
}

TEST_F(HelpDialogTest, OnlyAReleaseInTheLowerThirdSkipsTheLine)
{
    // The long +9 pauses keep the first line from ending by itself in the 160 ms this test runs,
    // so a change of text can only come from a skip.
    StartDialog("1 0 +9 First.\r\n1 1 +9 Second.\r\n");
    Frame(0);
    ASSERT_STREQ(page->subtitle, "First.\r");
    // The lower third of the 240 rows starts at 160, so 159 is the last row that must not skip,
    // and the release at 160 below is the first that does.
    for (uint32_t y : {0u, 100u, 159u}) {
        page->OnPenUp(160, y);
        Frame(40);
        EXPECT_STREQ(page->subtitle, "First.\r") << y;
        EXPECT_FALSE(QeSound::Instance()->skipRequested) << y;
    }
    // Nor does a release on the page's areas react while the dialog runs.
    EXPECT_TRUE(page->loaded);
    page->OnPenUp(160, 160);
    Frame(40);
    EXPECT_STREQ(page->subtitle, "Second.\r");
}

// A page's dialog lines are broken at 310 pixels, the fitting prefix taken one
// character shorter: a line of exactly 310 pixels is one subtitle line, one
// pixel more makes two (with effects off the line lasts as many times two
// seconds).
TEST_F(HelpDialogTest, ALineOfExactly310PixelsIsOneLine)
{
    QeSound* sound = QeSound::Instance();
    sound->SetEffectsVolume(0);
    for (int32_t width : {310, 311}) {
        SCOPED_TRACE(width);
        const std::string text = TwoWordsOfWidth(&Globals::Instance()->font, width);
        ASSERT_FALSE(text.empty());
        Globals::Instance()->dialogs.clear();
        StartDialog("1 0 +9 " + text + "\r\n");
        Frame(0);
        ASSERT_EQ(std::string(page->subtitle), text + "\r");
        EXPECT_EQ(sound->silentLines, width == 310 ? 1 : 2);
    }
}

TEST_F(HelpDialogTest, TheBoxGrowsUpwardsFromRow230)
{
    StartDialog("1 0 +9 " + kWord + " " + kWord + "\r\n");
    Frame(0);
    std::vector<SubtitleLine> lines;
    // Breaks the text again with the page's own width and its one-character shortening, so the
    // expected height rests on the same line count.
    WrapSubtitle(&Globals::Instance()->font, page->subtitle, kHelpLineWidth, 1, &lines);
    ASSERT_EQ(lines.size(), 2u);
    // Two lines of 11 give top = 208, so the box covers rows 204 to 235 and columns 4 to 315. The
    // probes take the pixels just inside and just outside these edges.
    const int32_t top = 230 - int32_t(lines.size()) * kFixtureFontHeight;
    const uint16_t page565 = KitColorTo565(0x402010);
    EXPECT_EQ(Pixel(4, top - 5), page565);
    EXPECT_NE(Pixel(4, top - 4), page565);
    EXPECT_NE(Pixel(315, 235), page565);
    EXPECT_EQ(Pixel(316, 235), page565);
    EXPECT_EQ(Pixel(3, 235), page565);
    EXPECT_EQ(Pixel(4, 236), page565);
    // The text starts at (10, top): white glyph pixels on its first row of ink.
    EXPECT_EQ(Pixel(10, top + 1), KitColorTo565(0xFFFFFF));
}

TEST_F(HelpDialogTest, ADialogWithoutLinesEndsAtTheFirstFrameDrawingNothing)
{
    StartDialog("", "silent.ini");
    page->Draw();
    EXPECT_FALSE(page->dialogActive);
    EXPECT_EQ(page->dialogId, -1);
    EXPECT_EQ(Globals::Instance()->currentDialog, 0xFFFFFFFFu);
    // A step of 7 is enough to find a stray box, as even one for an empty text would be 21 rows
    // high and 312 columns wide.
    for (int32_t y = 0; y < 240; y += 7)
        for (int32_t x = 0; x < 320; x += 7)
            ASSERT_EQ(Pixel(x, y), KitColorTo565(0x402010)) << x << ", " << y;
    // The page's areas react again.
    page->OnPenUp(10, 10);
    EXPECT_TRUE(page->dialogActive);
}

TEST_F(HelpDialogTest, AGlyphWiderThanTheLineStillEndsTheBreaking)
{
    // A font of one glyph 400 pixels wide for every code.
    KitSurface* font = &Globals::Instance()->font;
    // The font lives in Globals, so the old surface is freed before a new one is made in the same
    // place.
    SurfaceFree(font);
    ASSERT_EQ(SurfaceCreate(font, 401 * 4, 15), 0);
    SurfaceFillRect(font, nullptr, 0xFFFFFF);
    // Each glyph is 400 white columns followed by one marker column in the key colour, at x = 400,
    // 801, 1202 and 1603.
    for (int32_t i = 1; i <= 4; ++i)
        for (int32_t y = 0; y < 15; ++y)
            font->pixels[y * font->pitch + i * 401 - 1] = KitColorTo565(0xFF00FF);
    ASSERT_EQ(SurfaceMakeFont(font, 4), 0);
    StartDialog(std::string("1 0 +9 ") + '\x01' + '\x02' + ' ' + '\x03' + "\r\n");
    Frame(0);
    std::vector<SubtitleLine> lines;
    WrapSubtitle(font, page->subtitle, kHelpLineWidth, 1, &lines);
    // No glyph fits into 310 pixels, so each line must still take at least one character, or the
    // breaking would stay at the same place for ever.
    ASSERT_GE(lines.size(), 3u);
    for (const SubtitleLine& line : lines)
        EXPECT_GE(line.length, 1u);
    // This font is 15 rows high, so kFixtureFontHeight does not apply here.
    const int32_t top = 230 - int32_t(lines.size()) * 15;
    EXPECT_NE(Pixel(4, top - 4), KitColorTo565(0x402010));
    EXPECT_EQ(Pixel(4, top - 5), KitColorTo565(0x402010));
}

} // namespace
