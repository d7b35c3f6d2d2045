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
        Launch();
        // Through the intro and the start-up that follows its end.
        for (int i = 0; i < 1200 && !app->restartDone; ++i)
            app->GameFrame(16);
        ASSERT_EQ(app->mode, APP_MODE_MAIN_MENU);
    }
    void TearDown() override { Close(); }

    // The application started as the renderer starts it, on the built demo.
    void Launch()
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
    }
    // What the exit and the kit's entry point do after a run.
    void Close()
    {
        if (!app)
            return;
        app->GameExit();
        delete app->renderer;
        delete app;
        app = nullptr;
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

// The intro ends on one frame (the menu opens) and the short start-up runs on
// the next. A press and release that the kit delivers between the two is the
// player's: the start-up that follows neither undoes it nor drops the scene it
// built (the leak checker of the sanitizer build sees a dropped scene).
TEST_F(MainMenuTest, AMenuTapInTheFrameTheIntroEndsIsThePlayers)
{
    struct GapCase {
        const char* name;
        int32_t x, y;
        int32_t mode;          // after the next frames
        uint32_t scene;        // the current scene then; 0: none
    } cases[] = {
        {"new game", kNewGame[0], kNewGame[1], APP_MODE_PLAYING, kNewGameScene},
        {"help", kHelp[0], kHelp[1], APP_MODE_PLAYING, kHelpScene},
        {"options", 48, 39, APP_MODE_OPTIONS, 0},
    };
    Close();
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        for (int i = 0; i < 1200 && !app->introDone; ++i)
            app->GameFrame(16);
        ASSERT_TRUE(app->introDone);
        ASSERT_FALSE(app->restartDone);
        ASSERT_EQ(app->mode, APP_MODE_MAIN_MENU);
        Tap(c.x, c.y);
        Frames(3);
        EXPECT_EQ(app->mode, c.mode);
        if (c.scene) {
            ASSERT_NE(app->currentScene, nullptr);
            EXPECT_EQ(app->currentScene->sceneNumber, c.scene);
            EXPECT_EQ(app->level, app->currentScene->GetLevel());
        } else {
            EXPECT_EQ(app->currentScene, nullptr);
        }
        Close();
    }
}
