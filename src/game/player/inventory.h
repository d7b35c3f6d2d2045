#pragma once
// Inventory: the objects the heroine carries and the bar across the top of the
// screen that shows them.
//
// Object 1 is always carried: it is the embedded `first` record, never unlinked
// or released; asking to remove it is ignored. Other objects are object_t
// records created through the tracked allocator under "object_t", appended at
// the end of the list and owned by the inventory until removed or reset.
//
// Bar layout (screen pixels, inclusive), handled by the game scene's pen code:
//   open/close button  x 300-319, y 0-20    always
//   menu button        x 0-31,    y 0-15    bar open
//   divine eye button  x 0-31,    y 16-32   bar open
//   scroll left        x 32-48,   y 0-32    bar open
//   object slots       x 49-271,  y 0-32    slot (x - 48) / 32, 0-6, bar open
//   scroll right       x 272-288, y 0-32    bar open
// The 7 slots are drawn at x = 48 + 32 * slot, y = 0, each 32 x 32 pixels.
//
// Pictures come from the graphics package ("inv_%03u.png" per object, the bar's
// four interface pictures); a missing one stays empty and draws nothing, and an
// empty object picture is tried again on every draw. An object keeps its
// picture only while it can be shown: from the draw that first shows it in one
// of the bar's slots (or announces it) until the draw after it has scrolled out
// of the slots (or its announcement has ended), or until it leaves the bag. So
// however many objects the bag holds, at most the seven in the bar, the one
// announced and the one dragged hold a picture.
//
// A process-wide singleton, created on first use under "Inventory" and freed by
// Destroy at the application's exit.
#include <cstdint>

#include "kit/surface.h"
#include "kit/timer.h"

struct KitDisplay;

struct object_t {
    uint32_t id = 0;
    KitAlphaSurface image;    // 32 x 32 used; loaded while it can be shown (see above)
    object_t* next = nullptr;
};

class Inventory {
public:
    // Where the announcement counter starts: an announcement lasts this many
    // draws less one.
    static constexpr int32_t kAnnounceDraws = 80;
    static constexpr uint32_t kSlots = 7;
    // Slot n is drawn at x = kSlotsLeft + kSlotWidth * n, y = 0.
    static constexpr int32_t kSlotsLeft = 48;
    static constexpr int32_t kSlotWidth = 32;
    // An object's picture: the bar and the announcement draw its top-left
    // kIconSize x kIconSize (a drag draws it whole).
    static constexpr int32_t kIconSize = 32;

    // The singleton, created on first use; null only when memory runs out.
    static Inventory* Instance();
    static void Destroy();

    // Empties the inventory for a new or loaded game: object 1 alone, bar
    // closed, no announcement.
    void Reset();
    // Appends object id unless it is carried already (then nothing happens, not
    // even the announcement); announce blinks its picture in the corner.
    void AddObject(uint32_t id, bool announce);
    // Removes a carried object; one not carried, and object 1, are ignored.
    void RemoveObject(uint32_t id);
    // The carried object of that number, or null (object 1 is always carried).
    object_t* Find(uint32_t id);
    bool Has(uint32_t id) { return Find(id) != nullptr; }
    // Objects from `first`, object 1 included.
    uint32_t Count() const;
    object_t* ObjectAt(uint32_t i);
    // The object `slot` places after the first visible one, or null.
    object_t* VisibleAt(uint32_t slot);
    // The visible object in the slot under bar pixel x (x > kSlotsLeft), or null.
    object_t* VisibleAtX(int32_t x) { return VisibleAt(uint32_t(x - kSlotsLeft) / uint32_t(kSlotWidth)); }
    // Moves the bar by one object; right only while objects are hidden beyond
    // the seventh slot.
    void ScrollLeft();
    void ScrollRight();

    void Close() { closed = true; }
    void Toggle();
    bool IsClosed() const { return closed; }

    // Once per frame, after the scene: the announcement and the bar.
    void Draw(KitDisplay* display);
    // The cursors beside a dragged object at (x, y): the animated action cursor
    // over a drop zone that takes it, the broken cursor over one that does not.
    void DrawActionCursor(KitDisplay* display, int32_t x, int32_t y);
    void DrawBrokenCursor(KitDisplay* display, int32_t x, int32_t y);
    // Loads the object's picture when it is still empty.
    void LoadObjectImage(object_t* object);

    // The announcement counter: process-wide, 80 when no blink runs.
    static int32_t announceCounter;

    KitRect barRect = {0, 0, 320, 39};
    bool imagesLoaded = false;
    bool closed = true;
    bool justToggled = false;     // the application's pen-up handler consumes it
    KitAlphaSurface background;
    KitAlphaSurface brokenCursor;
    KitAlphaSurface actionCursor; // 4 frames of 32 x 32 side by side
    KitAlphaSurface openButton;
    KitTimer cursorTimer;
    object_t first;               // object 1
    object_t* firstVisible = &first;
    uint32_t newObject = 0;       // object being announced, 0 none
    uint32_t cursorFrame = 0;     // action cursor frame shown last, 0-3

    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

private:
    template <class T>
    friend void QeDelete(T* object);
    Inventory();
    ~Inventory();

    void FreeObjects();
    void DrawAnnouncement(KitDisplay* display);
    // Frees the pictures of the objects neither in the bar's slots nor announced.
    void FreeHiddenImages();
};
