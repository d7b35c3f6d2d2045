// Fuzz target of the BMP reader: colour and alpha loads, then a blit, an alpha
// blit and a roto-zoom of whatever decoded, so that odd sizes reach the blitters.
#include <cstddef>
#include <cstdint>

#include "kit/display.h"
#include "kit/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    KitSurface target;
    if (SurfaceCreate(&target, 64, 48) != 0)
        return 0;
    KitSurface picture;
    if (ImageDecodeBmp(data, size, &picture, nullptr) == 0) {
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
