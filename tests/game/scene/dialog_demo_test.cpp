// The demo's dialogs and animations in process, on its packed data with its
// voices, on the headless kit's virtual clock: the conversation with Tobias,
// and pictures of a subtitle, the jetty's waves and the lamp being lit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/demo_fixture.h"
#include "game/globals.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/cscene.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "kit/clock.h"
#include "kit/display.h"
#include "kit/driver.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"
#include "sound/device.h"
#include "sound/sample.h"

namespace {

class DemoDialogs : public DemoFixture {
public:
    void SetUp() override
    {
        DemoFixture::SetUp();
        ASSERT_TRUE(QeSound::Instance()->open);
    }
    void Press(int32_t x, int32_t y)
    {
        Pen(&CScene::OnPenDown, x, y);
        Pen(&CScene::OnPenUp, x, y);
    }
    // A tap on the scene as the game plays it: press, release, and the
    // heroine arrived there.
    void Tap(int32_t x, int32_t y)
    {
        Press(x, y);
        scene->ActivatePendingTap(x, y);
    }
    // Runs frames of 40 ms while the dialog lasts (at most a minute); the
    // lines shown. Each line lasts as long as its voice, up to the frame after
    // its end.
    std::vector<std::string> RunDialog()
    {
        const int32_t dialog = scene->dialogId;
        const int64_t start = int64_t(KitClockCount() / 1000);
        std::vector<std::string> shown;
        for (int frame = 0; frame < 1500 && scene->dialogId >= 0; ++frame) {
            Frame(40);
            if (scene->dialogId >= 0 && (shown.empty() || shown.back() != scene->dialogText))
                shown.push_back(scene->dialogText);
        }
        EXPECT_EQ(scene->dialogId, -1) << "the dialog did not end";
        const int64_t lasted = int64_t(KitClockCount() / 1000) - start;
        const int64_t voices = VoicesMs(uint32_t(dialog));
        EXPECT_GE(lasted, voices) << dialog;
        EXPECT_LE(lasted, voices + 40 * int64_t(shown.size() + 1)) << dialog;
        return shown;
    }
    // Milliseconds of the voices of dialog n.
    int64_t VoicesMs(uint32_t n)
    {
        int64_t ms = 0;
        for (const LangLine& line : globals->dialogs[n].lines) {
            KitSample sample;
            std::wstring path = QeCore::Instance()->BasePath();
            path += L"DIALOG/" + std::wstring(line.voice.begin(), line.voice.end()) + L".dat";
            EXPECT_EQ(SampleLoadFile(&sample, path.c_str()), 0) << line.voice;
            if (sample.frequency)
                ms += int64_t(sample.frames) * 1000 / sample.frequency;
            SampleFree(&sample);
        }
        return ms;
    }
    // The subtitles of dialog n in the language table.
    std::vector<std::string> Lines(uint32_t n)
    {
        std::vector<std::string> lines;
        for (const LangLine& line : globals->dialogs[n].lines)
            lines.push_back(line.text);
        return lines;
    }
    bool Flag(int n) { return globals->stateFlags[n] != 0; }
};

// The walkthrough's conversation: Tobias greets her, then topics 1 and 2 are
// chosen from the notebook's rows and the farewell beside it.
TEST_F(DemoDialogs, TheConversationWithTobias)
{
    ASSERT_NE(Build(10200), nullptr);
    Notebook* notebook = Notebook::Instance();
    Tap(104, 110);
    EXPECT_FALSE(scene->finished);
    ASSERT_EQ(scene->dialogId, 2001);
    EXPECT_EQ(RunDialog(), Lines(2001));
    EXPECT_TRUE(Flag(11)) << "greeted";
    EXPECT_TRUE(Flag(12)) << "the cottage door is open";
    ASSERT_FALSE(notebook->IsClosed());
    EXPECT_EQ(notebook->EntryAtRow(0), 1);
    EXPECT_EQ(notebook->EntryAtRow(1), 2);
    EXPECT_EQ(notebook->EntryAtRow(2), -1);

    struct Choice {
        int32_t x, y;
        int32_t dialog;
        bool notebookAfter;
    };
    const Choice choices[] = {
        {47, 30, 2010, true},     // row 0: "The dark lamp"
        {47, 50, 2020, true},     // row 1: "The supply ship"
        {200, 120, 2099, false},  // beside the notebook: the farewell
    };
    for (const Choice& c : choices) {
        Press(c.x, c.y);
        ASSERT_EQ(scene->dialogId, c.dialog);
        EXPECT_EQ(RunDialog(), Lines(uint32_t(c.dialog))) << c.dialog;
        EXPECT_EQ(notebook->IsClosed(), !c.notebookAfter) << c.dialog;
        EXPECT_FALSE(scene->notebookCloseDialog);
        EXPECT_FALSE(Flag(13));
    }
    // Once greeted, a tap on him only offers the topics.
    Tap(104, 110);
    EXPECT_EQ(scene->dialogId, -1);
    EXPECT_FALSE(notebook->IsClosed());
    EXPECT_EQ(notebook->EntryAtRow(1), 2);
}

// The greeting's first line, two lines high, in its box over the yard.
TEST_F(DemoDialogs, ASubtitleOverTheYard)
{
    ASSERT_NE(Build(10200), nullptr);
    Tap(104, 110);
    Frame(16);
    ASSERT_EQ(scene->dialogId, 2001);
    EXPECT_EQ(scene->skipRect.top, 230 - 2 * SurfaceHeight(&globals->font) - 4);
    ExpectGolden(display.backBuffer, "scene/dialog_yard_subtitle");
}

// The jetty's waves loop from the scene's start; a fixed frame of them.
TEST_F(DemoDialogs, TheJettysWaves)
{
    ASSERT_NE(Build(10100), nullptr);
    ASSERT_TRUE(scene->animPlaying);
    for (int frame = 0; frame < 45; ++frame)
        Frame(16);
    EXPECT_TRUE(scene->animPlaying);
    ExpectGolden(display.backBuffer, "scene/animation_jetty_waves");
}

// With the lamp filled and the wick lit the lamp animation plays once; the
// frame in which it ends shows its last picture, and the ending follows.
TEST_F(DemoDialogs, TheLampAtItsLastPicture)
{
    globals->ApplyStates("40,41,43");
    ASSERT_NE(Build(10600), nullptr);
    EXPECT_FALSE(scene->animPlaying) << "it lights once she stands beside it";
    Tap(160, 130);
    ASSERT_TRUE(scene->animPlaying);
    int frames = 0;
    while (scene->animPlaying && frames < 1000) {
        Frame(16);
        ++frames;
        if (scene->animPlaying) {
            EXPECT_FALSE(scene->finished);
        }
    }
    EXPECT_FALSE(scene->animPlaying);
    EXPECT_TRUE(Flag(42));
    EXPECT_TRUE(scene->finished);
    EXPECT_EQ(scene->nextScene, 10800u);
    ExpectGolden(display.backBuffer, "scene/animation_lamp_last");
}

// Tobias's topics as the story stands when she taps him, and the dialog each row
// plays: the key's question while he lacks his spectacles, their return while she
// carries them, how to use the key once she has it.
TEST_F(DemoDialogs, TheTopicsFollowTheStory)
{
    struct Case {
        const char* states;
        std::vector<std::pair<int32_t, int32_t>> rows;   // topic, dialog
    };
    const Case cases[] = {
        {"11", {{1, 2010}, {2, 2020}}},
        {"11,13", {{1, 2010}, {2, 2020}, {3, 2030}}},
        {"11,13,50", {{1, 2010}, {2, 2020}, {4, 2040}}},
        {"11,13,50,51,62", {{1, 2010}, {2, 2020}, {5, 2050}}},
    };
    Notebook* notebook = Notebook::Instance();
    for (const Case& c : cases) {
        globals->ResetStates();
        globals->ApplyStates(c.states);
        notebook->Close();
        ASSERT_NE(Build(10200), nullptr);
        Tap(104, 110);
        EXPECT_EQ(scene->dialogId, -1) << c.states;
        ASSERT_FALSE(notebook->IsClosed()) << c.states;
        for (size_t row = 0; row < c.rows.size(); ++row)
            EXPECT_EQ(notebook->EntryAtRow(uint32_t(row)), c.rows[row].first) << c.states << " row " << row;
        EXPECT_EQ(notebook->EntryAtRow(uint32_t(c.rows.size())), -1) << c.states;
        Press(47, 30 + 20 * int32_t(c.rows.size() - 1));
        EXPECT_EQ(scene->dialogId, c.rows.back().second) << c.states;
    }
}

// Picks the object in the open bar's slot (slot 0 holds the journal) and drops it at
// (x, y).
class DemoDrops : public DemoDialogs {
public:
    void Drop(int slot, int32_t x, int32_t y)
    {
        Inventory* inventory = Inventory::Instance();
        if (inventory->IsClosed())
            inventory->Toggle();
        Pen(&CScene::OnPenDown, 48 + 32 * slot + 10, 12);
        ASSERT_NE(scene->draggedObject, 0u);
        Pen(&CScene::OnPenMove, x, y);
        ASSERT_TRUE(scene->dropMatch);
        Pen(&CScene::OnPenUp, x, y);
    }
    // Frames of 40 ms until the running dialog ends, its pause lines included.
    void RunToTheEnd()
    {
        for (int frame = 0; frame < 1500 && scene->dialogId >= 0; ++frame)
            Frame(40);
        ASSERT_EQ(scene->dialogId, -1) << "the dialog did not end";
    }
};

// The spectacles dragged onto Tobias: nothing happens until she stands beside him,
// then he thanks her with no topic offered, and only then hands over the key; the
// next conversation asks about the key.
TEST_F(DemoDrops, TheSpectaclesGivenToTobias)
{
    globals->ApplyStates("11,13,50");
    Inventory* inventory = Inventory::Instance();
    inventory->AddObject(5, false);
    ASSERT_NE(Build(10200), nullptr);
    Drop(1, 104, 110);
    EXPECT_FALSE(inventory->Has(5));
    EXPECT_TRUE(Flag(51));
    EXPECT_FALSE(inventory->Has(2)) << "the key comes after his thanks";
    EXPECT_EQ(scene->dialogId, -1) << "he speaks once she stands beside him";

    scene->ActivatePendingTap(104, 110);
    ASSERT_EQ(scene->dialogId, 2041);
    Notebook* notebook = Notebook::Instance();
    EXPECT_EQ(notebook->EntryAtRow(0), -1) << "no topic is offered while he thanks her";
    EXPECT_EQ(RunDialog(), Lines(2041));
    EXPECT_TRUE(inventory->Has(2));
    EXPECT_TRUE(Flag(62));
    EXPECT_FALSE(Flag(52));
    Frame(40);
    EXPECT_TRUE(notebook->IsClosed());

    Tap(104, 110);
    EXPECT_EQ(notebook->EntryAtRow(2), 5);
    EXPECT_EQ(notebook->EntryAtRow(3), -1);
}

// The oil dropped on the lamp pours and is remarked on once she stands beside it,
// the pour under the remark's opening pause.
TEST_F(DemoDrops, TheOilPoursOnceSheStandsBesideTheLamp)
{
    Inventory::Instance()->AddObject(3, false);
    ASSERT_NE(Build(10600), nullptr);
    Drop(1, 160, 130);
    EXPECT_TRUE(Flag(40));
    EXPECT_EQ(scene->dialogId, -1);
    EXPECT_EQ(scene->pendingEffect, 0);

    scene->ActivatePendingTap(160, 130);
    ASSERT_EQ(scene->dialogId, 6003);
    EXPECT_GT(scene->pendingEffect, 0);
    ASSERT_EQ(globals->dialogs[6003].lines.front().voice[0], '+') << "the remark opens with a pause";
    RunToTheEnd();
    EXPECT_TRUE(Flag(43));
}

} // namespace
