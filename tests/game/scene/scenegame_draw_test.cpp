// The game scene's layers, compared with a golden picture to the pixel.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/scenegame.h"

namespace {

class SceneGameDraw : public GameFixture {};

// Background; the sprite whose condition holds (green) but not the other (red);
// the foreground's opaque band over the bottom; the open bar with objects 1, 2
// and 3; object 2 dragged over the Drop zone that takes it, with the action
// cursor beside it.
TEST_F(SceneGameDraw, LayersFromTheBackgroundToTheDraggedObject)
{
    Mount({{"10000.ini", Description(0, {
                                           "Object = 3 40 60 80 100 1 0 40 60",
                                           "Object = 4 100 60 140 100 60 0 100 60",
                                           "Drop = 2 150 100 250 200 1 0",
                                       })}},
          {{"back_10000.png", FlatPng(320, 240, 0x603010)},
           {"fore_10000.png", AlphaBmp(320, 240, 0x808080, {0, 200, 320, 240})},
           {"spt_003.png", FlatPng(40, 40, 0x00C000)},
           {"spt_004.png", FlatPng(40, 40, 0x0000C0)},
           {"inv_inv_fond.png", AlphaBmp(320, 39, 0x204060, {0, 0, 320, 33})},
           {"inv_001.png", AlphaBmp(32, 32, 0xFFFFFF, {4, 4, 28, 28})},
           {"inv_002.png", AlphaBmp(32, 32, 0x00FFFF, {2, 2, 30, 30})},
           {"inv_003.png", AlphaBmp(32, 32, 0xFF00FF, {8, 0, 24, 32})},
           {"inv_action_cursor.png", AlphaBmp(128, 32, 0x00FF00, {0, 0, 16, 16})},
           {"inv_broken_cursor.png", AlphaBmp(32, 32, 0x0000FF, {0, 0, 16, 16})},
           {"inv_inv_open_button.png", AlphaBmp(20, 21, 0xFFFF00, {0, 0, 20, 21})}});
    Inventory* inv = Inventory::Instance();
    inv->AddObject(2, false);
    inv->AddObject(3, false);
    ASSERT_NE(Build(10000), nullptr);
    SceneGame* s = Scene();
    Start();
    inv->Toggle();
    Down(48 + 32 + 4, 10);
    ASSERT_EQ(s->draggedObject, 2u);
    Move(200, 150);
    ASSERT_TRUE(s->dropMatch);
    Globals::Instance()->frameTime = 0;
    SurfaceFillRect(&display.backBuffer, nullptr, 0);
    s->Update();
    s->Draw();
    ExpectGolden(display.backBuffer, "scene/gamescene_layers");

    // Over nothing the cursor goes; over a zone for another object it breaks.
    Move(20, 150);
    s->Update();
    s->Draw();
    EXPECT_EQ(display.backBuffer.pixels[(134 + 10) * 320 + 4 + 10], KitColorTo565(0x00FFFF)); // the object, no cursor
    s->zones->next->next->id = 3;
    Move(200, 150);
    ASSERT_TRUE(s->dropHover);
    ASSERT_FALSE(s->dropMatch);
    s->Update();
    s->Draw();
    EXPECT_EQ(display.backBuffer.pixels[(134 + 10) * 320 + 184 + 10], KitColorTo565(0x0000FF));
}

TEST_F(SceneGameDraw, NothingIsDrawnBeforeTheSceneRunsAndAOneShotAnimationHidesTheInterface)
{
    WriteFile(dir + "GFX/QVGA/ANIMATION/001.krv", "stream");
    Mount({{"10000.ini", Description(0, {"Video = 1 0 0 -1 -1 1 0 0 0 0"})}},
          {{"back_10000.png", FlatPng(320, 240, 0x603010)},
           {"inv_inv_open_button.png", AlphaBmp(20, 21, 0xFFFF00, {0, 0, 20, 21})}});
    ASSERT_NE(Build(10000), nullptr);
    SceneGame* s = Scene();
    ASSERT_TRUE(s->animPlaying);
    s->Update();
    s->Draw();
    EXPECT_EQ(display.backBuffer.pixels[0], 0);
    s->Update();
    s->animLoops = false;
    s->Draw();  // stage 2 now, but the interface waits for the animation
    EXPECT_EQ(display.backBuffer.pixels[10 * 320 + 310], 0);
    s->animPlaying = false;
    s->Draw();
    EXPECT_EQ(display.backBuffer.pixels[10 * 320 + 310], KitColorTo565(0xFFFF00));
}

} // namespace
