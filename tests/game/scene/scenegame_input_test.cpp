// Pen routing of the game scene: where a press, a move and a release go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/globals.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"

namespace {

// Drives the game scene with pen events and checks where each goes: the inventory bar, the
// notebook, the divine eye, a drag, or the play area as a pending tap. SetUp mounts small scene
// descriptions, fills the inventory with objects 2 to 9 beside object 1, and builds and starts
// scene 10000. The tests then send Down, Move and Up through the fixture and read the scene's
// public state. Inventory, notebook and eye are singletons shared with the scene, so a test that
// loops over cases must put them back itself. The inputConsumed flag links the handlers: one that
// uses an event sets it, and a later press may depend on it.
class SceneGameInput : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        Mount({{"10000.ini", Description(0, {
                                               "Dialog = 61 0 0 9 9 1 0 5",
                                               "Dialog = 62 0 0 9 9 1 0 7",
                                               "Dialog = 98 0 0 9 9 1 0 99",
                                               "Drop = 2 100 100 150 150 1 3",
                                               "Drop = 3 140 140 200 200 1 0",
                                               "Drop = 4 0 200 50 239 50 0",
                                               "Sound = 7 -1 -1 -1 -1 3 11",
                                               "Object = 6 200 50 240 90 1 0 200 50",
                                           })},
               {"10001.ini", Description(0, {"Dialog = 61 0 0 9 9 1 0 5"})},
               {"10002.ini", Description(4, {"Drop = 2 100 100 150 150 1 3"})},
               // Object 0 is an object like any other; two Drop zones take it.
               {"10003.ini", Description(0, {"Drop = 0 100 100 150 150 1 12", "Drop = 0 90 90 160 160 1 13"})}});
        Inventory* inv = Inventory::Instance();
        for (uint32_t id = 2; id <= 9; ++id)
            inv->AddObject(id, false);
        ASSERT_NE(Build(10000), nullptr);
        Start();
    }
};

// Bits that a press case combines to describe the state before the press; 0 means bar and notebook
// closed, eye off, no dialog, scene running.
enum Setup : uint32_t {
    BAR_OPEN = 1,
    NOTEBOOK = 2,      // open with topics 5 and 7
    EYE = 4,           // pointing
    SCROLLED = 8,      // the bar shows from object 2
    DIALOG = 16,       // a dialog runs
    CONSUMED = 32,     // an earlier handler used the pen event up
    NOT_RUNNING = 64,  // stage 1
};

// One press and the whole state expected after it. The fields from barOpen on are results, so a
// case also shows what the press must leave alone.
struct PressCase {
    const char* name;
    uint32_t setup;
    int32_t x, y;
    bool barOpen;
    // Id of the object in the leftmost slot after the press: 1 in an unscrolled bar, 2 after one
    // scroll to the right.
    uint32_t firstVisible;
    // Object being dragged after the press; 0 means no drag in this table, though 0 is a valid
    // object id elsewhere.
    uint32_t dragged;
    // Both are -1 when the press must not reach the play area.
    int32_t tapX, tapY;      // pending tap
    int32_t dialog;
    // 0 when the eye is off, 1 while it points.
    int32_t eyeMode;
    bool menu;
    bool notebookOpen;
};

// Each case builds the state its bits ask for, presses once and compares every result. Slots are
// 32 pixels wide from x 48, so a press at x 100 falls in slot (100 - 48) / 32 = 1, which holds
// object 2. In the scrolled bar x 49 is slot 0, and object 2 has moved there.
TEST_F(SceneGameInput, PressesGoByScreenRegion)
{
    const PressCase cases[] = {
        {"bar button opens the bar and stops", 0, 305, 15, true, 1, 0, -1, -1, -1, 0, false, false},
        {"bar button closes the bar and goes on to the scene", BAR_OPEN, 305, 15, false, 1, 0, 305, 15, -1, 0, false,
         false},
        {"menu corner", BAR_OPEN, 10, 10, false, 1, 0, -1, -1, -1, 0, true, false},
        {"divine eye button", BAR_OPEN, 10, 20, true, 1, 0, -1, -1, -1, 1, false, false},
        {"scroll left", BAR_OPEN | SCROLLED, 40, 10, true, 1, 0, -1, -1, -1, 0, false, false},
        {"scroll right", BAR_OPEN, 280, 10, true, 2, 0, -1, -1, -1, 0, false, false},
        {"an object slot starts a drag", BAR_OPEN, 100, 10, true, 1, 2, -1, -1, -1, 0, false, false},
        {"an object slot of the scrolled bar", BAR_OPEN | SCROLLED, 49, 32, true, 2, 2, -1, -1, -1, 0, false, false},
        {"right of the scroll button", BAR_OPEN, 295, 30, true, 1, 0, -1, -1, -1, 0, false, false},
        {"below the open bar is the play area", BAR_OPEN, 100, 33, true, 1, 0, 100, 33, -1, 0, false, false},
        {"the closed bar's place is the play area", 0, 100, 10, false, 1, 0, 100, 10, -1, 0, false, false},
        {"a notebook row starts its dialog", NOTEBOOK, 50, 45, false, 1, 0, -1, -1, 62, 0, false, true},
        {"the first notebook row", NOTEBOOK, 94, 20, false, 1, 0, -1, -1, 61, 0, false, true},
        {"a notebook row without a topic", NOTEBOOK, 50, 85, false, 1, 0, -1, -1, -1, 0, false, true},
        {"above the first row: a huge row, nothing", NOTEBOOK, 50, 5, false, 1, 0, -1, -1, -1, 0, false, true},
        {"outside the notebook: the farewell", NOTEBOOK, 100, 100, false, 1, 0, -1, -1, 98, 0, false, false},
        {"below the notebook: the farewell", NOTEBOOK, 50, 181, false, 1, 0, -1, -1, 98, 0, false, false},
        {"the divine eye takes every press", EYE | BAR_OPEN, 100, 100, true, 1, 0, -1, -1, -1, 1, false, false},
        {"no press during a dialog", DIALOG, 100, 100, false, 1, 0, -1, -1, 5, 0, false, false},
        {"no press before the scene runs", NOT_RUNNING, 100, 100, false, 1, 0, -1, -1, -1, 0, false, false},
        {"an event already used makes no tap", CONSUMED, 100, 100, false, 1, 0, -1, -1, -1, 0, false, false},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Build(10000), nullptr);
        SceneGame* s = Scene();
        Start();
        Inventory* inv = Inventory::Instance();
        Notebook* nb = Notebook::Instance();
        // Build gives a new scene, but the eye and the scroll position live in singletons and
        // would carry over from the case before.
        DivineEye::Instance()->Reset();
        inv->firstVisible = &inv->first;
        if (c.setup & BAR_OPEN)
            inv->Toggle();
        if (c.setup & SCROLLED)
            inv->ScrollRight();
        // Topic 7 is offered before topic 5, yet the first row must start dialog 61 (topic 5) and
        // the second dialog 62 (topic 7).
        if (c.setup & NOTEBOOK) {
            nb->Offer(7);
            nb->Offer(5);
            nb->Open();
        } else {
            // Leaves a topic behind, so that the check for cleared topics after a scene tap has
            // something to find if the clearing fails.
            nb->Offer(3);   // offered, the notebook closed
        }
        if (c.setup & EYE)
            DivineEye::Instance()->Activate(-1);
        if (c.setup & DIALOG)
            s->dialogId = 5;
        if (c.setup & CONSUMED)
            s->inputConsumed = true;
        if (c.setup & NOT_RUNNING)
            s->stage = 1;

        Down(c.x, c.y);
        EXPECT_EQ(!inv->IsClosed(), c.barOpen);
        EXPECT_EQ(inv->VisibleAt(0)->id, c.firstVisible);
        EXPECT_EQ(s->dragging, c.dragged != 0);
        EXPECT_EQ(s->draggedObject, c.dragged);
        EXPECT_EQ(s->pendingTapX, c.tapX);
        EXPECT_EQ(s->pendingTapY, c.tapY);
        EXPECT_EQ(s->dialogId, c.dialog);
        EXPECT_EQ(DivineEye::Instance()->mode, c.eyeMode);
        EXPECT_EQ(s->menuRequested, c.menu);
        EXPECT_EQ(!nb->IsClosed(), c.notebookOpen);
        // The 32 pixel picture is centred on the pen: a press at x 100 gives dragX 84.
        if (c.dragged) {
            EXPECT_EQ(s->dragX, c.x - 16);
            EXPECT_EQ(s->dragY, c.y - 16);
        }
        // The press that finds the flag set makes no tap but clears it, so the flag costs one
        // press and not the following ones.
        if (c.setup & CONSUMED) {
            EXPECT_FALSE(s->inputConsumed);
        }
        if (c.tapX >= 0) {
            EXPECT_EQ(nb->EntryAtRow(0), -1); // a tap on the scene clears the topics
        }
        // The third zone in the description is the topic 99 dialog. Its states are kept for the
        // end of the dialog, and the close flag keeps the notebook from opening again then.
        if (c.dialog == 98) {
            EXPECT_TRUE(s->notebookCloseDialog);
            EXPECT_EQ(s->dialogEndStates, Zones()[2]->states);
        }
        // Empties and closes what the case opened. The bar matters most: BAR_OPEN uses Toggle,
        // which would close a bar left open by the case before.
        nb->Clear();
        nb->Close();
        if (!inv->IsClosed())
            inv->Toggle();
    }
}

// A press outside the notebook asks for the topic 99 dialog. With none in the scene,
// notebookCloseDialog must stay false; left set, it would make the next ordinary dialog end with
// the notebook closed.
TEST_F(SceneGameInput, AFarewellThatDoesNotStartLeavesTheConversationLoopAlone)
{
    ASSERT_NE(Build(10001), nullptr); // no topic-99 zone here
    Start();
    Notebook* nb = Notebook::Instance();
    nb->Offer(5);
    nb->Open();
    Down(200, 100);
    EXPECT_TRUE(nb->IsClosed());
    EXPECT_EQ(Scene()->dialogId, -1);
    EXPECT_FALSE(Scene()->notebookCloseDialog);
    EXPECT_EQ(Scene()->pendingTapX, 200); // the press goes on to the scene

    // A later dialog chosen from the notebook reopens it when it ends (the press
    // on the scene cleared the topics; the scene offers one again).
    nb->Offer(5);
    nb->Open();
    Down(50, 25);
    EXPECT_EQ(Scene()->dialogId, 61);
    EXPECT_FALSE(Scene()->notebookCloseDialog);
}

// One pen position during a drag. hover means an active Drop zone lies under the pen, match that
// one of those zones takes the dragged object.
struct MoveCase {
    const char* name;
    uint32_t dragged;
    int32_t x, y;
    bool hover, match;
};

// The zones for objects 2 and 3 overlap from 140 to 150 on both axes. At (145, 145) object 3
// matches although the zone for object 2 comes first in the list, so the search may not stop at
// the first zone it hits. Zone corners count as inside.
TEST_F(SceneGameInput, DragFeedbackOverEachDropZone)
{
    const MoveCase cases[] = {
        {"over the zone that takes it", 2, 120, 120, true, true},
        {"on its corner", 2, 150, 150, true, true},
        {"over a zone for another object", 3, 120, 120, true, false},
        {"over two zones: one of them takes it", 3, 145, 145, true, true},
        {"over a zone whose condition fails", 4, 20, 220, false, false},
        {"over nothing", 2, 250, 30, false, false},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGame* s = Scene();
        // The drag is set up by hand, without a press on the bar. inputConsumed is cleared as
        // well, since the move sets it over a zone and an earlier case would show through.
        s->dragging = true;
        s->draggedObject = c.dragged;
        s->inputConsumed = false;
        Move(c.x, c.y);
        EXPECT_EQ(s->dropHover, c.hover);
        EXPECT_EQ(s->dropMatch, c.match);
        EXPECT_EQ(s->inputConsumed, c.hover);
        EXPECT_EQ(s->dragX, c.x - 16);
        EXPECT_EQ(s->dragY, c.y - 16);
    }
    // Without a drag a move changes nothing.
    Scene()->EndDrag();
    // This point lies in the Drop zone for object 2, so hover would turn true if the move still
    // counted as a drag.
    Move(120, 120);
    EXPECT_FALSE(Scene()->dropHover);
}

// cursorKind takes the kind of the active zone under the pen, or -1 where there is none. Moving
// leaves the eye on, in mode 1.
TEST_F(SceneGameInput, TheDivineEyeShowsWhatLiesUnderThePen)
{
    DivineEye* eye = DivineEye::Instance();
    struct Case {
        int32_t x, y;
        int32_t kind;
    } cases[] = {{5, 5, ZONE_DIALOG}, {120, 120, ZONE_DROP}, {210, 60, ZONE_OBJECT}, {300, 200, -1},
                 {20, 220, -1}}; // the Drop zone there is not active
    for (const Case& c : cases) {
        eye->Activate(3);
        Move(c.x, c.y);
        EXPECT_EQ(eye->cursorKind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(eye->penX, c.x);
        EXPECT_EQ(eye->mode, 1);
    }
}

// Follows one drag from the bar to a matching zone. The release takes the object out of the
// inventory, closes the bar, applies the zone's states, ends the drag and then acts as a press at
// the same point. Flag 3, set by the drop, is also the condition of the automatic Sound zone,
// which sets flag 11.
TEST_F(SceneGameInput, ADropGivesTheObjectAndThenPressesAtTheReleasePoint)
{
    SceneGame* s = Scene();
    Inventory* inv = Inventory::Instance();
    inv->Toggle();
    Down(48 + 32 + 5, 10); // slot 1: object 2
    ASSERT_EQ(s->draggedObject, 2u);
    Move(120, 120);
    EXPECT_TRUE(s->dropMatch);
    Up(120, 120);
    EXPECT_FALSE(inv->Has(2));
    EXPECT_TRUE(inv->IsClosed());
    EXPECT_TRUE(Flag(3));                   // the zone's states
    EXPECT_EQ(s->draggedObject, 0u);
    EXPECT_FALSE(s->dropHover);
    EXPECT_FALSE(s->dropMatch);
    EXPECT_EQ(s->pendingTapX, 120);         // handled as a press there
    EXPECT_EQ(s->pendingTapY, 120);
    EXPECT_FALSE(s->inputConsumed);
    // The automatic Sound zone, waiting on flag 3, ran.
    EXPECT_TRUE(Flag(11));
}

TEST_F(SceneGameInput, ObjectZeroIsDraggedAndTakenByTheFirstDropZoneForIt)
{
    Inventory* inv = Inventory::Instance();
    // Empties the bar down to object 1, so that object 0 lands in slot 1. The scene is built again
    // for its two Drop zones.
    inv->Reset();
    inv->AddObject(0, false);
    ASSERT_NE(Build(10003), nullptr);
    Start();
    SceneGame* s = Scene();
    inv->Toggle();
    Down(48 + 32 + 5, 10); // slot 1: object 0
    // draggedObject is 0 both with no drag and while object 0 is dragged, so only DraggedObject()
    // can tell the two apart.
    ASSERT_NE(s->DraggedObject(), nullptr);
    EXPECT_EQ(s->DraggedObject()->id, 0u);
    Move(120, 120);
    EXPECT_TRUE(s->dropHover);
    EXPECT_TRUE(s->dropMatch);
    Up(120, 120);
    EXPECT_FALSE(inv->Has(0));
    EXPECT_EQ(s->DraggedObject(), nullptr);
    // Both zones lie under the release; only the first in the list takes it.
    EXPECT_TRUE(Flag(12));
    // The second zone takes the same object and its condition holds too, but the object is already
    // gone after the first.
    EXPECT_FALSE(Flag(13));
}

// An untaken object stays in the inventory and the drag ends all the same. Unlike a successful
// drop, the release makes no pending tap.
TEST_F(SceneGameInput, ReleasesEndTheDragWhereNothingTakesIt)
{
    SceneGame* s = Scene();
    Inventory* inv = Inventory::Instance();
    struct Case {
        const char* name;
        uint32_t dragged;
        int32_t x, y;
    } cases[] = {{"a zone for another object", 3, 120, 120}, {"nothing under it", 2, 250, 30},
                 {"the zone is inactive", 4, 20, 220}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->dragging = true;
        s->draggedObject = c.dragged;
        s->pendingTapX = -1;
        Up(c.x, c.y);
        EXPECT_TRUE(inv->Has(c.dragged));
        EXPECT_FALSE(s->dragging);
        EXPECT_EQ(s->pendingTapX, -1);
        EXPECT_FALSE(Flag(3));
    }
}

TEST_F(SceneGameInput, TheDraggedObjectEndsTheDragOnceItIsGone)
{
    SceneGame* s = Scene();
    s->dragging = true;
    s->draggedObject = 5;
    Inventory::Instance()->RemoveObject(5); // taken while dragged, as by an automatic zone
    // The pen is over an active Drop zone, so hover stays false only because the object no longer
    // exists.
    Move(120, 120);
    EXPECT_EQ(s->DraggedObject(), nullptr);
    EXPECT_FALSE(s->dragging);
    EXPECT_FALSE(s->dropHover);
    s->Draw(); // draws no freed picture
    Up(120, 120);
    EXPECT_EQ(s->pendingTapX, -1);
}

TEST_F(SceneGameInput, ReleasesOfTheSubtitleBoxAndTheDivineEye)
{
    SceneGame* s = Scene();
    DivineEye* eye = DivineEye::Instance();
    s->dialogId = 61;
    // The box is set by hand, as no dialog has been drawn that would place it; the release at (10,
    // 210) lies inside.
    s->skipRect = {4, 200, 316, 236};
    Up(10, 210);
    EXPECT_TRUE(s->inputConsumed);
    s->dialogId = -1;

    // Each release the eye took is used up by itself: the press after it, in
    // the play area, is a tap of its own.
    auto expectNextPressIsATap = [&](int32_t x, int32_t y) {
        s->pendingTapX = s->pendingTapY = -1;
        // inputConsumed is still true from the release, yet this press must make a tap. In the
        // CONSUMED press case the flag is set with no release before it, and there it stops the
        // tap.
        Down(x, y);
        EXPECT_EQ(s->pendingTapX, x);
        EXPECT_EQ(s->pendingTapY, y);
        EXPECT_FALSE(s->inputConsumed);
    };
    eye->Activate(-1);
    Up(100, 100);
    EXPECT_EQ(eye->mode, 0);
    EXPECT_TRUE(s->inputConsumed);
    expectNextPressIsATap(170, 120);

    // Over a carried object the eye opens its page (this package has none: it goes off).
    eye->LoadCursors(renderer.get());
    eye->Activate(-1);
    Up(60, 10);
    EXPECT_EQ(eye->mode, 0);
    EXPECT_TRUE(s->inputConsumed);
    expectNextPressIsATap(180, 130);
    // Over an empty slot it goes off.
    for (uint32_t id = 5; id <= 9; ++id)
        Inventory::Instance()->RemoveObject(id);
    // Objects 1 to 4 remain in slots 0 to 3. The release at x 260 falls in slot (260 - 48) / 32 =
    // 6, which is empty, and the event is left unused.
    eye->Activate(-1);
    s->inputConsumed = false;
    Up(260, 10);
    EXPECT_EQ(eye->mode, 0);
    EXPECT_FALSE(s->inputConsumed);
    EXPECT_FALSE(s->finished);
}

// Scene 10002 has no interface. A release over a zone that takes the dragged object must neither
// give the object away nor touch inputConsumed, which is set beforehand to show that.
TEST_F(SceneGameInput, WithoutTheInterfaceReleasesDoNothingButSkipTheVoice)
{
    ASSERT_NE(Build(10002), nullptr);
    Start();
    SceneGame* s = Scene();
    s->dragging = true;
    s->draggedObject = 2;
    s->inputConsumed = true;
    Up(120, 120);
    EXPECT_TRUE(Inventory::Instance()->Has(2));
    EXPECT_TRUE(s->inputConsumed);
    // Nor does the bar exist: its button is the play area.
    s->inputConsumed = false;
    Down(305, 15);
    EXPECT_TRUE(Inventory::Instance()->IsClosed());
    EXPECT_EQ(s->pendingTapX, 305);
}

} // namespace
