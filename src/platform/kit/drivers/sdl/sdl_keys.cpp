/*
 * Translates SDL key codes into the kit's codes by range for letters, digits and function keys,
 * and by a switch for the rest.
 */
#include "kit/drivers/sdl/sdl_keys.h"

#include "kit/keys.h"

uint32_t KitKeyFromSdl(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return uint32_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return uint32_t('0' + (key - SDLK_0));
    // SDL numbers F1 to F12 consecutively, so the distance from F1 carries over: SDLK_F3 gives
    // KIT_KEY_F1 + 2.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return KIT_KEY_F1 + uint32_t(key - SDLK_F1);
    switch (key) {
    case SDLK_LEFT: return KIT_KEY_LEFT;
    case SDLK_RIGHT: return KIT_KEY_RIGHT;
    case SDLK_UP: return KIT_KEY_UP;
    case SDLK_DOWN: return KIT_KEY_DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KIT_KEY_RETURN;
    case SDLK_ESCAPE: return KIT_KEY_ESCAPE;
    case SDLK_SPACE: return KIT_KEY_SPACE;
    case SDLK_TAB: return KIT_KEY_TAB;
    case SDLK_BACKSPACE: return KIT_KEY_BACKSPACE;
    default: return KIT_KEY_NONE;
    }
}
