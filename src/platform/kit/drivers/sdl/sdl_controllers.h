#pragma once
// Game controllers in the window: SDL's game-controller layer (its mapping of
// every known pad onto one layout) turned into the kit's button and stick
// events (kit/app.h, kit/keys.h), which the kit's pointer acts on
// (kit/pointer.h).
//
// Controllers are opened as they are plugged in (also those present when the
// window opens) and closed as they are pulled out; a pulled controller first
// releases what it held. Several controllers act as one: a button is down while
// any of them holds it, and the stick is the sum of their left sticks (clamped).
// The stick's position is queued once per poll, when it changed, so a recording
// writes at most one `stick` line a frame.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "kit/driver.h"
#include "kit/keys.h"

class KitSdlControllers {
public:
    KitSdlControllers() = default;
    ~KitSdlControllers() { Stop(); }
    KitSdlControllers(const KitSdlControllers&) = delete;
    KitSdlControllers& operator=(const KitSdlControllers&) = delete;

    // Starts SDL's game-controller layer; false when there is none (the window
    // then plays without controllers).
    bool Start();
    // Closes every controller and stops the layer.
    void Stop();

    // Handles an SDL event when it is a controller's (true). With discard (a
    // frame's InputClearEvents) presses are dropped; releases of delivered
    // presses and the stick's moves are kept.
    bool Handle(const SDL_Event& event, KitEventQueue& queue, bool discard);

    // After a poll: queues the stick's position when it moved since the last one.
    void Flush(KitEventQueue& queue);

    // The window lost its focus: every held button is released and the stick
    // centred (SDL stops reporting them while the window is not active).
    void ReleaseAll(KitEventQueue& queue);

    size_t Count() const { return m_pads.size(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        bool held[KIT_BUTTON_COUNT] = {};
        int32_t x = 0;
        int32_t y = 0;
    };

    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id, KitEventQueue& queue);
    void Button(Pad& pad, uint32_t button, bool down, KitEventQueue& queue);
    Pad* Find(SDL_JoystickID id);

    bool m_started = false;
    std::vector<Pad> m_pads;
    int m_holders[KIT_BUTTON_COUNT] = {};   // pads holding each button
    int32_t m_sentX = 0;                    // the stick position last queued
    int32_t m_sentY = 0;
};
