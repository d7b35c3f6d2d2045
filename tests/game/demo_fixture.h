#pragma once
// The built demo (build/demo-dist) in process: the headless kit on its virtual clock,
// QeCore on the demo's data directory, a renderer on a 320 x 240 display, and
// Globals with the scene, graphics and language packages mounted, the language
// table and font read and the states reset. Every singleton the game creates is
// destroyed after each test, so each test starts from a fresh game.
#include <gtest/gtest.h>

#include <cstdint>

#include "kit/app.h"
#include "kit/display.h"

class CScene;
class Globals;
class QeRendererKit;
class SceneGame;

class DemoFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Builds scene n through CreateScene (the fixture owns it) and runs Update
    // twice, so that it is running; null when it is no game scene.
    SceneGame* Build(uint32_t n);
    // A pen event at (x, y), as the application forwards it.
    void Pen(void (CScene::*handler)(), int32_t x, int32_t y);
    // One frame of the game: the clock moves on by ms, then Update and Draw.
    void Frame(int32_t ms);

    KitLaunchConfig launch;
    QeRendererKit* renderer = nullptr;
    KitDisplay display;
    Globals* globals = nullptr;
    SceneGame* scene = nullptr;
};
