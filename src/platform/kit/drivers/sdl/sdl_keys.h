#pragma once
// SDL key codes to the kit's key codes.
#include <SDL.h>

#include <cstdint>

// KIT_KEY_NONE for keys the kit does not report.
uint32_t KitKeyFromSdl(SDL_Keycode key);
