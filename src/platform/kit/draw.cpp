// The shapes: SurfaceFillRect, SurfaceDrawLine and SurfaceDrawEllipse. Each takes
// its colour (0x00BBGGRR) and the flags AVERAGE, OPACITY, ADDITIVE, SUBTRACTIVE.
#include <cmath>

#include "kit/blit_ops.h"
#include "kit/blit_simd.h"
#include "kit/surface.h"

using namespace kitblit;

static constexpr uint32_t kDrawingFlags =
    KIT_BLT_AVERAGE | KIT_BLT_OPACITY | KIT_BLT_ADDITIVE | KIT_BLT_SUBTRACTIVE;

// n pixels of the colour at a constant opacity step, as the darkened boxes behind
// text are drawn: eight at a time with SSE2.
static void OpacitySpan(uint16_t* d, int64_t n, uint16_t color, uint32_t step)
{
    int64_t i = 0;
    if (step == 16) {
        // An exact half (opacity 124..131, the subtitle box's 127): per channel
        // (16 c + 16 d) >> 5 is (c + d) >> 1, Average's sum of halves.
#if defined(__SSE2__)
        const __m128i high = _mm_set1_epi16(int16_t(0xF7DE));
        const __m128i half = _mm_set1_epi16(int16_t((color & 0xF7DEu) >> 1));
        const __m128i low = _mm_set1_epi16(int16_t(color & 0x0821u));
        for (; i + 8 <= n; i += 8) {
            const __m128i p = Load8(d + i);
            Store8(d + i, _mm_add_epi16(_mm_add_epi16(half, _mm_srli_epi16(_mm_and_si128(p, high), 1)),
                                        _mm_and_si128(p, low)));
        }
#endif
        for (; i < n; ++i)
            d[i] = Average(color, d[i]);
        return;
    }
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi16(int16_t(color)), A = _mm_set1_epi16(int16_t(step));
    for (; i + 8 <= n; i += 8)
        Store8(d + i, Blend8(c, Load8(d + i), A));
#endif
    for (; i < n; ++i)
        d[i] = Blend(color, d[i], step);
}

// Pixels x0 .. x1 - 1 of one row, already clipped.
static void Span(uint16_t* row, int64_t x0, int64_t x1, const PixelOp& op)
{
    if (op.flags == KIT_BLT_OPACITY) {
        OpacitySpan(row + x0, x1 - x0, op.color, op.step);
    } else if (op.flags & kDrawingFlags) {
        for (int64_t x = x0; x < x1; ++x)
            row[x] = Compose(op, row[x], op.color);
    } else {
        for (int64_t x = x0; x < x1; ++x)
            row[x] = op.color;
    }
}

int SurfaceFillRect(KitSurface* dst, const KitRect* rect, uint32_t color, uint32_t flags, uint32_t param)
{
    if (!dst)
        return 4;
    KitRect r;
    if (!dst->pixels || !ClipRect(rect, dst->width, dst->height, &r))
        return 0;
    PixelOp op = ShapeOp(color, flags, param);
    for (int32_t y = r.top; y < r.bottom; ++y)
        Span(dst->pixels + int64_t(y) * dst->pitch, r.left, r.right, op);
    return 0;
}

// Line arithmetic needs t * minor, up to 2^65 for ends far outside the target.
__extension__ typedef __int128 Wide;

// floor(a / b) for b > 0.
static int64_t FloorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    return int64_t((a % b != 0 && a < 0) ? q - 1 : q);
}

// Pixel t (0 .. major) of a line along its major axis sits at minor offset
// round-half-up(t * minor / major). The ends are ordered first, so both
// directions give the same pixels; only the part over the target is walked.
int SurfaceDrawLine(KitSurface* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color,
                    uint32_t flags, uint32_t param)
{
    if (!dst)
        return 4;
    if (!dst->pixels)
        return 0;
    PixelOp op = ShapeOp(color, flags, param);
    int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Major axis a, minor axis b; start at the smaller major coordinate.
    int64_t a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1;
    int64_t b0 = xMajor ? y0 : x0, b1 = xMajor ? y1 : x1;
    if (a1 < a0 || (a1 == a0 && b1 < b0)) {
        int64_t t = a0; a0 = a1; a1 = t;
        t = b0; b0 = b1; b1 = t;
    }
    int64_t major = a1 - a0, minor = b1 - b0;
    int64_t limitA = xMajor ? dst->width : dst->height;
    int64_t limitB = xMajor ? dst->height : dst->width;
    int64_t from = a0 < 0 ? 0 : a0, to = a1 >= limitA ? limitA - 1 : a1;
    for (int64_t a = from; a <= to; ++a) {
        int64_t t = a - a0;
        int64_t b = major == 0 ? b0 : b0 + FloorDiv(2 * Wide(t) * minor + major, 2 * Wide(major));
        if (b < 0 || b >= limitB)
            continue;
        int64_t x = xMajor ? a : b, y = xMajor ? b : a;
        uint16_t* p = dst->pixels + y * dst->pitch + x;
        *p = (op.flags & kDrawingFlags) ? Compose(op, *p, op.color) : op.color;
    }
    return 0;
}

// Radii are limited so that rx^2 ry^2 and the row tests fit in 64 bits.
static constexpr int32_t kMaxRadius = 32767;

int SurfaceDrawEllipse(KitSurface* dst, int32_t x, int32_t y, int32_t rx, int32_t ry, uint32_t color,
                       uint32_t flags, uint32_t param)
{
    if (!dst || rx > kMaxRadius || ry > kMaxRadius)
        return 4;
    if (!dst->pixels || rx < 0 || ry < 0)
        return 0;
    PixelOp op = ShapeOp(color, flags, param);
    int64_t cx = int64_t(x) + rx, cy = int64_t(y) + ry;
    int64_t rx2 = int64_t(rx) * rx, ry2 = int64_t(ry) * ry, limit = rx2 * ry2;
    for (int64_t dy = -ry; dy <= ry; ++dy) {
        int64_t row = cy + dy;
        if (row < 0 || row >= dst->height)
            continue;
        // The widest dx with dx^2 ry^2 + dy^2 rx^2 <= rx^2 ry^2, at most rx.
        int64_t rest = limit - dy * dy * rx2;
        int64_t half = rx;
        if (ry2 > 0) {
            half = int64_t(std::sqrt(double(rest) / double(ry2)));
            if (half > rx)
                half = rx;
            while (half < rx && (half + 1) * (half + 1) * ry2 <= rest)
                ++half;
            while (half > 0 && half * half * ry2 > rest)
                --half;
        }
        int64_t left = cx - half, right = cx + half + 1;
        if (left < 0)
            left = 0;
        if (right > dst->width)
            right = dst->width;
        if (left < right)
            Span(dst->pixels + row * dst->pitch, left, right, op);
    }
    return 0;
}
