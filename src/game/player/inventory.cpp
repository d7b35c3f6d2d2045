/*
 * Keeps the carried objects in a singly linked list headed by an embedded record, and draws a
 * seven-slot window onto it. firstVisible points into that list, so code that frees records must
 * move it off them. Each Draw steps the announcement, frees pictures that can no longer be seen
 * and then, with the bar open, loads and draws those in the slots. Object pictures are loaded on
 * demand, so adding an object touches no picture data.
 */
#include "game/player/inventory.h"

#include <cmath>
#include <cstdio>

#include "game/globals.h"
#include "game/pen_numbers.h"
#include "game/scene/picture.h"
#include "kit/display.h"
#include "qecore/qeallocator.h"

namespace {

Inventory* gInventory = nullptr;

// The parts of the pictures that are drawn.
const KitRect kIconRect = {0, 0, Inventory::kIconSize, Inventory::kIconSize};
// Where the announcement blinks, and its circle's radius.
constexpr int32_t kAnnounceX = 8;
constexpr int32_t kAnnounceY = 200;
constexpr int32_t kAnnounceRadius = 16;
constexpr uint32_t kAnnounceColor = 0x0000FF; // red, red in the low byte
// The cursors lie this far right of and below the dragged object's corner.
constexpr int32_t kCursorOffset = 10;

} // namespace

int32_t Inventory::announceCounter = Inventory::kAnnounceDraws;

Inventory* Inventory::Instance()
{
    if (!gInventory)
        gInventory = QE_NEW(Inventory)();
    return gInventory;
}

void Inventory::Destroy()
{
    QeDelete(gInventory);
    gInventory = nullptr;
}

Inventory::Inventory()
{
    first.id = 1;
}

// The first record is a member, so only its picture is freed here; FreeObjects deletes the records
// linked after it.
Inventory::~Inventory()
{
    FreeObjects();
    AlphaSurfaceFree(&first.image);
    AlphaSurfaceFree(&background);
    AlphaSurfaceFree(&brokenCursor);
    AlphaSurfaceFree(&actionCursor);
    AlphaSurfaceFree(&openButton);
}

void Inventory::FreeObjects()
{
    object_t* object = first.next;
    while (object) {
        // The link is read before the record is deleted, as it cannot be read afterwards.
        object_t* next = object->next;
        AlphaSurfaceFree(&object->image);
        QeDelete(object);
        object = next;
    }
    first.next = nullptr;
}

void Inventory::Reset()
{
    FreeObjects();
    justToggled = false;
    newObject = 0;
    cursorFrame = 0;
    closed = true;
    first.id = 1;
    // FreeObjects may have deleted the record firstVisible pointed to, so it goes back to the
    // embedded one, which outlives every reset.
    firstVisible = &first;
}

void Inventory::AddObject(uint32_t id, bool announce)
{
    object_t* last = &first;
    // One walk does both jobs: it finds a duplicate, and it leaves last on the tail where the new
    // record is linked.
    for (object_t* o = &first; o; o = o->next) {
        if (o->id == id)
            return;
        last = o;
    }
    object_t* object = QE_NEW(object_t)();
    if (!object)
        return; // out of memory: the object is not given
    object->id = id;
    last->next = object;
    if (announce)
        newObject = id;
}

void Inventory::RemoveObject(uint32_t id)
{
    // The search starts at the second record, so object 1 never matches and previous is never
    // null.
    object_t* previous = &first;
    for (object_t* o = first.next; o; previous = o, o = o->next) {
        if (o->id != id)
            continue;
        // The bar steps back to the record before, so that firstVisible does not point at freed
        // memory.
        if (firstVisible == o)
            firstVisible = previous;
        previous->next = o->next;
        AlphaSurfaceFree(&o->image);
        QeDelete(o);
        return;
    }
}

object_t* Inventory::Find(uint32_t id)
{
    for (object_t* o = &first; o; o = o->next)
        if (o->id == id)
            return o;
    return nullptr;
}

uint32_t Inventory::Count() const
{
    uint32_t count = 0;
    for (const object_t* o = &first; o; o = o->next)
        ++count;
    return count;
}

object_t* Inventory::ObjectAt(uint32_t i)
{
    object_t* o = &first;
    while (o && i--)
        o = o->next;
    return o;
}

object_t* Inventory::VisibleAt(uint32_t slot)
{
    object_t* o = firstVisible;
    // Running off the end gives null. A pixel left of the slots, such as x = 47, wraps in
    // VisibleAtX to a huge slot number and ends here as null too.
    while (o && slot--)
        o = o->next;
    return o;
}

void Inventory::ScrollLeft()
{
    if (firstVisible == &first)
        return;
    // The list has no back links, so the predecessor is found by walking from the head.
    object_t* previous = &first;
    while (previous->next && previous->next != firstVisible)
        previous = previous->next;
    firstVisible = previous;
}

void Inventory::ScrollRight()
{
    // Counting stops at eight, enough to know that something lies beyond the seventh slot. With 9
    // objects the bar can move right twice; then only seven remain from firstVisible and it stays.
    uint32_t shown = 0;
    for (object_t* o = firstVisible; o && shown < kSlots + 1; o = o->next)
        ++shown;
    if (shown < kSlots + 1)
        return;
    firstVisible = firstVisible->next;
}

void Inventory::Toggle()
{
    justToggled = true;
    closed = !closed;
}

void Inventory::LoadObjectImage(object_t* object)
{
    if (object->image.color.pixels)
        return;
    char name[32];
    snprintf(name, sizeof name, "inv_%03u.png", object->id);
    PictureLoad(name, &object->image, kBagPictureLimit, DATA_NEEDED);
}

void Inventory::DrawAnnouncement(KitDisplay* display)
{
    if (int32_t(newObject) <= 1 || announceCounter == 0)
        return;
    // The first draw takes the counter from 80 to 79. The 80th reaches 0, which rearms the counter
    // and ends the announcement without drawing.
    if (--announceCounter == 0) {
        announceCounter = kAnnounceDraws;
        newObject = 0;
        return;
    }
    object_t* o = Find(newObject);
    if (!o)
        return;
    LoadObjectImage(o);
    // In each 20 draws the picture shows for remainders 19 down to 9 and is hidden for 8 down to
    // 0: 11 draws on, 9 off.
    if (announceCounter % 20 > 8) {
        SurfaceBltAlpha(&display->backBuffer, kAnnounceX, kAnnounceY, &o->image, &kIconRect);
        SurfaceDrawEllipse(&display->backBuffer, kAnnounceX, kAnnounceY, kAnnounceRadius, kAnnounceRadius,
                           kAnnounceColor, KIT_BLT_AVERAGE, 0xFFFF);
    }
}

void Inventory::Draw(KitDisplay* display)
{
    if (!imagesLoaded) {
        PictureLoad("inv_inv_fond.png", &background, kScenePictureLimit, DATA_NEEDED);
        PictureLoad("inv_broken_cursor.png", &brokenCursor, kCursorStripLimit, DATA_NEEDED);
        PictureLoad("inv_action_cursor.png", &actionCursor, kCursorStripLimit, DATA_NEEDED);
        PictureLoad("inv_inv_open_button.png", &openButton, kScenePictureLimit, DATA_NEEDED);
        // Set whether or not the pictures loaded, so a missing interface picture is not tried
        // again on each draw.
        imagesLoaded = true;
    }
    DrawAnnouncement(display);
    // Runs after the announcement, which may just have cleared newObject, and before the slots
    // load their pictures, so the old ones are released first.
    FreeHiddenImages();
    if (closed) {
        SurfaceBltAlpha(&display->backBuffer, 320 - SurfaceWidth(&openButton.color), 0, &openButton, nullptr);
        return;
    }
    SurfaceBltAlpha(&display->backBuffer, 0, 0, &background, &barRect);
    object_t* o = firstVisible;
    for (uint32_t slot = 0; o && slot < kSlots; ++slot, o = o->next) {
        LoadObjectImage(o);
        SurfaceBltAlpha(&display->backBuffer, kSlotsLeft + kSlotWidth * int32_t(slot), 0, &o->image, &kIconRect);
    }
}

void Inventory::FreeHiddenImages()
{
    // The bar's seven slots run from firstVisible; the objects before it and
    // after them cannot be seen there.
    bool reached = false;
    uint32_t slot = 0;
    for (object_t* o = &first; o; o = o->next) {
        if (o == firstVisible)
            reached = true;
        // The slot number only advances once firstVisible is reached. If that is the third object,
        // the third to ninth keep their pictures and the tenth, at slot 7, loses its own.
        const bool inBar = reached && slot++ < kSlots;
        if (!inBar && o->id != newObject)
            AlphaSurfaceFree(&o->image);
    }
}

void Inventory::DrawActionCursor(KitDisplay* display, int32_t x, int32_t y)
{
    Globals* globals = Globals::Instance();
    TimerAdvance(&cursorTimer, globals ? globals->frameTime : 0);
    double frames = std::floor(double(TimerTotal(&cursorTimer)) * 15.0 * 0.001);
    // Fifteen frames a second over four frames: 400 ms gives 6, and 6 & 3 is frame 2, columns 64
    // to 95.
    cursorFrame = uint32_t(uint64_t(frames)) & 3u;
    KitRect part = {int32_t(32 * cursorFrame), 0, int32_t(32 * cursorFrame + 32), 32};
    SurfaceBltAlpha(&display->backBuffer, PenOffset(x, kCursorOffset), PenOffset(y, kCursorOffset), &actionCursor,
                    &part);
}

void Inventory::DrawBrokenCursor(KitDisplay* display, int32_t x, int32_t y)
{
    SurfaceBltAlpha(&display->backBuffer, PenOffset(x, kCursorOffset), PenOffset(y, kCursorOffset), &brokenCursor,
                    &barRect);
}
