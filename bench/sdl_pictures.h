#pragma once
// The kit's pictures as SDL surfaces, in the formats a careful SDL program gives
// SDL for the same job: an RGB565 picture as an RGB565 surface (copied by SDL's
// plain blit onto an RGB565 screen), a picture with per-pixel alpha as an
// ARGB8888 surface in blend mode (SDL's own ARGB8888 -> RGB565 blending blit).
#include <SDL.h>

#include <cstdint>

#include "kit/surface.h"

// A new RGB565 SDL surface with the kit surface's pixels.
inline SDL_Surface* Sdl565(const KitSurface& s)
{
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 16, SDL_PIXELFORMAT_RGB565);
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            static_cast<uint16_t*>(out->pixels)[y * (out->pitch / 2) + x] = s.pixels[y * s.pitch + x];
    return out;
}

// A new ARGB8888 SDL surface in blend mode with the kit picture's colours and alpha.
inline SDL_Surface* SdlArgbBlended(const KitAlphaSurface& picture)
{
    const KitSurface& c = picture.color;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            uint32_t rgb = Kit565ToColor(c.pixels[y * c.pitch + x]);
            uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
            static_cast<uint32_t*>(out->pixels)[y * (out->pitch / 4) + x] =
                (uint32_t(picture.alpha[y * c.width + x]) << 24) | (r << 16) | (g << 8) | b;
        }
    return out;
}
