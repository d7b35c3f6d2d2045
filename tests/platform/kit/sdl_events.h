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

// Text typed while SDL's text input runs (the console's), UTF-8.
inline void PushText(const char* typed)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
    SDL_PushEvent(&event);
}

// Alt+Return pressed and released (the full screen's other key).
inline void PushAltEnter()
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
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

// A game controller plugged in for as long as the object lives: SDL's virtual
// joystick, which SDL's game-controller layer maps as a standard pad. Its axes
// and buttons (SDL_CONTROLLER_AXIS_*, SDL_CONTROLLER_BUTTON_*) reach the
// window's next poll. SDL hands a controller's events only to a window with
// the focus, which the dummy video driver never gives, unless told otherwise:
// the pad tells it.
class VirtualPad {
public:
    VirtualPad()
    {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        if (m_index >= 0)
            m_joystick = SDL_JoystickOpen(m_index);
    }
    ~VirtualPad()
    {
        Unplug();
        if (m_started)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return m_joystick != nullptr; }
    void Stick(Sint16 x, Sint16 y)
    {
        SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
    }
    void Button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0);
    }
    void Unplug()
    {
        if (m_joystick) {
            SDL_JoystickClose(m_joystick);
            SDL_JoystickDetachVirtual(m_index);
        }
        m_joystick = nullptr;
    }

private:
    bool m_started = false;
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

} // namespace sdl_events
