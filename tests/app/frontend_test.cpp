// The front-end screens handing the game back: the save and load screen (the
// music and the heroine's clothes), and the options screen's back button. On a
// copy of the demo, as they write its files.
#include "app/app_fixture.h"
#include "game/sound.h"
#include "qerendererkit/qemeshkit.h"

namespace {

class FrontEndTest : public AppTest {
public:
    void SetUp() override
    {
        copyDemo = true;
        AppTest::SetUp();
    }
    // The menu opened from the game's corner, and `button` tapped there.
    void MenuButton(const int32_t* button)
    {
        Tap(310, 10);
        Tap(10, 10);
        ASSERT_EQ(app->mode, APP_MODE_MAIN_MENU);
        Tap(button[0], button[1]);
    }
};

constexpr int32_t kSlot0[2] = {81, 96};

} // namespace

// A save goes back to the game with the scene's music (not the menu's playing
// on); a load puts the saved clothes on both of her meshes.
TEST_F(FrontEndTest, SaveRestartsTheScenesMusicAndLoadDressesBothMeshes)
{
    PlayScene(10100);
    ASSERT_TRUE(FramesUntil([&] { return app->framesInScene > 10; }));
    QeSound* sound = QeSound::Instance();
    const std::wstring sceneMusic = Game()->musicPath;
    ASSERT_FALSE(sceneMusic.empty());
    ASSERT_NE(app->heroine.walkModel, nullptr);
    ASSERT_NE(app->heroine.standModel, nullptr);
    app->heroine.walkModel->SetSkin(1);
    app->heroine.standModel->SetSkin(1);

    MenuButton(kSave);
    ASSERT_EQ(app->mode, APP_MODE_SAVE_LOAD);
    ASSERT_NE(sound->currentMusic, sceneMusic);
    Tap(kSlot0[0], kSlot0[1]);
    ASSERT_EQ(app->mode, APP_MODE_PLAYING);
    EXPECT_EQ(sound->currentMusic, sceneMusic);

    Frames(10);
    app->heroine.walkModel->SetSkin(0);
    app->heroine.standModel->SetSkin(0);
    MenuButton(kLoad);
    Tap(kSlot0[0], kSlot0[1]);
    ASSERT_EQ(app->mode, APP_MODE_PLAYING);
    EXPECT_EQ(app->heroine.walkModel->GetSkin(), 1);
    EXPECT_EQ(app->heroine.standModel->GetSkin(), 1);
}

// The options screen's back button takes releases strictly inside
// 272 < x < 304, 194 < y < 226; a release elsewhere keeps the screen.
TEST_F(FrontEndTest, TheOptionsBackButtonsBoundsAreOutsideIt)
{
    struct BackCase {
        int32_t x, y;
        bool leaves;
    } cases[] = {
        {272, 210, false}, {273, 210, true}, {303, 210, true}, {304, 210, false},
        {288, 194, false}, {288, 195, true}, {288, 225, true}, {288, 226, false},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        if (app->mode != APP_MODE_OPTIONS)
            Tap(kOptions[0], kOptions[1]);
        ASSERT_EQ(app->mode, APP_MODE_OPTIONS);
        Tap(c.x, c.y);
        EXPECT_EQ(app->mode, c.leaves ? APP_MODE_MAIN_MENU : APP_MODE_OPTIONS);
    }
}
