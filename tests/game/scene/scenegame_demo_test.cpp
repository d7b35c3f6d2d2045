// The demo's scenes, in process, through their packed data: taps on what the
// walkthrough taps, with the objects and flags that follow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/demo_fixture.h"
#include "game/globals.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/cscene.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "kit/display.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

namespace {

class DemoScenes : public DemoFixture {
public:
    // A tap as the game plays it: press, release, and the heroine arrived there.
    void Tap(int32_t x, int32_t y)
    {
        Pen(&CScene::OnPenDown, x, y);
        Pen(&CScene::OnPenUp, x, y);
        scene->ActivatePendingTap(x, y);
    }
    bool Flag(int n) { return Globals::Instance()->stateFlags[n] != 0; }
};

TEST_F(DemoScenes, TheShelfGivesTheOilCanAndTheSpectaclesAndLeadsBack)
{
    ASSERT_NE(Build(10410), nullptr);
    EXPECT_FALSE(scene->hasLevel);
    Inventory* inv = Inventory::Instance();
    Tap(78, 118);
    EXPECT_TRUE(inv->Has(3));
    EXPECT_TRUE(Flag(30));
    EXPECT_FALSE(inv->Has(5));
    Tap(207, 147);
    EXPECT_TRUE(inv->Has(5));
    EXPECT_TRUE(Flag(50));
    EXPECT_FALSE(scene->finished);
    Tap(160, 224);
    EXPECT_TRUE(scene->finished);
    EXPECT_EQ(scene->nextScene, 10400u);
}

TEST_F(DemoScenes, TheLighthouseDoorTakesTheKeyAndTurnsTheLock)
{
    Inventory* inv = Inventory::Instance();
    inv->AddObject(2, false);
    ASSERT_NE(Build(10300), nullptr);
    EXPECT_TRUE(scene->hasLevel);
    inv->Toggle();
    Pen(&CScene::OnPenDown, 48 + 32 + 10, 12); // slot 1 holds the key
    ASSERT_EQ(scene->draggedObject, 2u);
    Pen(&CScene::OnPenMove, 180, 130);
    EXPECT_TRUE(scene->dropMatch);
    Pen(&CScene::OnPenUp, 180, 130);
    EXPECT_FALSE(inv->Has(2));
    EXPECT_TRUE(Flag(20));   // the door is unlocked
    EXPECT_FALSE(Flag(21));  // but the lock turns once she stands at the door
    EXPECT_EQ(scene->pendingEffect, 0);
    scene->ActivatePendingTap(180, 130);
    EXPECT_EQ(scene->dialogId, 3003);
    if (QeSound::Instance()->open) {
        EXPECT_GT(scene->pendingEffect, 0); // the lock's sound starts at the next update
    }
    scene->Update();
    EXPECT_EQ(scene->pendingEffect, 0);
    for (int frame = 0; frame < 500 && scene->dialogId >= 0; ++frame)
        Frame(40);
    EXPECT_TRUE(Flag(21));
    EXPECT_TRUE(scene->finished);   // up the stairs when the lock has turned
    EXPECT_EQ(scene->nextScene, 10450u);
}

TEST_F(DemoScenes, TheJettyGivesTheMatches)
{
    ASSERT_NE(Build(10100), nullptr);
    EXPECT_TRUE(scene->hasLevel);
    Tap(30, 128);
    EXPECT_TRUE(Inventory::Instance()->Has(4));
    EXPECT_TRUE(Flag(31));
}

} // namespace
