// SurfaceBltAlpha: a picture with per-pixel alpha blended over an RGB565 target.
#include <cstring>

#include "kit/blit_ops.h"
#include "kit/surface.h"

using namespace kitblit;

// One row: transparent pixels are skipped, opaque ones copied, the rest blended in
// the 33 steps of kit/surface.h. Two multiplies per pixel on the spread form.
static void AlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* alpha, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        uint32_t A = AlphaStep(alpha[i]);
        if (A == 0)
            continue;
        if (A == 32) {
            d[i] = s[i];
            continue;
        }
        d[i] = Blend(s[i], d[i], A);
    }
}

int SurfaceBltAlpha(KitSurface* dst, int32_t x, int32_t y, const KitAlphaSurface* src,
                    const KitRect* srcRect)
{
    if (!dst || !src || dst == &src->color)
        return 4;
    const KitSurface& color = src->color;
    if (!dst->pixels || !color.pixels || !src->alpha)
        return 0;
    BlitArea a = ClipBlit(dst->width, dst->height, x, y, color.width, color.height, srcRect);
    if (a.width == 0)
        return 0;
    const uint16_t* from = color.pixels + size_t(a.srcY) * size_t(color.pitch) + size_t(a.srcX);
    const uint8_t* alpha = src->alpha + size_t(a.srcY) * size_t(color.width) + size_t(a.srcX);
    uint16_t* to = dst->pixels + size_t(a.dstY) * size_t(dst->pitch) + size_t(a.dstX);
    for (int32_t row = 0; row < a.height; ++row) {
        AlphaRow(to, from, alpha, a.width);
        to += dst->pitch;
        from += color.pitch;
        alpha += color.width;
    }
    return 0;
}
