#pragma once
// The body shared by the picture decoders' fuzz targets: a colour load through
// the given decoder and an alpha load through the display, then a blit, a
// roto-zoom and an alpha blit of whatever decoded, so that odd sizes reach the
// blitters too.
#include <cstddef>
#include <cstdint>

#include "kit/display.h"
#include "kit/image.h"

using PictureDecoder = int (*)(const uint8_t* data, size_t size, KitSurface* surface, uint8_t** alpha);

inline int FuzzPicture(const uint8_t* data, size_t size, PictureDecoder decode)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    KitSurface target;
    if (SurfaceCreate(&target, 64, 48) != 0)
        return 0;
    KitSurface picture;
    if (decode(data, size, &picture, nullptr) == 0) {
        SurfaceBlt(&target, -3, -2, &picture, nullptr, KIT_BLT_COLORKEY);
        SurfaceBltRotoZoom(&target, 32, 24, &picture, nullptr, 300, 13943, false);
    }
    KitAlphaSurface alpha;
    if (DisplayLoadAlphaSurface(nullptr, &alpha, data, uint32_t(size)) == 0)
        SurfaceBltAlpha(&target, 5, 5, &alpha, nullptr);
    SurfaceFree(&picture);
    AlphaSurfaceFree(&alpha);
    SurfaceFree(&target);
    return 0;
}
