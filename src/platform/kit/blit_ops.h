#pragma once
// Pixel arithmetic and clipping shared by the blitters and the shapes. Internal to
// the kit: the flags and their order are described in kit/surface.h.
#include <cstdint>

#include "kit/surface.h"

namespace kitblit {

// RGB565 spread over 32 bits with room above each channel: blue in bits 0..4, red
// in 11..15, green in 21..26. Products of a channel by 0..32 stay in their field.
inline uint32_t Spread(uint16_t p)
{
    return (p | (uint32_t(p) << 16)) & 0x07E0F81Fu;
}

inline uint16_t Pack(uint32_t spread)
{
    return uint16_t(spread | (spread >> 16));
}

// (s * A + d * (32 - A)) >> 5 per channel, A in 0..32.
inline uint16_t Blend(uint16_t s, uint16_t d, uint32_t A)
{
    return Pack(((Spread(s) * A + Spread(d) * (32 - A)) >> 5) & 0x07E0F81Fu);
}

// The 33 steps of alpha and opacity: 0..255 -> 0..32.
inline uint32_t AlphaStep(uint32_t a)
{
    return (a + 4) >> 3;
}

// Per channel (a + b) >> 1.
inline uint16_t Average(uint16_t a, uint16_t b)
{
    return uint16_t(((a & 0xF7DEu) >> 1) + ((b & 0xF7DEu) >> 1) + (a & b & 0x0821u));
}

inline uint16_t AddSaturate(uint16_t d, uint16_t s)
{
    uint32_t r = ((d >> 11) & 31u) + ((s >> 11) & 31u);
    uint32_t g = ((d >> 5) & 63u) + ((s >> 5) & 63u);
    uint32_t b = (d & 31u) + (s & 31u);
    return uint16_t(((r > 31 ? 31 : r) << 11) | ((g > 63 ? 63 : g) << 5) | (b > 31 ? 31 : b));
}

inline uint16_t SubSaturate(uint16_t d, uint16_t s)
{
    int32_t r = int32_t((d >> 11) & 31u) - int32_t((s >> 11) & 31u);
    int32_t g = int32_t((d >> 5) & 63u) - int32_t((s >> 5) & 63u);
    int32_t b = int32_t(d & 31u) - int32_t(s & 31u);
    return uint16_t(((r < 0 ? 0 : r) << 11) | ((g < 0 ? 0 : g) << 5) | (b < 0 ? 0 : b));
}

// Everything a drawn pixel needs from the flags and the parameter.
struct PixelOp {
    uint32_t flags = 0;
    uint16_t key = 0;       // source key colour, RGB565
    uint16_t color = 0;     // PAINT and AVERAGE colour, RGB565
    uint32_t step = 32;     // opacity in 0..32
    bool shape = false;     // the shapes average with the destination
};

// Blits: colour from the parameter's low 24 bits, opacity from the parameter or,
// combined with PAINT or AVERAGE, its top byte.
PixelOp BlitOp(const KitSurface* src, uint32_t flags, uint32_t param);
// Shapes: the colour is the shape's, the parameter the opacity.
PixelOp ShapeOp(uint32_t color, uint32_t flags, uint32_t param);

// Steps 2..5 of the flags for one pixel s drawn over d (the key test is the caller's).
inline uint16_t Compose(const PixelOp& op, uint16_t d, uint16_t s)
{
    uint32_t f = op.flags;
    if (f & KIT_BLT_PAINT)
        s = op.color;
    if (f & KIT_BLT_AVERAGE)
        s = Average(op.shape ? d : s, op.color);
    uint16_t r = s;
    if (f & KIT_BLT_ADDITIVE)
        r = AddSaturate(d, s);
    else if (f & KIT_BLT_SUBTRACTIVE)
        r = SubSaturate(d, s);
    if (f & KIT_BLT_OPACITY)
        r = Blend(r, d, op.step);
    return r;
}

// One row of n pixels through the whole pipeline, key test included.
void ComposeRow(uint16_t* d, const uint16_t* s, int32_t n, const PixelOp& op);

// The part of a source picture that lands on a target. Coordinates are clipped
// in 64 bits, so no input overflows.
struct BlitArea {
    int32_t srcX, srcY;   // first source pixel drawn
    int32_t dstX, dstY;   // where it lands
    int32_t width, height; // 0 when nothing is visible
};
BlitArea ClipBlit(int32_t dstWidth, int32_t dstHeight, int64_t x, int64_t y, int32_t srcWidth,
                  int32_t srcHeight, const KitRect* srcRect);

// Clips rect (null: everything) to a width x height picture; false when empty.
bool ClipRect(const KitRect* rect, int32_t width, int32_t height, KitRect* out);

}  // namespace kitblit
