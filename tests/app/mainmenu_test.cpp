// The main menu's hand-overs to the game, driven in the test's own process on
// the built demo: the application is started as the renderer starts it, pen
// events arrive through the renderer, and the test looks at what the
// application then holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/gameapplication.h"
#include "game/scene/cscene.h"
#include "kit/display.h"
#include "kit/path.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

namespace {

class MainMenuTest : public ::testing::Test {
public:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        launch.appDirectory = std::string(K2_BINARY_DIR) + "/demo/";
        KitSetAppDirectory(launch.appDirectory.c_str());
        QeCore::Create();
        app = new GameApplication(launch);
        KitConfig config;
        app->renderer->OnConfigure(config);
        ASSERT_EQ(DisplayCreateSurface(nullptr, &display.backBuffer, 320, 240), 0);
        app->renderer->OnDisplayReady(0, &display);
        // Through the intro and the start-up that follows its end.
        for (int i = 0; i < 1200 && !app->restartDone; ++i)
            app->GameFrame(16);
        ASSERT_EQ(app->mode, APP_MODE_MAIN_MENU);
    }
    void TearDown() override
    {
        app->GameExit();
        delete app->renderer;
        delete app;
        SurfaceFree(&display.backBuffer);
    }

    void Tap(int32_t x, int32_t y)
    {
        app->renderer->OnPenDown(x, y);
        app->renderer->OnPenUp(x, y);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            app->GameFrame(16);
    }
    // A game scene with a level running, as if the player had walked there, and
    // the menu opened from its corner.
    void PlayJettyThenOpenMenu()
    {
        KitIniReader reader;
        CScene* jetty = CreateScene(10100, &reader, app->renderer, app->Models());
        ASSERT_EQ(SceneKind(jetty), 0);
        QeDelete(app->currentScene);
        app->currentScene = jetty;
        app->level = app->heroine.level = jetty->GetLevel();
        app->mode = APP_MODE_PLAYING;
        Frames(10);
        app->EnterMainMenu();
    }

    KitLaunchConfig launch;
    KitDisplay display;
    GameApplication* app = nullptr;
};

const int32_t kNewGame[2] = {170, 62};
const int32_t kHelp[2] = {40, 200};
const int32_t kReturn[2] = {170, 89};

} // namespace

TEST_F(MainMenuTest, NewGameAndHelpStartTheirFirstFrameWithFreshTiming)
{
    // Frames of the intro were counted; the menu's hand-over starts afresh.
    ASSERT_GT(QeCore::Instance()->FrameCount(), 0u);
    Tap(kNewGame[0], kNewGame[1]);
    EXPECT_EQ(app->mode, APP_MODE_PLAYING);
    ASSERT_NE(app->currentScene, nullptr);
    EXPECT_EQ(app->currentScene->sceneNumber, kNewGameScene);
    EXPECT_EQ(QeCore::Instance()->FrameCount(), 0u);

    PlayJettyThenOpenMenu();
    ASSERT_GT(QeCore::Instance()->FrameCount(), 0u);
    Tap(kHelp[0], kHelp[1]);
    EXPECT_EQ(app->mode, APP_MODE_PLAYING);
    EXPECT_EQ(QeCore::Instance()->FrameCount(), 0u);
}

TEST_F(MainMenuTest, HelpParksTheGameOnceAndReturnResumesIt)
{
    PlayJettyThenOpenMenu();
    CScene* game = app->currentScene;
    CLevel* gameLevel = app->level;
    ASSERT_NE(gameLevel, nullptr);

    Tap(kHelp[0], kHelp[1]);
    EXPECT_EQ(app->savedScene, game);
    EXPECT_EQ(app->savedLevel, gameLevel);
    ASSERT_NE(app->currentScene, nullptr);
    EXPECT_EQ(app->currentScene->sceneNumber, kHelpScene);
    EXPECT_EQ(app->level, app->currentScene->GetLevel());

    // Help again from the help scene's menu: the game stays parked, the first
    // help scene goes.
    app->EnterMainMenu();
    Tap(kHelp[0], kHelp[1]);
    EXPECT_EQ(app->savedScene, game);
    EXPECT_EQ(app->currentScene->sceneNumber, kHelpScene);

    // The help scene's exit leads nowhere: the parked game is current again,
    // with its level, and Return resumes it.
    app->currentScene->finished = true;
    app->currentScene->nextScene = 99999;
    Frames(5);
    EXPECT_EQ(app->mode, APP_MODE_MAIN_MENU);
    EXPECT_EQ(app->currentScene, game);
    EXPECT_EQ(app->level, gameLevel);
    EXPECT_EQ(app->savedScene, nullptr);
    Tap(kReturn[0], kReturn[1]);
    EXPECT_EQ(app->mode, APP_MODE_PLAYING);
    EXPECT_EQ(app->currentScene, game);
}

TEST_F(MainMenuTest, NewGameEndsAParkedGameToo)
{
    PlayJettyThenOpenMenu();
    Tap(kHelp[0], kHelp[1]);
    ASSERT_NE(app->savedScene, nullptr);
    app->EnterMainMenu();
    Tap(kNewGame[0], kNewGame[1]);
    EXPECT_EQ(app->savedScene, nullptr);
    EXPECT_EQ(app->savedLevel, nullptr);
    ASSERT_NE(app->currentScene, nullptr);
    EXPECT_EQ(app->currentScene->sceneNumber, kNewGameScene);
    EXPECT_EQ(app->level, app->currentScene->GetLevel());
}

TEST_F(MainMenuTest, ExitWithAParkedGameReleasesBothScenes)
{
    // The leak checker of the sanitizer build sees a parked scene left behind.
    PlayJettyThenOpenMenu();
    Tap(kHelp[0], kHelp[1]);
    ASSERT_NE(app->savedScene, nullptr);
    app->GameExit();
    EXPECT_EQ(app->currentScene, nullptr);
    EXPECT_EQ(app->savedScene, nullptr);
    EXPECT_EQ(app->level, nullptr);
    EXPECT_EQ(app->savedLevel, nullptr);
    // GameExit ended the core; the fixture's exit then finds nothing to release.
    QeCore::Create();
}
