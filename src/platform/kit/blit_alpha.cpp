// SurfaceBltAlpha: a picture with per-pixel alpha blended over an RGB565 target.
//
// The game's full-screen foreground layers are mostly transparent, so a row is
// walked sixteen alpha bytes at a time (SSE2): a group that is wholly transparent
// (every alpha below 4, step 0) costs one test, and four such groups in a row one
// test together; a wholly opaque group (every alpha 252 or more, step 32) is
// copied, and only mixed groups are blended. The alpha plane is read as it is, so
// a caller may change it between blits.
#include <cstring>

#include "kit/blit_ops.h"
#include "kit/blit_simd.h"
#include "kit/surface.h"

using namespace kitblit;

// Pixels i .. n - 1 of a row, one at a time, in the 33 steps of kit/surface.h.
static void AlphaTail(uint16_t* d, const uint16_t* s, const uint8_t* alpha, int32_t i, int32_t n)
{
    for (; i < n; ++i) {
        uint32_t A = AlphaStep(alpha[i]);
        if (A == 0)
            continue;
        d[i] = A == 32 ? s[i] : Blend(s[i], d[i], A);
    }
}

static void AlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* alpha, int32_t n)
{
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i clear = _mm_set1_epi8(3);            // alpha 0..3: step 0
    const __m128i solid = _mm_set1_epi8(char(252));    // alpha 252..255: step 32
    const __m128i four = _mm_set1_epi16(4);
    // Saturating differences are zero exactly in the lanes of the range.
    auto allClear = [&](__m128i a) {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(a, clear), zero)) == 0xFFFF;
    };
    auto allSolid = [&](__m128i a) {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(solid, a), zero)) == 0xFFFF;
    };
    auto load = [&](int32_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + at)); };
    while (i + 16 <= n) {
        // Long transparent stretches are passed 64 pixels at a time.
        if (i + 64 <= n &&
            allClear(_mm_max_epu8(_mm_max_epu8(load(i), load(i + 16)), _mm_max_epu8(load(i + 32), load(i + 48))))) {
            i += 64;
            continue;
        }
        __m128i a = load(i);
        if (allSolid(a)) {
            memcpy(d + i, s + i, 16 * sizeof(uint16_t));
        } else if (!allClear(a)) {
            __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi8(a, zero), four), 3);
            __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_unpackhi_epi8(a, zero), four), 3);
            Store8(d + i, Blend8(Load8(s + i), Load8(d + i), lo));
            Store8(d + i + 8, Blend8(Load8(s + i + 8), Load8(d + i + 8), hi));
        }
        i += 16;
    }
#endif
    AlphaTail(d, s, alpha, i, n);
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
