// A narration over a whole-screen exit, as in the help scene: a release on the
// subtitle box skips the line and does nothing else, and the next tap is a tap
// of its own that leaves, however the narration ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/globals.h"
#include "game/scene/dialog_fixture.h"
#include "game/scene/text_width.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "kit/clock.h"

namespace {

// Two lines, each timed silently (effects off: two seconds a subtitle line).
// The Dialog zone starts at load and, like the Exit, covers every tap.
class SceneSkip : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        KitClockStart(KitClockSource::Virtual);   // lines last until the test moves the clock
        Globals* globals = Globals::Instance();
        MakeFixtureFont(&globals->font);
        const std::string table = "40 0 +9 First line.\r\n40 1 +9 Last line.\r\n";
        ParseLanguageTable(table.data(), table.size(), &globals->dialogs);
        QeSound::Instance()->effectsVolume = 0;
        // As help scene (no interface), and as a scene with the interface.
        const std::vector<std::string> zones = {"Dialog = 40 0 0 -1 -1 1 0", "Exit = 99999 0 0 319 239 1 0"};
        Mount({{"20400.ini", Description(4, zones)}, {"20401.ini", Description(0, zones)}});
    }

    // One game frame of a scene without a level: the pending tap, then the
    // subtitles (the application's order).
    void Frame()
    {
        scene->ActivatePendingTap(0, 0);
        scene->Draw();
    }
    void Tap(int32_t x, int32_t y)
    {
        Down(x, y);
        Up(x, y);
    }
};

// The box of one fixture-font line spans y 215..236.
constexpr int32_t kBoxY = 225;

struct SkipCase {
    const char* name;
    uint32_t sceneNumber;    // 20400 without the interface, 20401 with it
    int32_t skips;           // releases on the box, one line each, before the last tap
    bool waitForTheEnd;      // the narration then runs out by itself
    int32_t lastX, lastY;    // the last tap
    int32_t dialogAfter;     // dialogId after the last tap's frame
    const char* lineAfter;   // and the line it shows
    bool leaves;             // the last tap finishes the scene (towards 99999)
};

const SkipCase kSkips[] = {
    // The skip of the last line ends the narration and neither restarts it nor leaves.
    {"SkipOfTheLastLineOnlyEndsIt", 20400, 1, false, 160, kBoxY, -1, "", false},
    // A skip of an earlier line shows the next one; nothing under the tap reacts.
    {"SkipOfAnEarlierLineShowsTheNext", 20400, 0, false, 160, kBoxY, 40, "Last line.\r", false},
    // While a line shows, a tap outside the box does nothing at all.
    {"TapAboveTheBoxDuringALine", 20400, 0, false, 160, 120, 40, "First line.\r", false},
    // After the narration has ended, a tap leaves (the whole-screen Dialog zone
    // under it starts the narration again for the frames that remain), whether
    // the narration ended by itself...
    {"TapAfterTheNarrationEnded", 20400, 0, true, 160, 120, 40, "First line.\r", true},
    // ...or by skips: the tap right after them is not swallowed, on the box too.
    {"TapRightAfterSkippingToTheEnd", 20400, 2, false, 160, 120, 40, "First line.\r", true},
    {"TapOnTheBoxRightAfterSkippingToTheEnd", 20400, 2, false, 160, kBoxY, 40, "First line.\r", true},
    // With the interface the next release would clear it, but the press comes first.
    {"WithTheInterfaceTapRightAfterSkippingToTheEnd", 20401, 2, false, 160, 120, 40, "First line.\r", true},
};

class SceneSkipCase : public SceneSkip, public testing::WithParamInterface<SkipCase> {};

TEST_P(SceneSkipCase, TheSkippingTapIsOnlyASkip)
{
    const SkipCase& c = GetParam();
    ASSERT_NE(Build(c.sceneNumber), nullptr);
    Start();
    ASSERT_EQ(scene->dialogId, 40);
    QeSound* sound = QeSound::Instance();
    Frame();
    ASSERT_STREQ(scene->dialogText, "First line.\r");
    for (int32_t i = 0; i < c.skips; ++i) {
        Tap(160, kBoxY);
        EXPECT_TRUE(sound->skipHappened);
        Frame();
        EXPECT_FALSE(scene->finished) << "skip " << i;
    }
    if (c.waitForTheEnd) {
        for (int32_t frame = 0; frame < 1000 && scene->dialogId >= 0; ++frame) {
            KitClockAdvance(16000);
            Frame();
        }
    }
    if (c.skips == 2 || c.waitForTheEnd) {
        ASSERT_EQ(scene->dialogId, -1) << "the narration has ended";
    }
    if (c.skips == 1) {
        ASSERT_STREQ(scene->dialogText, "Last line.\r");
    }

    Tap(c.lastX, c.lastY);
    Frame();
    EXPECT_EQ(scene->finished, c.leaves);
    EXPECT_EQ(scene->nextScene, c.leaves ? 99999u : c.sceneNumber);
    EXPECT_EQ(scene->dialogId, c.dialogAfter);
    if (c.dialogAfter >= 0) {
        EXPECT_STREQ(scene->dialogText, c.lineAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneSkipCase, testing::ValuesIn(kSkips),
                         [](const testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

} // namespace

// A game scene's dialog box breaks its lines at 300 pixels: a line of exactly
// 300 is one subtitle line (timed two seconds with effects off), one more
// pixel makes two.
TEST_F(SceneSkip, TheDialogBoxBreaksAt300Pixels)
{
    for (int32_t width : {300, 301}) {
        SCOPED_TRACE(width);
        const std::string text = TwoWordsOfWidth(&Globals::Instance()->font, width);
        ASSERT_FALSE(text.empty());
        const std::string table = "41 0 +9 " + text + "\r\n";
        Globals::Instance()->dialogs.erase(41);
        ParseLanguageTable(table.data(), table.size(), &Globals::Instance()->dialogs);
        Mount({{"20402.ini", Description(0, {"Dialog = 41 0 0 -1 -1 1 0"})}});
        ASSERT_NE(Build(20402), nullptr);
        Start();
        Frame();
        ASSERT_EQ(std::string(scene->dialogText), text + "\r");
        EXPECT_EQ(QeSound::Instance()->silentLines, width == 300 ? 1 : 2);
    }
}
