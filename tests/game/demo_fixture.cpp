/*
 * Drives scenes of the built demo inside a gtest process. SetUp brings up the core, a renderer
 * with its display, and Globals. Build creates a scene on top of them, which Pen and Frame then
 * use without a null check, so Build must have returned a scene first.
 */
#include "game/demo_fixture.h"

#include <string>

#include "game/game_fixture.h"
#include "game/globals.h"
#include "game/headless_core.h"
#include "game/scene/cscene.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "kit/clock.h"
#include "kit/driver.h"
#include "sound/device.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

void DemoFixture::SetUp()
{
    // A fresh game, whatever an earlier test left.
    QeSound::Destroy();
    Globals::Destroy();
    const std::string demo = std::string(K2_DEMO_DIR) + "/";
    launch.appDirectory = demo;
    StartHeadlessCore(&launch, demo);
    renderer = new QeRendererKit(launch);
    SurfaceCreate(&display.backBuffer, 320, 240);
    renderer->display = &display;
    globals = Globals::Instance();
    // Mounting comes before reading: the language table is taken from package 2.
    globals->MountPackage(3);
    globals->MountPackage(0);
    globals->MountPackage(2);
    globals->ReadLanguageTable();
    globals->LoadFont(&display);
    globals->ResetStates();
}

void DemoFixture::TearDown()
{
    // The scene goes before the renderer it was built with.
    DestroyGame(&scene);
    delete renderer;
    renderer = nullptr;
    SurfaceFree(&display.backBuffer);
    QeCore::Destroy();
    std::string ignored;
    KitHeadlessAudioFinish(&ignored);
    KitSetLaunchConfig(nullptr);
}

SceneGame* DemoFixture::Build(uint32_t n)
{
    QeDelete(static_cast<CScene*>(scene));
    KitIniReader reader;
    scene = dynamic_cast<SceneGame*>(CreateScene(n, &reader, renderer, nullptr));
    if (scene) {
        scene->Update();
        scene->Update();
    }
    return scene;
}

void DemoFixture::Pen(void (CScene::*handler)(), int32_t x, int32_t y)
{
    renderer->penX = x;
    renderer->penY = y;
    (scene->*handler)();
}

void DemoFixture::Frame(int32_t ms)
{
    // The clock counts microseconds, so 40 ms advances it by 40000. Casting before multiplying
    // keeps the product in 64 bits; ms must not be negative.
    KitClockAdvance(uint64_t(ms) * 1000u);
    globals->frameTime = ms;
    scene->Update();
    scene->Draw();
}
