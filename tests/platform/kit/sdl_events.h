#pragma once
// Synthetic SDL events for the window driver's tests: each call queues one event
// that the driver's next poll delivers, as if the player had done it.
#include <SDL.h>

namespace sdl_events {

// A left-button press or release, or a move with the button held, at window
// pixel (x, y); clicks 2 marks the second press of a double click.
inline void PushMouse(Uint32 type, int x, int y, Uint8 clicks = 1)
{
    SDL_Event event = {};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

// A key press or release (SDL_KEYDOWN, SDL_KEYUP).
inline void PushKey(Uint32 type, SDL_Keycode key)
{
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// An event of the given type; for SDL_WINDOWEVENT, windowEvent says which.
inline void PushType(Uint32 type, Uint8 windowEvent = 0)
{
    SDL_Event event = {};
    event.type = type;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

// A window event (focus gained or lost, minimised, restored...).
inline void PushWindow(Uint8 windowEvent)
{
    PushType(SDL_WINDOWEVENT, windowEvent);
}

} // namespace sdl_events
