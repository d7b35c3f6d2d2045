// SceneGame's pen handlers: routing by screen region, dragging and dropping.
#include "game/globals.h"
#include "game/pen_numbers.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"
#include "game/scene/valuescan.h"
#include "game/sound.h"
#include "qerendererkit/qerendererkit.h"

namespace {

// The notebook's panel (inclusive); its rows are the notebook's.
constexpr int32_t kNotebookRight = 94;
constexpr int32_t kNotebookBottom = 180;

// The inventory bar (inclusive); its slots are the inventory's, lying strictly
// right of Inventory::kSlotsLeft and strictly left of kSlotsRight.
constexpr int32_t kBarButtonLeft = 300;
constexpr int32_t kBarButtonBottom = 20;
constexpr int32_t kBarBottom = 32;
constexpr int32_t kSlotsRight = 272;
// Inclusive, while kSlotsRight is not: x from 272 to 288 scrolls right, and 289 to 299 does
// nothing on the open bar.
constexpr int32_t kScrollRightEnd = 288;
constexpr int32_t kDragOffset = 16;

void Click()
{
    if (QeSound* sound = QeSound::Instance())
        sound->PlayClick();
}

} // namespace

void SceneGame::PenPosition(int32_t* x, int32_t* y)
{
    *x = *y = 0;
    if (renderer)
        renderer->GetPenPosition(x, y);
}

// Zones can take the object away between two pen events, so callers must expect null and find the
// drag ended by the call itself.
object_t* SceneGame::DraggedObject()
{
    if (!dragging)
        return nullptr;
    Inventory* inventory = Inventory::Instance();
    if (object_t* found = inventory ? inventory->Find(draggedObject) : nullptr)
        return found;
    // No longer carried (an automatic zone took it): the drag ends.
    EndDrag();
    return nullptr;
}

void SceneGame::EndDrag()
{
    dragging = false;
    draggedObject = 0;
    dropHover = dropMatch = false;
}

bool SceneGame::PressNotebook(int32_t x, int32_t y)
{
    Notebook* notebook = Notebook::Instance();
    if (!notebook || notebook->IsClosed())
        return false;
    int32_t topic;
    bool farewell = x > kNotebookRight || y > kNotebookBottom;
    if (farewell) {
        notebook->Toggle();
        topic = Notebook::kFarewellTopic;
    } else {
        // A y above kRowTop wraps to a huge row number. Signed division would round a y just above
        // it to row 0 and could pick the first topic.
        topic = notebook->EntryAtRow((uint32_t(y) - uint32_t(Notebook::kRowTop)) / uint32_t(Notebook::kRowHeight));
        if (topic == -1)
            return true;
    }
    for (zone_t* z = zones; z; z = z->next) {
        if (z->type != ZONE_DIALOG || z->topic != topic)
            continue;
        // dialogId alone starts the conversation, which runs while it is not negative. The states
        // pointer leads into the zone's record, so the zone must outlive the dialog.
        dialogId = int32_t(z->id);
        dialogText[0] = 0;
        dialogEndStates = z->states;
        // Only a farewell that actually starts closes the notebook for good;
        // without one the conversation loop stays as it was.
        if (farewell)
            notebookCloseDialog = true;
        return true;
    }
    return false; // no zone for the topic: the press goes on to the bar and the scene
}

bool SceneGame::PressBar(int32_t x, int32_t y)
{
    Inventory* inventory = Inventory::Instance();
    if (!interfaceEnabled || !inventory)
        return false;
    if (x >= kBarButtonLeft && y <= kBarButtonBottom) {
        routeFound = false;
        Click();
        // The press goes on after the toggle. At (310, 10) an opened bar matches no region below
        // and uses the press; a closed one returns false, and OnPenDown treats it as a tap on the
        // scene.
        inventory->Toggle();
    }
    if (y > kBarBottom || inventory->IsClosed())
        return false;
    // The regions are tested from left to right, each relying on the ones before it having failed.
    // The leftmost 32 pixels are split at y = 16: menu above, divine eye below.
    if (x < 32 && y < 16) {
        PressMenuButton(inventory);
    } else if (x < 32) {
        if (DivineEye* eye = DivineEye::Instance())
            eye->Activate(-1);
    } else if (x <= Inventory::kSlotsLeft) {
        Click();
        inventory->ScrollLeft();
    } else if (x < kSlotsRight) {
        DivineEye* eye = DivineEye::Instance();
        if (eye && eye->mode != 0)
            return true;
        dragX = PenOffset(x, -kDragOffset);
        dragY = PenOffset(y, -kDragOffset);
        // An empty slot yields null, which leaves nothing dragged but still uses the press.
        object_t* object = inventory->VisibleAtX(x);
        dragging = object != nullptr;
        draggedObject = object ? object->id : 0;
    } else if (x <= kScrollRightEnd) {
        Click();
        inventory->ScrollRight();
    }
    return true;
}

// menuRequested is a flag the application acts on; the menu does not open here. inventory must not
// be null, which both callers check.
void SceneGame::PressMenuButton(Inventory* inventory)
{
    menuRequested = true;
    Click();
    inventory->Close();
}

bool SceneGame::TapsReachZones() const
{
    const DivineEye* eye = DivineEye::Instance();
    const Notebook* notebook = Notebook::Instance();
    return TakesPresses() && !(eye && eye->mode != 0) && !(notebook && !notebook->IsClosed());
}

bool SceneGame::PressMenuKey()
{
    Inventory* inventory = Inventory::Instance();
    if (!interfaceEnabled || !inventory || dragging || !TapsReachZones())
        return false;
    PressMenuButton(inventory);
    return true;
}

void SceneGame::OnPenDown()
{
    int32_t x, y;
    PenPosition(&x, &y);
    DivineEye* eye = DivineEye::Instance();
    if (eye && eye->mode != 0) {
        eye->penX = x;
        eye->penY = y;
        eye->PenDown();
        return;
    }
    if (!TakesPresses())
        return;
    // The order matters: the notebook gets the press first, and PressBar, which can toggle the
    // bar, does not run when the notebook used it.
    if (PressNotebook(x, y) || PressBar(x, y))
        return;
    // A release that skipped a line or went to the divine eye consumed only
    // itself. The next press comes before any release could clear inputConsumed,
    // so it would be lost (in a scene without the interface no release clears it
    // at all; after the eye closes, she would walk but nothing would react).
    if (!inputConsumed || consumedByRelease) {
        CheckSceneRoute(x, y);
        pendingTapX = x;
        pendingTapY = y;
        if (Notebook* notebook = Notebook::Instance())
            notebook->Clear();
    }
    inputConsumed = false;
    consumedByRelease = false;
    // The corner lies inside the bar button, so a press there that closed the bar can get this
    // far.
    if (routeFound && x >= 308 && y <= 12)
        inputConsumed = true;
}

void SceneGame::OnPenMove()
{
    int32_t x, y;
    PenPosition(&x, &y);
    Globals* globals = Globals::Instance();
    DivineEye* eye = DivineEye::Instance();
    if (eye && eye->mode == 1) {
        // Cleared first, so the cursor falls back when the pen leaves the exits and zones. Level
        // exits are tested before zones, and then the first zone whose condition holds decides.
        eye->Activate(-1);
        eye->penX = x;
        eye->penY = y;
        if (ActiveLevelExitAt(x, y)) {
            eye->Activate(ZONE_EXIT);
            return;
        }
        for (zone_t* z = zones; z; z = z->next)
            if (ZoneContains(*z, uint32_t(x), uint32_t(y)) && globals && globals->TestStates(z->condition)) {
                eye->Activate(z->type);
                break;
            }
        return;
    }
    object_t* dragged = DraggedObject();
    if (!dragged)
        return;
    dragX = PenOffset(x, -kDragOffset);
    dragY = PenOffset(y, -kDragOffset);
    dropHover = dropMatch = false;
    // No stop at the first hit: with overlapping Drop zones 5 and 7 and object 7 dragged, zone 5
    // sets dropHover and zone 7 sets dropMatch.
    for (zone_t* z = zones; z; z = z->next) {
        if (z->type != ZONE_DROP || !ZoneContains(*z, uint32_t(x), uint32_t(y)) || !globals ||
            !globals->TestStates(z->condition))
            continue;
        dropHover = true;
        inputConsumed = true;
        if (z->id == dragged->id)
            dropMatch = true;
    }
}

void SceneGame::OnPenUp()
{
    int32_t x, y;
    PenPosition(&x, &y);
    DivineEye* eye = DivineEye::Instance();
    // A page of the eye takes every release, also over the waiting dialog's box.
    const bool page = eye && eye->mode == 2;
    if (dialogId >= 0 && !page && uint32_t(x) >= uint32_t(skipRect.left) && uint32_t(x) <= uint32_t(skipRect.right) &&
        uint32_t(y) >= uint32_t(skipRect.top) && uint32_t(y) <= uint32_t(skipRect.bottom)) {
        if (QeSound* sound = QeSound::Instance())
            sound->SkipVoice();
        inputConsumed = true;
        consumedByRelease = true;
        return;
    }
    // Without the interface, skipping a line is all a release does; inputConsumed is left as it
    // was.
    if (!interfaceEnabled)
        return;
    inputConsumed = false;
    consumedByRelease = false;
    Inventory* inventory = Inventory::Instance();
    // A release over the slots while the eye points opens the object's document; an empty slot is
    // an ordinary release for the eye.
    if (eye && eye->mode == 1 && x > Inventory::kSlotsLeft && x < kSlotsRight && y <= kBarBottom) {
        object_t* object = inventory ? inventory->VisibleAtX(x) : nullptr;
        if (object) {
            inputConsumed = true;
            consumedByRelease = true;
            eye->penX = x;
            eye->penY = y;
            eye->OpenDocument(int32_t(object->id));
        } else {
            eye->PenUp();
        }
        return;
    }
    if (eye && eye->mode != 0) {
        inputConsumed = true;
        consumedByRelease = true;
        eye->penX = x;
        eye->penY = y;
        eye->PenUp();
        uint32_t scene = 0;
        // mode is read again after PenUp, so a release that switched the eye off does not change
        // the scene.
        if (eye->mode != 0 && eye->ReturnScene()[0] && SceneFromReturnName(eye->ReturnScene(), &scene)) {
            nextScene = scene;
            finished = true;
        }
        return;
    }
    object_t* dragged = DraggedObject();
    if (!dragged)
        return;
    Globals* globals = Globals::Instance();
    // Copied because RemoveObject below takes the object out of the inventory.
    const uint32_t id = dragged->id;
    for (zone_t* z = zones; z; z = z->next) {
        if (z->type != ZONE_DROP || z->id != id || !ZoneContains(*z, uint32_t(x), uint32_t(y)) || !globals ||
            !globals->TestStates(z->condition))
            continue;
        inputConsumed = true;
        globals->ApplyStates(z->states);
        // inventory cannot be null here: DraggedObject found the object through it.
        inventory->RemoveObject(z->id);
        inventory->Close();
        // Cleared so that OnPenDown below accepts the drop point as a new tap. A dialog or
        // one-shot animation started by RunAutomaticZones makes it return early instead.
        inputConsumed = false;
        EndDrag();
        RunAutomaticZones();
        OnPenDown();
        break;
    }
    // Also reached when no zone took the object, which then stays in the inventory.
    EndDrag();
}
