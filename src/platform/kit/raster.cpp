// The mesh rasteriser: projection, clipping against the near plane and the guard
// band, and triangle filling with the top-left rule, flat or with nearest texels.
//
// Pixel (i, j) has its centre at (1024 i + 512, 1024 j + 512) in 1/1024 pixel. A
// pixel is drawn when its centre lies inside all three edges of a clockwise
// triangle, or on an edge that is a top edge (horizontal, the triangle below it) or
// a left edge (running upwards): of two faces sharing an edge exactly one owns it.
//
// No row divides: a small triangle tests the centres of its box four at a time
// (SSE2) into a mask, a narrow one tests them one by one, a wide one steps each
// edge's bound from row to row as quotient and remainder. A span's first
// texel comes from the triangle's texture plane in double precision and the
// others step from it in 1/65536 texel, so that every pixel and texel is the one
// the exact rule and that plane give, whichever way the row was found.
#include "kit/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// floor(a / 1024) and ceil(a / 1024) for any a (the shift is arithmetic).
static int64_t FloorDiv1024(int64_t a)
{
    return a >> 10;
}

static int64_t CeilDiv1024(int64_t a)
{
    return -((-a) >> 10);
}

static int64_t FloorDiv(int64_t a, int64_t b)   // b > 0
{
    int64_t q = a / b;
    if (a % b != 0 && a < 0)
        q--;
    return q;
}

// A double in 1/65536 as an integer, rounded down and held within +-2^62 so that
// the conversion is defined.
static int64_t ToFixed16(double value)
{
    const double scaled = value * 65536.0;
    // Below 2^51 the sum with 1.5 * 2^52 rounds the value to an integer n held in
    // the low bits of the sum, and n - 1 is the floor where n lies above the value.
    const double magic = 6755399441055744.0;   // 2^52 + 2^51
    if (std::fabs(scaled) < 2251799813685248.0) {   // 2^51; NaN goes below
        const double biased = scaled + magic;
        int64_t bits;
        std::memcpy(&bits, &biased, sizeof bits);
        const int64_t nearest = bits - int64_t(0x4338000000000000);
        return nearest - (biased - magic > scaled ? 1 : 0);
    }
    const double limit = 4611686018427387904.0;   // 2^62
    if (!(scaled > -limit))
        return -(int64_t(1) << 62);
    if (!(scaled < limit))
        return int64_t(1) << 62;
    // The truncated value is exact in a double, so one comparison makes it the floor.
    const int64_t truncated = int64_t(scaled);
    return truncated - (double(truncated) > scaled ? 1 : 0);
}

namespace {

// An edge from corner a to corner b. A pixel centre (px, cy) is inside it when
// dx (cy - ay) - dy (px - ax) >= bias; bias is 0 on a top or left edge (its
// centres are inside), 1 otherwise.
struct Edge {
    int64_t dx, dy, ox, oy;
    int64_t bias;
};

// floor(s / d) of a numerator that grows by a fixed step from one row to the
// next, kept as quotient and remainder (s = q d + r, 0 <= r < d): two divisions
// when it is set up, none per row.
struct FloorStepper {
    int64_t q, r, d, dq, dr;
    void Start(int64_t s, int64_t step, int64_t divisor)
    {
        d = divisor;
        q = FloorDiv(s, d);
        r = s - q * d;
        dq = FloorDiv(step, d);
        dr = step - dq * d;
    }
    void Next()
    {
        q += dq;
        r += dr;
        if (r >= d) {
            r -= d;
            q++;
        }
    }
};

// Texture position across the triangle: u(x, y) = u0 + gux (x - x0) + guy (y - y0)
// with x, y in 1/1024 pixel and u in texels; likewise v. du, dv: the step of one
// pixel along a row in 1/65536 texel.
struct TexturePlane {
    double u0, v0;
    int64_t x0, y0;
    double gux, guy, gvx, gvy;
    int64_t du, dv;

    // The plane of the corners' texture positions; area: twice the triangle's
    // area in (1/1024 pixel)^2, above 0. Inline where a small triangle sets it
    // up; a span painter calls it out of line (SetUpOutOfLine), which keeps the
    // code of its rows small.
    [[gnu::always_inline]] void SetUp(const RasterScreenCorner* c, int64_t area)
    {
        const double x1 = double(c[1].x - c[0].x), y1 = double(c[1].y - c[0].y);
        const double x2 = double(c[2].x - c[0].x), y2 = double(c[2].y - c[0].y);
        const double u1 = c[1].u - c[0].u, u2 = c[2].u - c[0].u;
        const double v1 = c[1].v - c[0].v, v2 = c[2].v - c[0].v;
        const double a = double(area);
        u0 = c[0].u;
        v0 = c[0].v;
        x0 = c[0].x;
        y0 = c[0].y;
        gux = (u1 * y2 - u2 * y1) / a;
        guy = (u2 * x1 - u1 * x2) / a;
        gvx = (v1 * y2 - v2 * y1) / a;
        gvy = (v2 * x1 - v1 * x2) / a;
        du = ToFixed16(gux * 1024.0);
        dv = ToFixed16(gvx * 1024.0);
    }
    [[gnu::noinline]] void SetUpOutOfLine(const RasterScreenCorner* c, int64_t area) { SetUp(c, area); }

    // The texture position of the centre of pixel (i, j) in 1/65536 texel: where
    // a span starting at that pixel starts.
    void At(int64_t i, int64_t j, int64_t* u, int64_t* v) const
    {
        const double px = double(1024 * i + 512 - x0), py = double(1024 * j + 512 - y0);
#if defined(__SSE2__)
        // u and v side by side: the same products and sums, and ToFixed16's
        // rounding, in two lanes; the rare value at 2^51 or more goes through it.
        const __m128d along = _mm_mul_pd(_mm_setr_pd(gux, gvx), _mm_set1_pd(px));
        const __m128d down = _mm_mul_pd(_mm_setr_pd(guy, gvy), _mm_set1_pd(py));
        const __m128d sum = _mm_add_pd(_mm_add_pd(_mm_setr_pd(u0, v0), along), down);
        const __m128d scaled = _mm_mul_pd(sum, _mm_set1_pd(65536.0));
        const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), scaled);
        if (_mm_movemask_pd(_mm_cmplt_pd(magnitude, _mm_set1_pd(2251799813685248.0))) == 3) {
            const __m128d magic = _mm_set1_pd(6755399441055744.0);
            const __m128d biased = _mm_add_pd(scaled, magic);
            const __m128i nearest = _mm_sub_epi64(_mm_castpd_si128(biased), _mm_set1_epi64x(0x4338000000000000));
            const __m128i above = _mm_castpd_si128(_mm_cmpgt_pd(_mm_sub_pd(biased, magic), scaled));
            const __m128i result = _mm_add_epi64(nearest, above);
            *u = _mm_cvtsi128_si64(result);
            *v = _mm_cvtsi128_si64(_mm_unpackhi_epi64(result, result));
            return;
        }
#endif
        *u = ToFixed16(u0 + gux * px + guy * py);
        *v = ToFixed16(v0 + gvx * px + gvy * py);
    }
};

// The texel at (u, v) in 1/65536 texel, clamped to the texture's edge texels.
// Positions are stepped in unsigned arithmetic: far outside the texture they may
// wrap, and they are clamped all the same.
static uint16_t TexelAt(const RasterPaint& paint, uint64_t u, uint64_t v)
{
    const int64_t tu = std::clamp<int64_t>(int64_t(u) >> 16, 0, paint.width - 1);
    const int64_t tv = std::clamp<int64_t>(int64_t(v) >> 16, 0, paint.height - 1);
    return paint.texels[tv * paint.pitch + tu];
}

// Paints the spans of one triangle: flat, or textured from a plane that is set up
// on the first span (most of a mesh's small faces have none).
class SpanPainter {
public:
    SpanPainter(KitSurface* target, const RasterScreenCorner* c, int64_t area, const RasterPaint& paint)
        : target_(target), c_(c), area_(area), paint_(paint)
    {
    }

    // Pixels lo .. hi - 1 of row j (0 <= lo < hi <= the target's width).
    void Span(int64_t j, int64_t lo, int64_t hi)
    {
        uint16_t* row = target_->pixels + j * target_->pitch;
        if (paint_.coverage)
            std::fill(paint_.coverage + j * target_->width + lo, paint_.coverage + j * target_->width + hi,
                      uint8_t(255));
        if (!paint_.texels) {
            std::fill(row + lo, row + hi, paint_.color);
            return;
        }
        if (!planeReady_) {
            plane_.SetUpOutOfLine(c_, area_);
            planeReady_ = true;
        }
        // The span's first pixel takes its texture position from the plane; the
        // others step from it.
        int64_t u, v;
        plane_.At(lo, j, &u, &v);
        const uint64_t du = uint64_t(plane_.du), dv = uint64_t(plane_.dv);
        uint64_t su = uint64_t(u), sv = uint64_t(v);
        for (int64_t i = lo; i < hi; i++) {
            row[i] = TexelAt(paint_, su, sv);
            su += du;
            sv += dv;
        }
    }

private:
    KitSurface* target_;
    const RasterScreenCorner* c_;
    int64_t area_;
    const RasterPaint& paint_;
    TexturePlane plane_ = {};
    bool planeReady_ = false;
};

// Triangles at most this many pixel columns wide are filled by testing every
// pixel centre of their box against the edges; wider ones step each edge's
// bound from row to row.
constexpr int64_t kNarrowColumns = 8;

}  // namespace

#if defined(__SSE2__)
// Small triangles: a box of pixel centres of at most 8 x 32 and corners less
// than kSmallWidth apart across and kSmallHeight down. The three edge values at
// four centres of a row at once, in 32 bits, stepped down the rows. With |dx|
// and |dy| within those bounds and every centre tested within 32 rows and 8
// columns of the corners' box, |value| < 1.6e9 < 2^31.
constexpr int64_t kSmallWidth = 12288, kSmallHeight = 34816;

// The centres of a box of kColumns (4 or 8) x rows (at most kRows, 16 or 32)
// inside all three edges, a bit each: row r's centres in word r / (64 /
// kColumns) from bit kColumns (r % (64 / kColumns)), column i at bit i of those.
template <int kColumns, int kRows>
static void SmallInside(const Edge edges[3], int64_t firstRow, int64_t firstCol, int rows, uint64_t* inside)
{
    constexpr int kVectors = kColumns / 4, kRowsPerWord = 64 / kColumns;
    const int64_t px = 1024 * firstCol + 512, cy = 1024 * firstRow + 512;
    __m128i value[3][kVectors], down[3];
    for (int i = 0; i < 3; i++) {
        const Edge& e = edges[i];
        const int32_t first = int32_t(e.dx * (cy - e.oy) - e.dy * (px - e.ox) - e.bias);
        const int32_t along = int32_t(-1024 * e.dy);
        value[i][0] = _mm_setr_epi32(first, first + along, first + 2 * along, first + 3 * along);
        for (int k = 1; k < kVectors; k++)
            value[i][k] = _mm_add_epi32(value[i][k - 1], _mm_set1_epi32(4 * along));
        down[i] = _mm_set1_epi32(int32_t(1024 * e.dx));
    }
    uint64_t outside[kColumns * kRows / 64] = {};
    for (int r = 0; r < rows; r++) {
        uint64_t bits = 0;
        for (int k = 0; k < kVectors; k++) {
            const __m128i any = _mm_or_si128(_mm_or_si128(value[0][k], value[1][k]), value[2][k]);
            bits |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(any))) << (4 * k);
            for (int i = 0; i < 3; i++)
                value[i][k] = _mm_add_epi32(value[i][k], down[i]);
        }
        outside[r / kRowsPerWord] |= bits << (kColumns * (r % kRowsPerWord));
    }
    for (int w = 0; w < kColumns * kRows / 64; w++)
        inside[w] = ~outside[w];
}

// Fills a small triangle centre by centre from the mask of SmallInside: each
// row's run starts its texture position from the plane at its first pixel and
// steps it along, as a span does.
template <int kColumns, int kRows>
static void FillSmall(KitSurface* target, const RasterScreenCorner* c, int64_t area, const RasterPaint& paint,
                      const Edge edges[3], int64_t firstRow, int64_t lastRow, int64_t firstCol, int64_t lastCol)
{
    constexpr int kRowsPerWord = 64 / kColumns, kWords = kColumns * kRows / 64;
    constexpr uint64_t kEveryRow = ~uint64_t(0) / ((uint64_t(1) << kColumns) - 1);   // bit 0 of each row
    const int rows = int(lastRow - firstRow) + 1, columns = int(lastCol - firstCol) + 1;
    uint64_t inside[kWords];
    SmallInside<kColumns, kRows>(edges, firstRow, firstCol, rows, inside);
    const uint64_t box = ((uint64_t(1) << columns) - 1) * kEveryRow;
    uint64_t any = 0;
    for (int w = 0; w < kWords; w++) {
        const int rowsInWord = std::clamp(rows - w * kRowsPerWord, 0, kRowsPerWord);
        inside[w] &= rowsInWord == 0 ? 0 : box & (~uint64_t(0) >> (64 - kColumns * rowsInWord));
        any |= inside[w];
    }
    if (!any)
        return;
    const int64_t pitch = target->pitch;
    uint16_t* first = target->pixels + firstRow * pitch + firstCol;
    if (paint.coverage) {
        uint8_t* mark = paint.coverage + firstRow * target->width + firstCol;
        for (int w = 0; w < kWords; w++)
            for (uint64_t bits = inside[w]; bits; bits &= bits - 1) {
                const int b = __builtin_ctzll(bits);
                mark[(w * kRowsPerWord + b / kColumns) * target->width + b % kColumns] = 255;
            }
    }
    if (!paint.texels) {
        for (int w = 0; w < kWords; w++)
            for (uint64_t bits = inside[w]; bits; bits &= bits - 1) {
                const int b = __builtin_ctzll(bits);
                first[(w * kRowsPerWord + b / kColumns) * pitch + b % kColumns] = paint.color;
            }
        return;
    }
    TexturePlane plane;
    plane.SetUp(c, area);
    // Per row, the position the row's run starts from less its first pixel's steps.
    uint64_t rowU[kRows], rowV[kRows];
    for (int r = 0; r < rows; r++) {
        const uint64_t bits = inside[r / kRowsPerWord] >> (kColumns * (r % kRowsPerWord));
        const int lo = __builtin_ctzll(bits | (uint64_t(1) << kColumns));
        int64_t u, v;
        plane.At(firstCol + lo, firstRow + r, &u, &v);
        rowU[r] = uint64_t(u) - uint64_t(lo) * uint64_t(plane.du);
        rowV[r] = uint64_t(v) - uint64_t(lo) * uint64_t(plane.dv);
    }
    for (int w = 0; w < kWords; w++)
        for (uint64_t bits = inside[w]; bits; bits &= bits - 1) {
            const int b = __builtin_ctzll(bits);
            const int r = w * kRowsPerWord + b / kColumns, i = b % kColumns;
            first[r * pitch + i] = TexelAt(paint, rowU[r] + uint64_t(i) * uint64_t(plane.du),
                                           rowV[r] + uint64_t(i) * uint64_t(plane.dv));
        }
}
#endif

// Narrow triangles: per row, the edge values at the box's first centre, stepped
// along the row into a mask of the centres inside; they form one run.
static void FillNarrow(SpanPainter& painter, const Edge edges[3], int64_t firstRow, int64_t lastRow, int64_t firstCol,
                       int64_t lastCol)
{
    const int64_t px = 1024 * firstCol + 512;
    const int64_t cy = 1024 * firstRow + 512;
    int64_t value[3], along[3], down[3];
    for (int i = 0; i < 3; i++) {
        const Edge& e = edges[i];
        value[i] = e.dx * (cy - e.oy) - e.dy * (px - e.ox) - e.bias;
        along[i] = -1024 * e.dy;
        down[i] = 1024 * e.dx;
    }
    const int columns = int(lastCol - firstCol) + 1;
    for (int64_t j = firstRow; j <= lastRow; j++) {
        int64_t e0 = value[0], e1 = value[1], e2 = value[2];
        uint32_t inside = 0;
        for (int i = 0; i < columns; i++) {
            inside |= uint32_t((e0 | e1 | e2) >= 0) << i;
            e0 += along[0];
            e1 += along[1];
            e2 += along[2];
        }
        if (inside)
            painter.Span(j, firstCol + __builtin_ctz(inside), firstCol + 32 - __builtin_clz(inside));
        for (int k = 0; k < 3; k++)
            value[k] += down[k];
    }
}

// Wider triangles: a pixel is inside a non-horizontal edge when, with
// s = dx (cy - oy) - bias + dy (ox - 512) and d = 1024 |dy|, its column is at least
// -floor(s / d) (dy < 0, a left bound) or below floor(s / d) + 1 (dy > 0, a right
// bound); s grows by 1024 dx a row. A horizontal edge keeps the whole row or none.
static void FillWide(SpanPainter& painter, const Edge edges[3], int64_t firstRow, int64_t lastRow, int64_t width)
{
    FloorStepper bound[3];
    bool horizontal[3];
    const int64_t cy = 1024 * firstRow + 512;
    for (int i = 0; i < 3; i++) {
        const Edge& e = edges[i];
        horizontal[i] = e.dy == 0;
        if (!horizontal[i])
            bound[i].Start(e.dx * (cy - e.oy) - e.bias + e.dy * (e.ox - 512), 1024 * e.dx, 1024 * std::abs(e.dy));
    }
    for (int64_t j = firstRow; j <= lastRow; j++) {
        const int64_t rowCentre = 1024 * j + 512;
        int64_t lo = 0, hi = width;
        for (int i = 0; i < 3; i++) {
            const Edge& e = edges[i];
            if (horizontal[i]) {
                if (e.dx * (rowCentre - e.oy) < e.bias)
                    hi = 0;
            } else {
                if (e.dy < 0)
                    lo = std::max(lo, -bound[i].q);
                else
                    hi = std::min(hi, bound[i].q + 1);
                bound[i].Next();
            }
        }
        if (lo < hi)
            painter.Span(j, lo, hi);
    }
}

void RasterFillTriangle(KitSurface* target, const RasterScreenCorner c[3], const RasterPaint& paint)
{
    const int64_t area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
    if (area <= 0)
        return;
    // Only the centres within the triangle's box can be inside it.
    const int64_t yMin = std::min({c[0].y, c[1].y, c[2].y});
    const int64_t yMax = std::max({c[0].y, c[1].y, c[2].y});
    const int64_t firstRow = std::max<int64_t>(0, CeilDiv1024(yMin - 512));
    const int64_t lastRow = std::min<int64_t>(target->height - 1, FloorDiv1024(yMax - 512));
    if (firstRow > lastRow)
        return;
    const int64_t xMin = std::min({c[0].x, c[1].x, c[2].x});
    const int64_t xMax = std::max({c[0].x, c[1].x, c[2].x});
    const int64_t firstCol = std::max<int64_t>(0, CeilDiv1024(xMin - 512));
    const int64_t lastCol = std::min<int64_t>(target->width - 1, FloorDiv1024(xMax - 512));
    if (firstCol > lastCol)
        return;
    Edge edges[3];
    for (int i = 0; i < 3; i++) {
        const RasterScreenCorner& a = c[i];
        const RasterScreenCorner& b = c[(i + 1) % 3];
        Edge& e = edges[i];
        e.dx = b.x - a.x;
        e.dy = b.y - a.y;
        e.ox = a.x;
        e.oy = a.y;
        e.bias = (e.dy < 0 || (e.dy == 0 && e.dx > 0)) ? 0 : 1;
    }
#if defined(__SSE2__)
    if (lastCol - firstCol < 8 && lastRow - firstRow < 32 && xMax - xMin < kSmallWidth &&
        yMax - yMin < kSmallHeight) {
        if (lastCol - firstCol < 4) {
            if (lastRow - firstRow < 16)
                FillSmall<4, 16>(target, c, area, paint, edges, firstRow, lastRow, firstCol, lastCol);
            else
                FillSmall<4, 32>(target, c, area, paint, edges, firstRow, lastRow, firstCol, lastCol);
            return;
        }
        if (lastRow - firstRow < 16)
            FillSmall<8, 16>(target, c, area, paint, edges, firstRow, lastRow, firstCol, lastCol);
        else
            FillSmall<8, 32>(target, c, area, paint, edges, firstRow, lastRow, firstCol, lastCol);
        return;
    }
#endif
    SpanPainter painter(target, c, area, paint);
    if (lastCol - firstCol < kNarrowColumns)
        FillNarrow(painter, edges, firstRow, lastRow, firstCol, lastCol);
    else
        FillWide(painter, edges, firstRow, lastRow, target->width);
}

static int64_t Lerp(int64_t from, int64_t to, double t)
{
    return from + std::llround(double(to - from) * t);
}

// Where the segment from inside (in front of the near plane) to outside meets the
// plane. Always computed from the inside end, so that faces sharing the edge agree.
static RasterCameraCorner NearPoint(const RasterCameraCorner& in, const RasterCameraCorner& out)
{
    const int64_t base = int64_t(1) << 19;
    const double t = double(kRasterNearDepth - (in.z + base)) / double((out.z + base) - (in.z + base));
    return {Lerp(in.x, out.x, t), Lerp(in.y, out.y, t), kRasterNearDepth - base,
            in.u + (out.u - in.u) * t, in.v + (out.v - in.v) * t};
}

// Sutherland-Hodgman against one side of the guard band: keeps the points whose
// coordinate (x when axis is 0, y otherwise) times sign is at most kRasterGuard.
static int ClipGuard(const RasterScreenCorner* in, int count, RasterScreenCorner* out, int axis, int64_t sign)
{
    auto coord = [axis](const RasterScreenCorner& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const RasterScreenCorner& p) { return coord(p) * sign <= kRasterGuard; };
    int n = 0;
    for (int i = 0; i < count; i++) {
        const RasterScreenCorner& p = in[i];
        const RasterScreenCorner& q = in[(i + 1) % count];
        const bool pIn = inside(p), qIn = inside(q);
        if (pIn)
            out[n++] = p;
        if (pIn != qIn) {
            const RasterScreenCorner& a = pIn ? p : q;   // the inside end
            const RasterScreenCorner& b = pIn ? q : p;
            const int64_t edge = kRasterGuard * sign;
            const double t = double(edge - coord(a)) / double(coord(b) - coord(a));
            RasterScreenCorner cut;
            if (axis == 0) {
                cut.x = edge;
                cut.y = Lerp(a.y, b.y, t);
            } else {
                cut.x = Lerp(a.x, b.x, t);
                cut.y = edge;
            }
            cut.u = a.u + (b.u - a.u) * t;
            cut.v = a.v + (b.v - a.v) * t;
            out[n++] = cut;
        }
    }
    return n;
}

void RasterClippedFace(KitSurface* target, const RasterView& view, const RasterCameraCorner corners[3],
                       const RasterPaint& paint)
{
    // Near plane: a triangle becomes at most a quadrilateral.
    RasterCameraCorner front[4];
    int count = 0;
    const int64_t base = int64_t(1) << 19;
    for (int i = 0; i < 3; i++) {
        const RasterCameraCorner& p = corners[i];
        const RasterCameraCorner& q = corners[(i + 1) % 3];
        const bool pIn = p.z + base >= kRasterNearDepth, qIn = q.z + base >= kRasterNearDepth;
        if (pIn)
            front[count++] = p;
        if (pIn != qIn)
            front[count++] = pIn ? NearPoint(p, q) : NearPoint(q, p);
    }
    if (count < 3)
        return;

    // Each side of the guard band adds at most one corner: 4 + 4.
    RasterScreenCorner a[8], b[8];
    for (int i = 0; i < count; i++) {
        RasterProject(front[i].x, front[i].y, front[i].z, view.width, view.height, view.focal, &a[i].x, &a[i].y);
        a[i].x += view.offsetX;
        a[i].y += view.offsetY;
        a[i].u = front[i].u;
        a[i].v = front[i].v;
    }
    count = ClipGuard(a, count, b, 0, -1);
    count = ClipGuard(b, count, a, 0, 1);
    count = ClipGuard(a, count, b, 1, -1);
    count = ClipGuard(b, count, a, 1, 1);
    for (int i = 1; i + 1 < count; i++) {
        const RasterScreenCorner piece[3] = {a[0], a[i], a[i + 1]};
        RasterFillTriangle(target, piece, paint);
    }
}
