// SurfaceBltAlpha: a picture with per-pixel alpha blended over an RGB565 target.
//
// The game's full-screen foreground layers are mostly transparent, so a row is
// walked sixteen alpha bytes at a time (SSE2): a group that is wholly transparent
// (every alpha below 4, step 0) costs one test, and four such groups in a row one
// test together; a wholly opaque group (every alpha 252 or more, step 32) is
// copied, and only mixed groups are blended. The alpha plane is read as it is, so
// a caller may change it between blits.
//
// The spans of kit/alpha_spans.h do that search once: the blit copies their
// opaque spans and sends their mixed spans through the same row blend.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/alpha_spans.h"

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

namespace {

// Stretches shorter than this inside blended pixels join the mixed span around
// them: a span costs more than blending a few pixels that need none.
constexpr int32_t kLongStretch = 16;

enum class Kind : uint8_t { Clear, Opaque, Mixed };

Kind PixelKind(uint8_t alpha)
{
    const uint32_t step = AlphaStep(alpha);
    return step == 0 ? Kind::Clear : step == 32 ? Kind::Opaque : Kind::Mixed;
}

// Appends the spans of one row of n alpha values.
void RowSpans(const uint8_t* alpha, int32_t n, std::vector<KitAlphaSpan>* out)
{
    // Runs of one kind, short clear and opaque runs counted as mixed, then
    // neighbouring runs of the same kind merged.
    struct Run {
        int32_t x, length;
        Kind kind;
    };
    std::vector<Run> runs;
    for (int32_t x = 0; x < n;) {
        const Kind kind = PixelKind(alpha[x]);
        int32_t end = x + 1;
        while (end < n && PixelKind(alpha[end]) == kind)
            ++end;
        Kind counted = kind != Kind::Mixed && end - x < kLongStretch ? Kind::Mixed : kind;
        if (!runs.empty() && runs.back().kind == counted)
            runs.back().length += end - x;
        else
            runs.push_back({x, end - x, counted});
        x = end;
    }
    for (const Run& run : runs) {
        if (run.kind == Kind::Clear)
            continue;
        KitAlphaSpan span;
        span.x = uint16_t(run.x);
        span.length = uint16_t(run.length);
        span.opaque = run.kind == Kind::Opaque;
        out->push_back(span);
    }
}

} // namespace

bool AlphaSpansMake(KitAlphaSpans* spans, const KitAlphaSurface* picture)
{
    if (!spans)
        return false;
    AlphaSpansFree(spans);
    if (!picture || !picture->alpha || !picture->color.pixels || picture->color.width <= 0 ||
        picture->color.height <= 0 || picture->color.width > 0xFFFF)
        return false;
    const int32_t width = picture->color.width, height = picture->color.height;
    std::vector<KitAlphaSpan> all;
    std::vector<uint32_t> rows(size_t(height) + 1, 0);
    for (int32_t y = 0; y < height; ++y) {
        rows[size_t(y)] = uint32_t(all.size());
        RowSpans(picture->alpha + size_t(y) * size_t(width), width, &all);
    }
    rows[size_t(height)] = uint32_t(all.size());
    spans->rows = static_cast<uint32_t*>(malloc(rows.size() * sizeof(uint32_t)));
    spans->spans = static_cast<KitAlphaSpan*>(malloc((all.empty() ? 1 : all.size()) * sizeof(KitAlphaSpan)));
    if (!spans->rows || !spans->spans) {
        AlphaSpansFree(spans);
        return false;
    }
    memcpy(spans->rows, rows.data(), rows.size() * sizeof(uint32_t));
    if (!all.empty())
        memcpy(spans->spans, all.data(), all.size() * sizeof(KitAlphaSpan));
    spans->width = width;
    spans->height = height;
    return true;
}

void AlphaSpansFree(KitAlphaSpans* spans)
{
    if (!spans)
        return;
    free(spans->rows);
    free(spans->spans);
    *spans = KitAlphaSpans();
}

int SurfaceBltAlphaSpans(KitSurface* dst, int32_t x, int32_t y, const KitAlphaSurface* src,
                         const KitAlphaSpans* spans, const KitRect* srcRect)
{
    if (!dst || !src || dst == &src->color)
        return 4;
    const KitSurface& color = src->color;
    if (!spans || !spans->rows || spans->width != color.width || spans->height != color.height)
        return SurfaceBltAlpha(dst, x, y, src, srcRect);
    if (!dst->pixels || !color.pixels || !src->alpha)
        return 0;
    BlitArea a = ClipBlit(dst->width, dst->height, x, y, color.width, color.height, srcRect);
    if (a.width == 0)
        return 0;
    const int32_t left = a.srcX, right = a.srcX + a.width;
    for (int32_t row = 0; row < a.height; ++row) {
        const int32_t sy = a.srcY + row;
        const uint16_t* from = color.pixels + size_t(sy) * size_t(color.pitch);
        const uint8_t* alpha = src->alpha + size_t(sy) * size_t(color.width);
        // Source column left lands on to[0].
        uint16_t* to = dst->pixels + size_t(a.dstY + row) * size_t(dst->pitch) + size_t(a.dstX);
        const KitAlphaSpan* span = spans->spans + spans->rows[sy];
        const KitAlphaSpan* end = spans->spans + spans->rows[sy + 1];
        for (; span != end; ++span) {
            int32_t x0 = span->x, x1 = span->x + span->length;
            if (x1 <= left)
                continue;
            if (x0 >= right)
                break;
            x0 = x0 < left ? left : x0;
            x1 = x1 > right ? right : x1;
            if (span->opaque)
                CopyRow(to + (x0 - left), from + x0, x1 - x0);
            else
                AlphaRow(to + (x0 - left), from + x0, alpha + x0, x1 - x0);
        }
    }
    return 0;
}
