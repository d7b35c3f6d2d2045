// The mesh rasteriser: projection, clipping against the near plane and the guard
// band, and triangle filling with the top-left rule, flat or with nearest texels.
//
// Pixel (i, j) has its centre at (1024 i + 512, 1024 j + 512) in 1/1024 pixel. A
// pixel is drawn when its centre lies inside all three edges of a clockwise
// triangle, or on an edge that is a top edge (horizontal, the triangle below it) or
// a left edge (running upwards): of two faces sharing an edge exactly one owns it.
#include "kit/raster.h"

#include <algorithm>
#include <cmath>

void RasterProject(int64_t x, int64_t y, int64_t z, int32_t width, int32_t height, int32_t focal,
                   int64_t* sx, int64_t* sy)
{
    // Callers keep z + 2^19 at kRasterNearDepth or more (or the coordinates small),
    // which bounds every product below well within 64 bits.
    int64_t divisor = z + (int64_t(1) << 19);
    if (divisor == 0)
        divisor = 1;
    const int64_t k = (int64_t(focal) * ((int64_t(1) << 27) / divisor)) >> 5;
    *sx = (int64_t(width) * 32768 + k * (x >> 5)) >> 6;
    *sy = (int64_t(height) * 32768 + k * (y >> 5)) >> 6;
}

static int64_t FloorDiv(int64_t a, int64_t b)   // b > 0
{
    int64_t q = a / b;
    if (a % b != 0 && a < 0)
        q--;
    return q;
}

static int64_t CeilDiv(int64_t a, int64_t b)    // b > 0
{
    return -FloorDiv(-a, b);
}

// A double in 1/65536 as an integer, held within +-2^62 so that the conversion is defined.
static int64_t ToFixed16(double value)
{
    const double limit = 4611686018427387904.0;   // 2^62
    const double scaled = value * 65536.0;
    if (!(scaled > -limit))
        return -(int64_t(1) << 62);
    if (!(scaled < limit))
        return int64_t(1) << 62;
    return int64_t(std::floor(scaled));
}

namespace {

struct Edge {
    int64_t dx, dy, ox, oy;
    int64_t bias;   // 0 on a top or left edge (its centres are inside), 1 otherwise
};

// Texture position across the triangle: u(x, y) = u0 + gux (x - x0) + guy (y - y0)
// with x, y in 1/1024 pixel and u in texels; likewise v.
struct TexturePlane {
    double u0, v0;
    int64_t x0, y0;
    double gux, guy, gvx, gvy;
};

}  // namespace

static void FillSpanTextured(uint16_t* row, int64_t lo, int64_t hi, int64_t cy, const TexturePlane& plane,
                             const RasterPaint& paint)
{
    const double px = double(1024 * lo + 512 - plane.x0), py = double(cy - plane.y0);
    int64_t u = ToFixed16(plane.u0 + plane.gux * px + plane.guy * py);
    int64_t v = ToFixed16(plane.v0 + plane.gvx * px + plane.gvy * py);
    const int64_t du = ToFixed16(plane.gux * 1024.0), dv = ToFixed16(plane.gvx * 1024.0);
    const int64_t maxU = paint.width - 1, maxV = paint.height - 1;
    for (int64_t i = lo; i < hi; i++) {
        const int64_t tu = std::clamp<int64_t>(u >> 16, 0, maxU);
        const int64_t tv = std::clamp<int64_t>(v >> 16, 0, maxV);
        row[i] = paint.texels[tv * paint.pitch + tu];
        u += du;
        v += dv;
    }
}

void RasterFillTriangle(KitSurface* target, const RasterScreenCorner c[3], const RasterPaint& paint)
{
    const int64_t area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
    if (area <= 0)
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
    const int64_t yMin = std::min({c[0].y, c[1].y, c[2].y});
    const int64_t yMax = std::max({c[0].y, c[1].y, c[2].y});
    const int64_t firstRow = std::max<int64_t>(0, CeilDiv(yMin - 512, 1024));
    const int64_t lastRow = std::min<int64_t>(target->height - 1, FloorDiv(yMax - 512, 1024));
    if (firstRow > lastRow)
        return;

    TexturePlane plane = {};
    if (paint.texels) {
        const double x1 = double(c[1].x - c[0].x), y1 = double(c[1].y - c[0].y);
        const double x2 = double(c[2].x - c[0].x), y2 = double(c[2].y - c[0].y);
        const double u1 = c[1].u - c[0].u, u2 = c[2].u - c[0].u;
        const double v1 = c[1].v - c[0].v, v2 = c[2].v - c[0].v;
        const double a = double(area);
        plane = {c[0].u, c[0].v, c[0].x, c[0].y,
                 (u1 * y2 - u2 * y1) / a, (u2 * x1 - u1 * x2) / a,
                 (v1 * y2 - v2 * y1) / a, (v2 * x1 - v1 * x2) / a};
    }

    const uint16_t color = paint.color;
    for (int64_t j = firstRow; j <= lastRow; j++) {
        const int64_t cy = 1024 * j + 512;
        int64_t lo = 0, hi = target->width;
        for (const Edge& e : edges) {
            // Inside: dx (cy - oy) - dy (px - ox) >= bias at the centre px = 1024 i + 512.
            if (e.dy == 0) {
                if (e.dx * (cy - e.oy) < e.bias)
                    hi = 0;
            } else if (e.dy < 0) {
                const int64_t m = -e.dy;
                lo = std::max(lo, CeilDiv(e.bias - e.dx * (cy - e.oy) + m * (e.ox - 512), 1024 * m));
            } else {
                hi = std::min(hi, FloorDiv(e.dx * (cy - e.oy) - e.bias - e.dy * (512 - e.ox), 1024 * e.dy) + 1);
            }
        }
        if (lo >= hi)
            continue;
        uint16_t* row = target->pixels + j * target->pitch;
        if (paint.texels)
            FillSpanTextured(row, lo, hi, cy, plane, paint);
        else
            std::fill(row + lo, row + hi, color);
    }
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
