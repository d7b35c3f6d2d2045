// SurfaceBlt and the clipping and pixel pipeline that every blitter shares.
#include <algorithm>
#include <cstdlib>

#include "kit/blit_ops.h"
#include "kit/blit_simd.h"
#include "kit/surface.h"

namespace kitblit {

static uint32_t OpacityStep(uint32_t opacity)
{
    return AlphaStep(opacity > 255 ? 255 : opacity);
}

PixelOp BlitOp(const KitSurface* src, uint32_t flags, uint32_t param)
{
    PixelOp op;
    op.flags = flags;
    op.key = KitColorTo565(src ? src->colorKey : 0xFF00FFu);
    op.color = KitColorTo565(param & 0xFFFFFFu);
    bool coloured = (flags & (KIT_BLT_PAINT | KIT_BLT_AVERAGE)) != 0;
    op.step = OpacityStep(coloured ? param >> 24 : param);
    return op;
}

PixelOp ShapeOp(uint32_t color, uint32_t flags, uint32_t param)
{
    PixelOp op;
    op.flags = flags & ~uint32_t(KIT_BLT_COLORKEY | KIT_BLT_PAINT);
    op.color = KitColorTo565(color);
    op.step = OpacityStep(param);
    op.shape = true;
    return op;
}

void ComposeRow(uint16_t* d, const uint16_t* s, int32_t n, const PixelOp& op)
{
    bool keyed = (op.flags & KIT_BLT_COLORKEY) != 0;
    for (int32_t i = 0; i < n; ++i) {
        uint16_t p = s[i];
        if (keyed && p == op.key)
            continue;
        d[i] = Compose(op, d[i], p);
    }
}

BlitArea ClipBlit(int32_t dstWidth, int32_t dstHeight, int64_t x, int64_t y, int32_t srcWidth,
                  int32_t srcHeight, const KitRect* srcRect)
{
    BlitArea area = {0, 0, 0, 0, 0, 0};
    int64_t sl = 0, st = 0, sr = srcWidth, sb = srcHeight;
    if (srcRect) {
        // A source rectangle outside the picture is cut to it; the part that
        // remains keeps its place relative to (x, y).
        int64_t l = srcRect->left, t = srcRect->top;
        sl = l < 0 ? 0 : l;
        st = t < 0 ? 0 : t;
        sr = srcRect->right < srcWidth ? srcRect->right : srcWidth;
        sb = srcRect->bottom < srcHeight ? srcRect->bottom : srcHeight;
        x += sl - l;
        y += st - t;
    }
    if (sr <= sl || sb <= st)
        return area;
    int64_t w = sr - sl, h = sb - st;
    if (x < 0) {
        sl -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        st -= y;
        h += y;
        y = 0;
    }
    if (x + w > dstWidth)
        w = dstWidth - x;
    if (y + h > dstHeight)
        h = dstHeight - y;
    if (w <= 0 || h <= 0)
        return area;
    area.srcX = int32_t(sl);
    area.srcY = int32_t(st);
    area.dstX = int32_t(x);
    area.dstY = int32_t(y);
    area.width = int32_t(w);
    area.height = int32_t(h);
    return area;
}

bool ClipRect(const KitRect* rect, int32_t width, int32_t height, KitRect* out)
{
    KitRect r = {0, 0, width, height};
    if (rect) {
        r.left = rect->left > 0 ? rect->left : 0;
        r.top = rect->top > 0 ? rect->top : 0;
        r.right = rect->right < width ? rect->right : width;
        r.bottom = rect->bottom < height ? rect->bottom : height;
    }
    *out = r;
    return r.right > r.left && r.bottom > r.top;
}

}  // namespace kitblit

using namespace kitblit;

int SurfaceSetColorKey(KitSurface* surface, uint32_t color)
{
    if (!surface)
        return 4;
    surface->colorKey = color & 0xFFFFFFu;
    surface->hasColorKey = true;
    return 0;
}

// Keyed copy of rows of n pixels. With SSE2, eight at a time; the pixels left
// after the whole groups are one more group whose lanes beyond n put back the
// target's own pixels, when room (pixels from the start of every row that lie
// inside both pictures, at least n) reaches past that group. Otherwise a row of
// 8 or more ends with the group of its last eight pixels, drawn again where it
// overlaps the group before (a keyed copy drawn twice gives the same pixels).
static void KeyRows(uint16_t* d, size_t dPitch, const uint16_t* s, size_t sPitch, int32_t n, int32_t rows,
                    uint16_t key, int32_t room)
{
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi16(int16_t(key));
    const int32_t full = n & ~7, rest = n - full;
    const bool masked = rest > 0 && full + 8 <= room;
    if (rest == 0 || masked || n >= 8) {
        const __m128i lanes = _mm_set_epi16(7, 6, 5, 4, 3, 2, 1, 0);
        const __m128i inside = _mm_cmpgt_epi16(_mm_set1_epi16(int16_t(rest)), lanes);
        for (int32_t row = 0; row < rows; ++row, d += dPitch, s += sPitch) {
            for (int32_t i = 0; i < full; i += 8) {
                __m128i src = Load8(s + i);
                Store8(d + i, Select8(_mm_cmpeq_epi16(src, k), Load8(d + i), src));
            }
            if (masked) {
                __m128i src = Load8(s + full);
                __m128i draw = _mm_andnot_si128(_mm_cmpeq_epi16(src, k), inside);
                Store8(d + full, Select8(draw, src, Load8(d + full)));
            } else if (rest > 0) {
                __m128i src = Load8(s + n - 8);
                Store8(d + n - 8, Select8(_mm_cmpeq_epi16(src, k), Load8(d + n - 8), src));
            }
        }
        return;
    }
#else
    (void)room;
#endif
    for (int32_t row = 0; row < rows; ++row, d += dPitch, s += sPitch)
        for (int32_t i = 0; i < n; ++i) {
            uint16_t p = s[i];
            d[i] = p == key ? d[i] : p;
        }
}

int SurfaceBlt(KitSurface* dst, int32_t x, int32_t y, const KitSurface* src, const KitRect* srcRect,
               uint32_t flags, uint32_t param)
{
    if (!dst || !src)
        return 4;
    if (!dst->pixels || !src->pixels)
        return 0;
    BlitArea a = ClipBlit(dst->width, dst->height, x, y, src->width, src->height, srcRect);
    if (a.width == 0)
        return 0;

    // Drawing a surface onto itself reads from a copy of the source area.
    const uint16_t* from = src->pixels + size_t(a.srcY) * size_t(src->pitch) + size_t(a.srcX);
    size_t fromPitch = size_t(src->pitch);
    uint16_t* copy = nullptr;
    if (src->pixels == dst->pixels) {
        copy = static_cast<uint16_t*>(malloc(size_t(a.width) * size_t(a.height) * sizeof(uint16_t)));
        if (!copy)
            return 2;
        for (int32_t row = 0; row < a.height; ++row)
            CopyRow(copy + size_t(row) * size_t(a.width), from + size_t(row) * fromPitch, a.width);
        from = copy;
        fromPitch = size_t(a.width);
    }

    uint16_t* to = dst->pixels + size_t(a.dstY) * size_t(dst->pitch) + size_t(a.dstX);
    size_t toPitch = size_t(dst->pitch);
    uint32_t drawing = flags & (KIT_BLT_PAINT | KIT_BLT_AVERAGE | KIT_BLT_OPACITY | KIT_BLT_ADDITIVE |
                                KIT_BLT_SUBTRACTIVE);
    if (drawing) {
        PixelOp op = BlitOp(src, flags, param);
        for (int32_t row = 0; row < a.height; ++row, to += toPitch, from += fromPitch)
            ComposeRow(to, from, a.width, op);
    } else if (flags & KIT_BLT_COLORKEY) {
        // The copy's rows are only as wide as the area.
        int32_t room = copy ? a.width : std::min(src->width - a.srcX, dst->width - a.dstX);
        KeyRows(to, toPitch, from, fromPitch, a.width, a.height, KitColorTo565(src->colorKey), room);
    } else {
        for (int32_t row = 0; row < a.height; ++row, to += toPitch, from += fromPitch)
            CopyRow(to, from, a.width);
    }
    free(copy);
    return 0;
}
