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

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__SSE2__)
// Whether all sixteen alpha bytes are at step 0 (alpha 0..3) or at step 32
// (alpha 252..255): saturating differences are zero exactly in the lanes of the
// range.
static inline bool AllClear16(__m128i a)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(a, _mm_set1_epi8(3)), _mm_setzero_si128())) == 0xFFFF;
}

static inline bool AllSolid16(__m128i a)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(_mm_set1_epi8(char(252)), a), _mm_setzero_si128())) ==
           0xFFFF;
}
#endif

static void AlphaRowSse2(uint16_t* d, const uint16_t* s, const uint8_t* alpha, int32_t n)
{
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i four = _mm_set1_epi16(4);
    auto load = [&](int32_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + at)); };
    while (i + 16 <= n) {
        // Long transparent stretches are passed 64 pixels at a time.
        if (i + 64 <= n &&
            AllClear16(_mm_max_epu8(_mm_max_epu8(load(i), load(i + 16)), _mm_max_epu8(load(i + 32), load(i + 48))))) {
            i += 64;
            continue;
        }
        __m128i a = load(i);
        if (AllSolid16(a)) {
            memcpy(d + i, s + i, 16 * sizeof(uint16_t));
        } else if (!AllClear16(a)) {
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

#if defined(__x86_64__)
#define K2_AVX2 __attribute__((target("avx2")))

// (s * A + d * (32 - A)) >> 5 per channel on sixteen pixels: Blend8 on 256-bit lanes.
K2_AVX2 static inline __m256i Blend16(__m256i s, __m256i d, __m256i A)
{
    const __m256i m5 = _mm256_set1_epi16(0x1F), m6 = _mm256_set1_epi16(0x3F);
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(32), A);
    __m256i r = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(s, 11), A),
                                 _mm256_mullo_epi16(_mm256_srli_epi16(d, 11), inv));
    __m256i g = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(s, 5), m6), A),
                                 _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(d, 5), m6), inv));
    __m256i b = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, m5), A),
                                 _mm256_mullo_epi16(_mm256_and_si256(d, m5), inv));
    r = _mm256_slli_epi16(_mm256_srli_epi16(r, 5), 11);
    g = _mm256_slli_epi16(_mm256_srli_epi16(g, 5), 5);
    b = _mm256_srli_epi16(b, 5);
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

K2_AVX2 static inline __m256i Load32(const void* p)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

K2_AVX2 static inline void Store32(void* p, __m256i v)
{
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

// Every byte of a in 0 .. top (255 - top .. 255 with solid): saturating
// differences are zero exactly in the bytes of the range.
K2_AVX2 static inline bool AllAtMost(__m256i a, __m256i top)
{
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(a, top), _mm256_setzero_si256())) == -1;
}

K2_AVX2 static inline bool AllAtLeast(__m256i a, __m256i bottom)
{
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(bottom, a), _mm256_setzero_si256())) == -1;
}

// The 33 steps of sixteen alpha bytes, in 16-bit lanes.
K2_AVX2 static inline __m256i Steps16(__m128i a)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_cvtepu8_epi16(a), _mm256_set1_epi16(4)), 3);
}

// The row in groups of 32 pixels with AVX2, tested and copied as the SSE2 row
// tests its groups and blended sixteen at a time; then a group of sixteen, and
// the last pixels one by one.
K2_AVX2 static void AlphaRowAvx2(uint16_t* d, const uint16_t* s, const uint8_t* alpha, int32_t n)
{
    const __m256i clear = _mm256_set1_epi8(3), solid = _mm256_set1_epi8(char(252));
    int32_t i = 0;
    while (i + 32 <= n) {
        // Long transparent stretches are passed 64 pixels at a time.
        if (i + 64 <= n && AllAtMost(_mm256_max_epu8(Load32(alpha + i), Load32(alpha + i + 32)), clear)) {
            i += 64;
            continue;
        }
        const __m256i a = Load32(alpha + i);
        if (AllAtLeast(a, solid)) {
            Store32(d + i, Load32(s + i));
            Store32(d + i + 16, Load32(s + i + 16));
        } else if (!AllAtMost(a, clear)) {
            Store32(d + i, Blend16(Load32(s + i), Load32(d + i), Steps16(_mm256_castsi256_si128(a))));
            Store32(d + i + 16,
                    Blend16(Load32(s + i + 16), Load32(d + i + 16), Steps16(_mm256_extracti128_si256(a, 1))));
        }
        i += 32;
    }
    if (i + 16 <= n) {
        // One group of sixteen left: tested as the SSE2 row tests it, blended at once.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + i));
        if (AllSolid16(a))
            Store32(d + i, Load32(s + i));
        else if (!AllClear16(a))
            Store32(d + i, Blend16(Load32(s + i), Load32(d + i), Steps16(a)));
        i += 16;
    }
    AlphaTail(d, s, alpha, i, n);
}
#undef K2_AVX2
#endif

// One row of n pixels, with the widest vectors the processor has.
static void AlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* alpha, int32_t n)
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        AlphaRowAvx2(d, s, alpha, n);
        return;
    }
#endif
    AlphaRowSse2(d, s, alpha, n);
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
    // Runs of one kind, short clear and opaque runs counted as mixed in a row
    // that blends (a row of only clear and opaque pixels, such as a cut-out
    // figure's, is copied run by run), then neighbouring runs of the same kind
    // merged.
    struct Run {
        int32_t x, length;
        Kind kind;
    };
    // One pass over the row's steps first (it vectorises): a wholly clear row,
    // most of a scene's foreground, has no span.
    uint8_t any = 0, blended = 0;
    for (int32_t x = 0; x < n; ++x) {
        const uint32_t step = AlphaStep(alpha[x]);
        any |= uint8_t(step != 0);
        blended |= uint8_t(step != 0 && step != 32);
    }
    if (!any)
        return;
    const bool blends = blended != 0;
    std::vector<Run> runs;
    for (int32_t x = 0; x < n;) {
        const Kind kind = PixelKind(alpha[x]);
        int32_t end = x + 1;
        while (end < n && PixelKind(alpha[end]) == kind)
            ++end;
        Kind counted = blends && kind != Kind::Mixed && end - x < kLongStretch ? Kind::Mixed : kind;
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
    int32_t firstRow = 0, endRow = height;
    while (firstRow < height && rows[size_t(firstRow)] == rows[size_t(firstRow) + 1])
        ++firstRow;
    while (endRow > firstRow && rows[size_t(endRow) - 1] == rows[size_t(endRow)])
        --endRow;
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
    spans->firstRow = firstRow;
    spans->endRow = endRow;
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
    // Only the rows that hold spans.
    const int32_t first = a.srcY > spans->firstRow ? 0 : spans->firstRow - a.srcY;
    const int32_t end = a.srcY + a.height < spans->endRow ? a.height : spans->endRow - a.srcY;
    for (int32_t row = first; row < end; ++row) {
        const int32_t sy = a.srcY + row;
        const uint16_t* from = color.pixels + size_t(sy) * size_t(color.pitch);
        const uint8_t* alpha = src->alpha + size_t(sy) * size_t(color.width);
        // Source column left lands on to[0].
        uint16_t* to = dst->pixels + size_t(a.dstY + row) * size_t(dst->pitch) + size_t(a.dstX);
        const KitAlphaSpan* span = spans->spans + spans->rows[sy];
        const KitAlphaSpan* last = spans->spans + spans->rows[sy + 1];
        for (; span != last; ++span) {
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
