/*
 * Turns SDL's controller events into kit button and stick messages, treating all connected pads as
 * one. Handle sorts the events: adding and removing change the pad list, button events go through
 * Button, and axis events only store a value. Flush later sums those values, so it has to follow
 * each batch of events or stick moves stay unsent. Nothing is opened until Start has succeeded.
 */
#include "kit/drivers/sdl/sdl_controllers.h"

#include "kit/app.h"

namespace {

uint32_t KitButtonFromSdl(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KIT_BUTTON_A;
    case SDL_CONTROLLER_BUTTON_B: return KIT_BUTTON_B;
    case SDL_CONTROLLER_BUTTON_X: return KIT_BUTTON_X;
    case SDL_CONTROLLER_BUTTON_Y: return KIT_BUTTON_Y;
    case SDL_CONTROLLER_BUTTON_START: return KIT_BUTTON_START;
    case SDL_CONTROLLER_BUTTON_BACK: return KIT_BUTTON_BACK;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KIT_BUTTON_PAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KIT_BUTTON_PAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KIT_BUTTON_PAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KIT_BUTTON_PAD_RIGHT;
    default: return KIT_BUTTON_NONE;
    }
}

// The sum comes in as 64 bits and is limited to one stick's range: two pads at 30000 give 60000,
// sent as 32767.
int32_t ClampAxis(int64_t value)
{
    return int32_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

} // namespace

bool KitSdlControllers::Start()
{
    // SDL counts subsystem starts, and Stop quits only once, so a repeated call must not start it
    // again.
    if (m_started)
        return true;
    m_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return m_started;
}

void KitSdlControllers::Stop()
{
    // Pads are closed while the subsystem still runs. No releases are queued here, so the holder
    // counts are zeroed directly to match the empty list.
    for (Pad& pad : m_pads)
        SDL_GameControllerClose(pad.controller);
    m_pads.clear();
    for (int& holders : m_holders)
        holders = 0;
    m_sentX = m_sentY = 0;
    if (m_started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_started = false;
}

bool KitSdlControllers::Handle(const SDL_Event& event, KitEventQueue& queue, bool discard)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index; in the other controller events it is the
        // instance id.
        Added(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Removed(event.cdevice.which, queue);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = Find(event.cbutton.which);
        uint32_t button = KitButtonFromSdl(event.cbutton.button);
        bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        // A discarded press never sets the held flag, so Button later ignores its release too.
        if (pad && button != KIT_BUTTON_NONE && !(down && discard))
            Button(*pad, button, down, queue);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = Find(event.caxis.which)) {
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                pad->x = event.caxis.value;
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                pad->y = event.caxis.value;
        }
        return true;
    default:
        return false;
    }
}

void KitSdlControllers::Flush(KitEventQueue& queue)
{
    int64_t x = 0, y = 0;
    for (const Pad& pad : m_pads) {
        x += pad.x;
        y += pad.y;
    }
    int32_t stickX = ClampAxis(x), stickY = ClampAxis(y);
    // Compared after clamping: a sum going from 40000 to 45000 stays 32767 and queues nothing.
    if (stickX == m_sentX && stickY == m_sentY)
        return;
    m_sentX = stickX;
    m_sentY = stickY;
    queue.Push(KIT_MSG_STICK, stickX, stickY);
}

void KitSdlControllers::ReleaseAll(KitEventQueue& queue)
{
    for (Pad& pad : m_pads) {
        for (uint32_t button = KIT_BUTTON_A; button < KIT_BUTTON_COUNT; ++button) {
            if (pad.held[button])
                Button(pad, button, false, queue);
        }
        // Zeroed before Flush, which then sends the centred position unless it was the last one
        // sent.
        pad.x = pad.y = 0;
    }
    Flush(queue);
}

void KitSdlControllers::Added(int deviceIndex)
{
    if (!m_started || !SDL_IsGameController(deviceIndex))
        return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || Find(id))
        return;   // SDL may tell of a controller once at start and once as it is found
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    m_pads.push_back(pad);
}

void KitSdlControllers::Removed(SDL_JoystickID id, KitEventQueue& queue)
{
    for (size_t i = 0; i < m_pads.size(); ++i) {
        if (m_pads[i].id != id)
            continue;
        Pad& pad = m_pads[i];
        // Releases come before the erase, or the shared counts would keep this pad's buttons down
        // for good. Its stick share drops out at the next Flush.
        for (uint32_t button = KIT_BUTTON_A; button < KIT_BUTTON_COUNT; ++button) {
            if (pad.held[button])
                Button(pad, button, false, queue);
        }
        SDL_GameControllerClose(pad.controller);
        m_pads.erase(m_pads.begin() + std::ptrdiff_t(i));
        return;
    }
}

// Keeps m_holders equal to the number of pads holding each button. With two pads pressing A, the
// count goes 1, 2, 1, 0, and only the first press and last release are queued.
void KitSdlControllers::Button(Pad& pad, uint32_t button, bool down, KitEventQueue& queue)
{
    if (pad.held[button] == down)
        return;
    pad.held[button] = down;
    m_holders[button] += down ? 1 : -1;
    if (down ? m_holders[button] == 1 : m_holders[button] == 0)
        queue.Push(down ? KIT_MSG_BUTTON_DOWN : KIT_MSG_BUTTON_UP, 0, 0, button);
}

// The pointer is into m_pads, so adding or removing a pad can invalidate it.
KitSdlControllers::Pad* KitSdlControllers::Find(SDL_JoystickID id)
{
    for (Pad& pad : m_pads) {
        if (pad.id == id)
            return &pad;
    }
    return nullptr;
}
