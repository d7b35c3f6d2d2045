// The main menu's hand-overs to the game, driven in the test's own process on
// the built demo: the application is started as the renderer starts it, pen
// events arrive through the renderer, and the test looks at what the
// application then holds.
#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "app/app_fixture.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/cscene.h"
#include "game/scene/scenegame.h"
#include "qecore/qecore.h"

namespace {

class MainMenuTest : public AppTest {};

} // namespace

TEST_F(MainMenuTest, NewGameAndHelpStartTheirFirstFrameWithFreshTiming)
{
    // Frames of the intro were counted; the menu's hand-over starts afresh.
    ASSERT_GT(QeCore::Instance()->FrameCount(), 0u);
    // The arrival name an earlier game left goes too: the jetty places her at
    // its first spawn.
    app->spawnName = L"10300.krv";
    Tap(kNewGame[0], kNewGame[1]);
    EXPECT_EQ(app->mode, APP_MODE_PLAYING);
    ASSERT_NE(app->currentScene, nullptr);
    EXPECT_EQ(app->currentScene->sceneNumber, kNewGameScene);
    EXPECT_EQ(QeCore::Instance()->FrameCount(), 0u);
    EXPECT_EQ(app->spawnName, L"FirstSpawn.krv");

    // On the ferry there is nothing to return to or to save yet.
    Frames(10);
    app->EnterMainMenu();
    for (const int32_t* button : {kReturn, kSave}) {
        app->renderer->OnPenDown(button[0], button[1]);
        EXPECT_EQ(app->pressedButton, MENU_NONE) << button[1];
        app->renderer->OnPenUp(button[0], button[1]);
        EXPECT_EQ(app->mode, APP_MODE_MAIN_MENU);
    }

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

// The help scene may lead on to a game scene rather than back. Help pressed
// over that scene keeps the game parked first (the scene being left goes):
// parking the new one instead would lose the first, and leak it.
TEST_F(MainMenuTest, HelpOverAGameTheHelpSceneLedToKeepsTheOlderParkedGame)
{
    PlayJettyThenOpenMenu();
    CScene* game = app->currentScene;
    CLevel* gameLevel = app->level;
    Tap(kHelp[0], kHelp[1]);
    ASSERT_EQ(app->savedScene, game);
    app->currentScene->nextScene = 10200;
    app->currentScene->finished = true;
    ASSERT_TRUE(FramesUntil([&] { return SceneNumber() == 10200; }));
    EXPECT_EQ(app->savedScene, game);

    app->EnterMainMenu();
    Tap(kHelp[0], kHelp[1]);
    EXPECT_EQ(app->savedScene, game);
    EXPECT_EQ(app->savedLevel, gameLevel);
    EXPECT_EQ(SceneNumber(), kHelpScene);
    // The help scene's exit leads nowhere: the first parked game is back.
    app->currentScene->nextScene = 99999;
    app->currentScene->finished = true;
    ASSERT_TRUE(FramesUntil([&] { return app->mode == APP_MODE_MAIN_MENU; }));
    EXPECT_EQ(app->currentScene, game);
    EXPECT_EQ(app->level, gameLevel);
    EXPECT_EQ(app->savedScene, nullptr);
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
        {"options", kOptions[0], kOptions[1], APP_MODE_OPTIONS, 0},
    };
    Close();
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        for (int i = 0; i < 1200 && !app->introDone; ++i)
            Frames(1);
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

// Pen positions come from the kit as any int32_t: every handler (the front
// end's screens, the game scene with its bar, a drag, the divine eye's pointer
// and page, the notebook, a dialog) takes positions at and near both ends of
// the range without undefined arithmetic (the sanitizer build checks), and the
// frames drawn after them draw the dragged object and the cursors there.
TEST_F(MainMenuTest, EveryPenHandlerTakesAnyPosition)
{
    const int32_t far[] = {INT32_MIN, INT32_MIN + 1, -70000, 70000, INT32_MAX - 1, INT32_MAX};
    const int32_t any[] = {INT32_MIN, -1, 0, 100, INT32_MAX};
    std::vector<std::pair<int32_t, int32_t>> positions;
    for (int32_t a : far)
        for (int32_t b : any) {
            positions.push_back({a, b});
            positions.push_back({b, a});
        }
    auto everywhere = [&](const std::function<void()>& before) {
        for (const auto& p : positions) {
            before();
            app->renderer->OnPenDown(p.first, p.second);
            Frames(1);
            app->renderer->OnPenMove(p.first, p.second);
            Frames(1);
            app->renderer->OnPenUp(p.first, p.second);
            Frames(1);
        }
    };
    auto keep = [this](int mode) { return [this, mode] { app->mode = mode; }; };

    everywhere(keep(APP_MODE_MAIN_MENU));
    app->OptionsInit();
    everywhere(keep(APP_MODE_OPTIONS));
    app->saveMode = 0;
    everywhere(keep(APP_MODE_SAVE_LOAD));
    app->saveMode = 1;
    everywhere(keep(APP_MODE_SAVE_LOAD));

    PlayJettyThenOpenMenu();
    app->mode = APP_MODE_PLAYING;
    SceneGame* jetty = static_cast<SceneGame*>(app->currentScene);
    Inventory* inventory = Inventory::Instance();
    DivineEye* eye = DivineEye::Instance();
    Notebook* notebook = Notebook::Instance();
    auto playing = [&](const std::function<void()>& state) {
        return [&, state] {
            app->mode = APP_MODE_PLAYING;
            eye->Reset();
            jetty->dialogId = -1;
            jetty->menuRequested = false;
            if (!notebook->IsClosed())
                notebook->Toggle();
            if (inventory->IsClosed())
                inventory->Toggle();
            state();
        };
    };
    everywhere(playing([] {}));
    // A drag of the first object, held while the pen moves.
    everywhere(playing([&] {
        app->renderer->OnPenDown(64, 10);
        ASSERT_NE(jetty->draggedObject, 0u);
    }));
    // The eye's pointer, and its page for object 1.
    everywhere(playing([&] { eye->Activate(-1); }));
    everywhere(playing([&] {
        eye->OpenDocument(1);
        ASSERT_EQ(eye->mode, 2);
    }));
    everywhere(playing([&] {
        notebook->Offer(1);
        notebook->Toggle();
    }));
    everywhere(playing([&] {
        jetty->dialogId = 900;
        jetty->dialogText[0] = 0;
    }));
}
