#pragma once
// The seam between the kit's loop and what shows the picture and produces input.
//
// Two drivers implement it: the SDL window driver (kit/drivers/sdl/) and the
// headless driver (kit/drivers/headless/). The loop in app.cpp owns the driver
// and calls it from its own thread only:
//   Open once; then per frame WaitFrame (or WaitSuspended while suspended),
//   PollEvents, and Present after the frame (and whenever DisplayPresent is
//   called); Shutdown once at the end.
// Events carry screen pixels: the driver maps its own coordinates (window
// scale, letterbox, rotation) before queueing them.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "kit/surface.h"

struct KitConfig;
struct KitDisplay;
struct KitLaunchConfig;

// One input or window event; type is a KIT_MSG_* value (kit/app.h).
struct KitEvent {
    uint32_t type = 0;
    int32_t x = 0;               // pen events: screen pixels
    int32_t y = 0;
    uint32_t key = 0;            // key events: a kit key code (kit/keys.h)
    std::string text;            // KIT_MSG_TEXT, KIT_MSG_CONSOLE, KIT_MSG_EXPECT
};

// Events in arrival order, delivered by the loop before the next frame.
struct KitEventQueue {
    std::deque<KitEvent> events;

    void Push(uint32_t type, int32_t x = 0, int32_t y = 0, uint32_t key = 0)
    {
        KitEvent event;
        event.type = type;
        event.x = x;
        event.y = y;
        event.key = key;
        events.push_back(event);
    }

    // An event with text; line is a script line (KIT_MSG_CONSOLE, KIT_MSG_EXPECT).
    void PushText(uint32_t type, const std::string& text, int32_t line = 0)
    {
        KitEvent event;
        event.type = type;
        event.x = line;
        event.text = text;
        events.push_back(std::move(event));
    }
};

struct KitDriver {
    virtual ~KitDriver() = default;

    // Prepares a config.width x config.height output. Status 0; 1 it cannot open;
    // 2 bad headless script. On failure *error holds a one-line message.
    virtual int Open(const KitConfig& config, const KitLaunchConfig& launch, std::string* error) = 0;

    // Shows the picture (screen-sized RGB565) now; the driver keeps no pointer to
    // it past the call unless it says so. False when it could not be shown.
    virtual bool Present(const KitSurface& picture) = 0;

    // Appends the events that have arrived since the last call.
    virtual void PollEvents(KitEventQueue& queue) = 0;

    // InputClearEvents: drops pen events and key presses that have arrived but not
    // been polled, appends everything else (key releases included), and forgets a
    // pen press in progress.
    virtual void DiscardInput(KitEventQueue& queue) = 0;

    // Waits until the next frame may start. The window driver holds the frame-rate
    // lock; the headless driver advances the virtual clock by the frame time scaled
    // by clockRate (per mille).
    virtual void WaitFrame(uint32_t clockRate) = 0;

    // While the loop is suspended: waits a while for events without running a frame.
    virtual void WaitSuspended(uint32_t clockRate) = 0;

    // Opaque window handle handed to OnWindowMessage (null when there is none).
    virtual void* WindowHandle() { return nullptr; }

    // --record: the loop hands over each event as it delivers it, to be written
    // on the frame it is delivered before, and KIT_MSG_TEXT for text the
    // console took, KIT_MSG_CONSOLE for a command the console ran. What reaches
    // no one is not handed over (keys typed into the console that change
    // nothing in it, the Return whose command goes as KIT_MSG_CONSOLE instead,
    // the controller's buttons while the console is open). A driver that does
    // not record ignores it.
    virtual void Record(const KitEvent&) {}

    // The last picture Present showed (with the pointer drawn over it), or an
    // empty surface before the first (and for a driver that keeps none); owned
    // by the driver.
    virtual const KitSurface& LastFrame() const
    {
        static const KitSurface none;
        return none;
    }

    // Ends the output (the headless driver writes --screenshot first). Status 0, or
    // 1 with a message in *error when the run's output failed (a screenshot that
    // could not be written; a failed script shot also ends the loop early), or 3
    // when the headless script had expectations the run never reached (the
    // driver has printed each; *error stays empty).
    virtual int Shutdown(std::string* error) = 0;
};

// Draws the running loop's pointer (kit/pointer.h) over a picture being
// presented, when it is shown: the drivers call it on their copy of every frame,
// so the back buffer stays the application's. Does nothing outside AppRun.
void KitDrawPointer(KitSurface* picture);

// What KitGetLaunchConfig returns (KitMain and AppRun set it; null clears it).
void KitSetLaunchConfig(const KitLaunchConfig* launch);

// Owned by the caller; delete when done.
KitDriver* KitCreateWindowDriver();
KitDriver* KitCreateHeadlessDriver();

// The loop's side of the display (display.cpp): allocates the width x height back
// buffer and attaches the driver. Status 0, 2 out of memory, 4 bad size.
int DisplayOpen(KitDisplay* display, int32_t width, int32_t height, int32_t rotation, KitDriver* driver);
// Frees the back buffer and detaches the driver.
void DisplayClose(KitDisplay* display);
