#pragma once
// The game application in the test's own process on the built demo: started as
// the renderer starts it (a 320 x 240 display of the test's own), frames run
// and pen events delivered through the renderer, so that a test looks at what
// the application then holds, frame by frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/gameapplication.h"
#include "game/scene/cscene.h"
#include "game/scene/scenegame.h"
#include "kit/clock.h"
#include "kit/display.h"
#include "kit/driver.h"
#include "kit/path.h"
#include "sound/device.h"
#include "support/temp_dir.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

// Main-menu buttons, where a tap presses them.
constexpr int32_t kNewGame[2] = {170, 62};
constexpr int32_t kHelp[2] = {40, 200};
constexpr int32_t kReturn[2] = {170, 89};
constexpr int32_t kSave[2] = {170, 117};
constexpr int32_t kLoad[2] = {170, 145};
constexpr int32_t kOptions[2] = {48, 39};

// A display driver that hands every presented picture to the test.
struct PresentRecorder : KitDriver {
    int Open(const KitConfig&, const KitLaunchConfig&, std::string*) override { return 0; }
    bool Present(const KitSurface& picture) override
    {
        if (onPresent)
            onPresent(picture);
        return true;
    }
    void PollEvents(KitEventQueue&) override {}
    void DiscardInput(KitEventQueue&) override {}
    void WaitFrame(uint32_t) override {}
    void WaitSuspended(uint32_t) override {}
    int Shutdown(std::string*) override { return 0; }

    std::function<void(const KitSurface&)> onPresent;
};

// Set up: through the intro and the start-up that follows its end, to the menu.
class AppTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Launch();
        // Through the intro and the start-up that follows its end.
        for (int i = 0; i < 1200 && !app->restartDone; ++i)
            Frames(1);
        ASSERT_EQ(app->mode, APP_MODE_MAIN_MENU);
    }
    void TearDown() override { Close(); }

    // The application started as the renderer starts it, on the built demo, as
    // in a headless run: the kit's clock is virtual and moves by the frame time,
    // and the sound is mixed exactly as far as the clock has moved.
    void Launch()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        launch.appDirectory = std::string(K2_DEMO_DIR) + "/";
        if (copyDemo) {
            // A run that writes (saves, the options file) writes into a copy.
            copy = std::make_unique<TempDir>();
            std::filesystem::copy(launch.appDirectory, *copy / "data", std::filesystem::copy_options::recursive);
            launch.appDirectory = *copy / "data/";
            if (prepareCopy)
                prepareCopy(launch.appDirectory);
        }
        launch.options.headless = true;
        KitSetLaunchConfig(&launch);
        KitClockStart(KitClockSource::Virtual);
        KitSetAppDirectory(launch.appDirectory.c_str());
        QeCore::Create();
        app = new GameApplication(launch);
        KitConfig config;
        app->renderer->OnConfigure(config);
        ASSERT_EQ(DisplayCreateSurface(nullptr, &display.backBuffer, 320, 240), 0);
        display.driver = &presented;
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
        std::string ignored;
        KitHeadlessAudioFinish(&ignored);
        KitSetLaunchConfig(nullptr);
        copy.reset();
    }

    void Tap(int32_t x, int32_t y)
    {
        app->renderer->OnPenDown(x, y);
        app->renderer->OnPenUp(x, y);
    }
    // n frames of 16 ms, as the headless loop runs them: the clock moves, the
    // frame runs and its picture is presented.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            KitClockAdvance(16000);
            KitHeadlessAudioPump();
            app->GameFrame(16);
            DisplayPresent(&display);
        }
    }
    // Runs frames until done() holds, at most `limit`; false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
    // Scene n made current in mode Playing, as if the player had walked there
    // (the scene it replaces goes, and her walk in it ends); no frame has run
    // in it yet.
    void PlayScene(uint32_t n)
    {
        app->heroine.walking = false;
        app->heroine.walkTarget = nullptr;
        app->heroine.walkPath.Clear();
        app->heroine.arrivalPending = false;
        KitIniReader reader;
        CScene* scene = CreateScene(n, &reader, app->renderer, app->Models());
        ASSERT_EQ(SceneKind(scene), 0) << n;
        QeDelete(app->currentScene);
        app->currentScene = scene;
        app->level = app->heroine.level = scene->GetLevel();
        app->framesInScene = 0;
        app->mode = APP_MODE_PLAYING;
    }
    // Scene `from` running, then left for `to` through the game's own scene
    // change (which places her as it does on a walk between them); returns once
    // `to` is current, on its first frame.
    void Enter(uint32_t from, uint32_t to)
    {
        PlayScene(from);
        ASSERT_TRUE(FramesUntil([&] { return app->currentScene->stage == 2; }));
        app->currentScene->nextScene = to;
        app->currentScene->finished = true;
        ASSERT_TRUE(FramesUntil([&] { return SceneNumber() == to; }));
    }
    // The jetty running (a game scene with a level), and the menu opened from
    // its corner.
    void PlayJettyThenOpenMenu()
    {
        PlayScene(10100);
        Frames(10);
        app->EnterMainMenu();
    }
    // The current scene as a game scene, or null.
    SceneGame* Game() const { return dynamic_cast<SceneGame*>(app->currentScene); }
    uint32_t SceneNumber() const { return app->currentScene ? app->currentScene->sceneNumber : 0; }

    bool copyDemo = false;               // set before SetUp: run on a copy of the demo
    // Called with the copy's directory (ending with '/') before the game starts on it.
    std::function<void(const std::string&)> prepareCopy;
    std::unique_ptr<TempDir> copy;
    KitLaunchConfig launch;
    KitDisplay display;
    PresentRecorder presented;
    GameApplication* app = nullptr;
};

