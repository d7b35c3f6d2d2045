// A dialog inside a game scene: a release on the subtitle box skips the line,
// on its edges included, and nowhere else.
#include <gtest/gtest.h>

#include <string>

#include "../game_fixture.h"
#include "game/globals.h"
#include "game/scene/dialog_fixture.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"

namespace {

// Plays a two-line dialog inside a built game scene and checks which release positions skip the
// line on show. The font and the language table go in before the scene is built, so that Start
// finds dialog 30 and the first Draw puts up its first line and box. Each case then releases once
// and draws again, and the text tells whether the second line took over.
class SceneDialog : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        Globals* globals = Globals::Instance();
        MakeFixtureFont(&globals->font);
        const std::string table = "30 0 +9 One line.\r\n30 1 +9 Another.\r\n";
        ParseLanguageTable(table.data(), table.size(), &globals->dialogs);
        Mount({{"20000.ini", Description(0, {"Dialog = 30 -1 -1 -1 -1 1 0"})}});
        ASSERT_NE(Build(20000), nullptr);
        Start();
        ASSERT_EQ(scene->dialogId, 30);
        scene->Draw();
    }
};

struct ReleaseCase {
    const char* name;
    int32_t x, y;
    bool skips;
};

// One line of the fixture font (11 pixels): the box is (4, 215) .. (316, 236).
const ReleaseCase kReleases[] = {
    {"TopLeftCorner", 4, 215, true},
    {"BottomRightCorner", 316, 236, true},
    {"Middle", 160, 225, true},
    {"LeftOfTheBox", 3, 225, false},
    {"RightOfTheBox", 317, 225, false},
    {"AboveTheBox", 160, 214, false},
    {"BelowTheBox", 160, 237, false},
};

class SceneDialogRelease : public SceneDialog, public testing::WithParamInterface<ReleaseCase> {};

TEST_P(SceneDialogRelease, SkipsOnlyOnTheBox)
{
    const ReleaseCase& c = GetParam();
    // One line of 11 pixels puts the top at 230 - 11 - 4 = 215, the row the table's edge cases are
    // built on.
    ASSERT_EQ(scene->skipRect.top, 230 - kFixtureFontHeight - 4);
    QeSound* sound = QeSound::Instance();
    // Cleared first, so that a true value can come only from the release below.
    sound->skipHappened = false;
    Up(c.x, c.y);
    EXPECT_EQ(sound->skipHappened, c.skips);
    EXPECT_EQ(scene->inputConsumed, c.skips);
    scene->Draw();
    EXPECT_STREQ(scene->dialogText, c.skips ? "Another.\r" : "One line.\r");
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneDialogRelease, testing::ValuesIn(kReleases),
                         [](const testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

} // namespace
