/*
 * Creates, adopts, locks and frees RGB565 surfaces, and converts single pixels to and from
 * 0x00BBGGRR colours. The byte count reported on adopting a buffer is kept in the surface, so that
 * freeing gives back the same amount. Creating and adopting free the old contents first, so a
 * surface must be initialised before it is passed in.
 */
#include "kit/surface.h"

#include <cstdlib>
#include <cstring>

#include "kit/databudget.h"

// The largest side the kit accepts for any picture.
static constexpr int32_t kMaxSide = 4096;

int32_t SurfaceWidth(const KitSurface* surface)
{
    return surface && surface->pixels ? surface->width : 0;
}

int32_t SurfaceHeight(const KitSurface* surface)
{
    return surface && surface->pixels ? surface->height : 0;
}

int SurfaceCreate(KitSurface* surface, int32_t width, int32_t height)
{
    if (!surface)
        return 4;
    // Comes before the size check, so a refused size also leaves the surface empty.
    SurfaceFree(surface);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return 4;
    uint16_t* pixels = static_cast<uint16_t*>(calloc(size_t(width) * size_t(height), sizeof(uint16_t)));
    if (!pixels)
        return 2;
    SurfaceAdoptPixels(surface, pixels, width, height);
    return 0;
}

void SurfaceAdoptPixels(KitSurface* surface, uint16_t* pixels, int32_t width, int32_t height)
{
    // The new pixels must not be the buffer the surface already owns, since that one is freed
    // here.
    SurfaceFree(surface);
    surface->pixels = pixels;
    surface->width = width;
    surface->height = height;
    surface->pitch = width;
    surface->ownsPixels = true;
    surface->countedBytes = pixels ? uint32_t(width) * uint32_t(height) * sizeof(uint16_t) : 0;
    KitDataMemoryTake(surface->countedBytes);
}

void AlphaSurfaceAdoptAlpha(KitAlphaSurface* surface, uint8_t* alpha)
{
    free(surface->alpha);
    KitDataMemoryGive(surface->countedAlpha);
    surface->alpha = alpha;
    // One byte per pixel, sized from the colour surface, which must therefore be filled first;
    // without colour pixels the count is 0.
    surface->countedAlpha =
        alpha ? uint32_t(SurfaceWidth(&surface->color)) * uint32_t(SurfaceHeight(&surface->color)) : 0;
    KitDataMemoryTake(surface->countedAlpha);
}

int SurfaceLock(KitSurface* surface, KitLockInfo* info)
{
    if (!surface || !info || !surface->pixels)
        return 4;
    info->origin = surface->pixels;
    info->xStride = 1;
    info->yStride = surface->pitch;
    surface->lockCount++;
    return 0;
}

void SurfaceUnlock(KitSurface* surface)
{
    if (surface && surface->lockCount > 0)
        surface->lockCount--;
}

void SurfaceFree(KitSurface* surface)
{
    if (!surface)
        return;
    // Borrowed pixels are neither freed nor given back to the budget, but the glyph arrays below
    // are freed in either case.
    if (surface->ownsPixels) {
        free(surface->pixels);
        KitDataMemoryGive(surface->countedBytes);
    }
    free(surface->glyphX);
    free(surface->glyphWidth);
    *surface = KitSurface();
}

void AlphaSurfaceFree(KitAlphaSurface* surface)
{
    if (!surface)
        return;
    SurfaceFree(&surface->color);
    free(surface->alpha);
    KitDataMemoryGive(surface->countedAlpha);
    surface->alpha = nullptr;
    surface->countedAlpha = 0;
}

uint16_t KitColorTo565(uint32_t color)
{
    uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    // The low bits are dropped: 255, 128, 0 gives 31, 32, 0, packed as 0xFC00.
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

uint32_t Kit565ToColor(uint16_t pixel)
{
    uint32_t r5 = (pixel >> 11) & 0x1F, g6 = (pixel >> 5) & 0x3F, b5 = pixel & 0x1F;
    // The top bits refill the low ones, so full scale stays full: 0xFC00 widens to 255, 130, 0,
    // which packs to 0xFC00 again.
    uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
    return r | (g << 8) | (b << 16);
}
