/*
 * Draws a mesh onto a 16-bit surface without a depth buffer: Render transforms and projects the
 * vertices, drops faces that cannot show, and paints the rest from far to near so that nearer ones
 * cover them. A face whose corners all lie within the guard band goes straight to FillTriangle;
 * any other goes through ClippedFace, which cuts it in camera space and then on the screen and
 * passes the pieces to the same FillTriangle. Screen positions are in 1/1024 pixel and texture
 * positions in texels. Nothing is kept between calls.
 */
#pragma once
// The mesh rasteriser written the plain way, kept by the tests as the reference
// that the kit's own must match to the pixel: every row of a triangle solves its
// three edges with 64-bit divisions, every span starts its texture position from
// the triangle's double-precision plane, vertices are projected one division
// each, and the faces are sorted with std::sort. It shares nothing with the kit
// but the model transform (RasterMakeTransform, RasterTransformPoint) and the
// colour conversion, so that a change to the kit's filling, projection, culling,
// clipping or sorting shows as a different picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/mesh.h"
#include "kit/raster.h"
#include "kit/surface.h"

namespace raster_reference {

// Smallest z + 2^19 that counts as in front of the camera. It keeps the divisor in Project
// positive for every vertex that Render draws.
constexpr int64_t kNearDepth = 256;
// 16384 pixels in 1/1024 pixel. Corners within it differ by at most 2^25, so the products in the
// area and edge formulas stay near 2^50 and fit 64 bits.
constexpr int64_t kGuard = int64_t(1) << 24;

// The camera sits 2^19 behind z = 0. The division truncates before the focal length is applied,
// and each shift rounds down, so the order of operations decides the last bits of the result. With
// x = 0 and width 320 the result is 320 * 32768 >> 6 = 163840, which is pixel 160.
inline void Project(int64_t x, int64_t y, int64_t z, int32_t width, int32_t height, int32_t focal, int64_t* sx,
                    int64_t* sy)
{
    int64_t divisor = z + (int64_t(1) << 19);
    if (divisor == 0)
        divisor = 1;
    const int64_t k = (int64_t(focal) * ((int64_t(1) << 27) / divisor)) >> 5;
    *sx = (int64_t(width) * 32768 + k * (x >> 5)) >> 6;
    *sy = (int64_t(height) * 32768 + k * (y >> 5)) >> 6;
}

// C++ division truncates towards zero, so a negative quotient with a remainder needs one less: -1
// / 1024 gives 0, the floor is -1.
inline int64_t FloorDiv(int64_t a, int64_t b)   // b > 0
{
    int64_t q = a / b;
    if (a % b != 0 && a < 0)
        q--;
    return q;
}

inline int64_t CeilDiv(int64_t a, int64_t b)    // b > 0
{
    return -FloorDiv(-a, b);
}

// 16.16 fixed point, rounded down. Values beyond 2^62 are held there because converting an
// out-of-range double to an integer is undefined. The comparisons are negated so that a NaN takes
// the first return.
inline int64_t ToFixed16(double value)
{
    const double limit = 4611686018427387904.0;   // 2^62
    const double scaled = value * 65536.0;
    if (!(scaled > -limit))
        return -(int64_t(1) << 62);
    if (!(scaled < limit))
        return int64_t(1) << 62;
    return int64_t(std::floor(scaled));
}

// Null texels mean a flat fill with color; otherwise color is not used. The pitch counts texels,
// not bytes.
struct Paint {
    uint16_t color;
    const uint16_t* texels;
    int32_t width, height, pitch;
};

struct ScreenCorner {
    int64_t x, y;
    double u, v;
};

// Position before projection, with z not yet moved by 2^19; the clipping code adds that itself.
struct CameraCorner {
    int64_t x, y, z;
    double u, v;
};

struct View {
    int32_t width, height, focal;
    int64_t offsetX, offsetY;
};

struct Edge {
    int64_t dx, dy, ox, oy;
    // Smallest edge value that counts as inside: 0 lets in a centre lying exactly on the edge, 1
    // keeps it out.
    int64_t bias;
};

// The texture position as a linear function of the screen position, anchored at corner 0. The
// gradients are per 1/1024 pixel.
struct TexturePlane {
    double u0, v0;
    int64_t x0, y0;
    double gux, guy, gvx, gvy;
};

inline void FillSpanTextured(uint16_t* row, int64_t lo, int64_t hi, int64_t cy, const TexturePlane& plane,
                             const Paint& paint)
{
    // The centre of the span's first pixel, relative to the plane's anchor.
    const double px = double(1024 * lo + 512 - plane.x0), py = double(cy - plane.y0);
    int64_t u = ToFixed16(plane.u0 + plane.gux * px + plane.guy * py);
    int64_t v = ToFixed16(plane.v0 + plane.gvx * px + plane.gvy * py);
    // The step is rounded down too, so the error grows along the span and the starting pixel
    // matters. At a third of a texel a pixel the step is 21845: three steps from 0 reach 65535,
    // still texel 0, though the exact position is texel 1.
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

inline void FillTriangle(KitSurface* target, const ScreenCorner c[3], const Paint& paint)
{
    // Twice the signed area, positive for corners clockwise on the screen, where y grows
    // downwards. Back faces and degenerate triangles stop here, which also keeps the divisor of
    // the texture gradients above zero.
    const int64_t area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
    if (area <= 0)
        return;
    Edge edges[3];
    for (int i = 0; i < 3; i++) {
        const ScreenCorner& a = c[i];
        const ScreenCorner& b = c[(i + 1) % 3];
        Edge& e = edges[i];
        e.dx = b.x - a.x;
        e.dy = b.y - a.y;
        e.ox = a.x;
        e.oy = a.y;
        // For clockwise corners an edge going up is a left edge and a level one going right is a
        // top edge. Only these own the centres on them, so two triangles sharing an edge never
        // both draw a pixel there.
        e.bias = (e.dy < 0 || (e.dy == 0 && e.dx > 0)) ? 0 : 1;
    }
    const int64_t yMin = std::min({c[0].y, c[1].y, c[2].y});
    const int64_t yMax = std::max({c[0].y, c[1].y, c[2].y});
    // Rows whose centre lies between yMin and yMax: yMin = 1536 starts at row 1, whose centre is
    // exactly there, and 1537 starts at row 2.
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

    for (int64_t j = firstRow; j <= lastRow; j++) {
        const int64_t cy = 1024 * j + 512;
        // The span is half open and starts as the full row, so the edges can only narrow it and no
        // write leaves the target.
        int64_t lo = 0, hi = target->width;
        for (const Edge& e : edges) {
            if (e.dy == 0) {
                if (e.dx * (cy - e.oy) < e.bias)
                    hi = 0;
            } else if (e.dy < 0) {
                const int64_t m = -e.dy;
                // Both branches solve dx * (cy - oy) - dy * (x - ox) >= bias for the column whose
                // centre is x = 1024 * i + 512. Left edges raise lo.
                lo = std::max(lo, CeilDiv(e.bias - e.dx * (cy - e.oy) + m * (e.ox - 512), 1024 * m));
            } else {
                // Right edges lower hi. For corners (0,0), (2048,0), (0,2048) in row 0, the
                // slanting edge gives floor(2097151 / 2097152) + 1 = 1. Pixel 1 has its centre on
                // that edge; without the bias it would be drawn.
                hi = std::min(hi, FloorDiv(e.dx * (cy - e.oy) - e.bias - e.dy * (512 - e.ox), 1024 * e.dy) + 1);
            }
        }
        if (lo >= hi)
            continue;
        uint16_t* row = target->pixels + j * target->pitch;
        if (paint.texels)
            FillSpanTextured(row, lo, hi, cy, plane, paint);
        else
            std::fill(row + lo, row + hi, paint.color);
    }
}

inline int64_t Lerp(int64_t from, int64_t to, double t)
{
    return from + std::llround(double(to - from) * t);
}

// The first corner must be in front of the near plane and the second behind it, which keeps the
// divisor from being zero. The new z is set exactly, so the cut projects with a divisor of 256.
inline CameraCorner NearPoint(const CameraCorner& in, const CameraCorner& out)
{
    const int64_t base = int64_t(1) << 19;
    const double t = double(kNearDepth - (in.z + base)) / double((out.z + base) - (in.z + base));
    return {Lerp(in.x, out.x, t), Lerp(in.y, out.y, t), kNearDepth - base, in.u + (out.u - in.u) * t,
            in.v + (out.v - in.v) * t};
}

// Cuts a convex polygon at one side of the guard band and returns the new corner count, at most
// one more than before. The arrays must differ, since corners are still read while others are
// written.
inline int ClipGuard(const ScreenCorner* in, int count, ScreenCorner* out, int axis, int64_t sign)
{
    auto coord = [axis](const ScreenCorner& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const ScreenCorner& p) { return coord(p) * sign <= kGuard; };
    int n = 0;
    for (int i = 0; i < count; i++) {
        const ScreenCorner& p = in[i];
        const ScreenCorner& q = in[(i + 1) % count];
        const bool pIn = inside(p), qIn = inside(q);
        if (pIn)
            out[n++] = p;
        if (pIn != qIn) {
            // The cut always runs from the inner corner to the outer one, so faces that walk a
            // shared edge in opposite directions round to the same point.
            const ScreenCorner& a = pIn ? p : q;
            const ScreenCorner& b = pIn ? q : p;
            const int64_t edge = kGuard * sign;
            const double t = double(edge - coord(a)) / double(coord(b) - coord(a));
            ScreenCorner cut;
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

inline void ClippedFace(KitSurface* target, const View& view, const CameraCorner corners[3], const Paint& paint)
{
    // Cutting a triangle at one plane leaves at most four corners.
    CameraCorner front[4];
    int count = 0;
    const int64_t base = int64_t(1) << 19;
    for (int i = 0; i < 3; i++) {
        const CameraCorner& p = corners[i];
        const CameraCorner& q = corners[(i + 1) % 3];
        const bool pIn = p.z + base >= kNearDepth, qIn = q.z + base >= kNearDepth;
        if (pIn)
            front[count++] = p;
        if (pIn != qIn)
            front[count++] = pIn ? NearPoint(p, q) : NearPoint(q, p);
    }
    if (count < 3)
        return;
    // Four corners plus one for each of the four guard sides makes eight.
    ScreenCorner a[8], b[8];
    for (int i = 0; i < count; i++) {
        Project(front[i].x, front[i].y, front[i].z, view.width, view.height, view.focal, &a[i].x, &a[i].y);
        a[i].x += view.offsetX;
        a[i].y += view.offsetY;
        a[i].u = front[i].u;
        a[i].v = front[i].v;
    }
    count = ClipGuard(a, count, b, 0, -1);
    count = ClipGuard(b, count, a, 0, 1);
    count = ClipGuard(a, count, b, 1, -1);
    count = ClipGuard(b, count, a, 1, 1);
    // A convex polygon splits into a fan around its first corner. Back faces that Render could not
    // cull are dropped by FillTriangle.
    for (int i = 1; i + 1 < count; i++) {
        const ScreenCorner piece[3] = {a[0], a[i], a[i + 1]};
        FillTriangle(target, piece, paint);
    }
}

struct Vertex {
    int64_t x, y, z;
    int64_t sx, sy;
    uint32_t outcode;
    bool guarded;
};

// SurfaceRenderMesh the plain way: the same statuses, the same picture.
inline int Render(KitSurface* target, const KitMesh* mesh, int32_t offsetX, int32_t offsetY, uint32_t flags)
{
    constexpr uint32_t kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8, kBehind = 16;
    constexpr int32_t kMaxSide = 4096;
    constexpr int kIndexBits = 21;
    if (!target || !mesh)
        return 4;
    // Tested before the target's size, so a mesh in the middle of an update gives 1 even with an
    // oversized target.
    if (mesh->updateDepth > 0)
        return 1;
    if (target->width > kMaxSide || target->height > kMaxSide)
        return 4;
    if (!target->pixels || target->width <= 0 || target->height <= 0 || mesh->faceCount == 0)
        return 0;
    View view;
    view.width = target->width;
    view.height = target->height;
    view.focal = std::min(mesh->focalSide > 0 ? mesh->focalSide : std::min(target->width, target->height), kMaxSide);
    view.offsetX = int64_t(offsetX) * 1024;
    view.offsetY = int64_t(offsetY) * 1024;

    RasterTransform transform;
    RasterMakeTransform(mesh, &transform);
    const int64_t right = int64_t(view.width) * 1024, bottom = int64_t(view.height) * 1024;
    std::vector<Vertex> vertices(size_t(mesh->vertexCount));
    for (int32_t i = 0; i < mesh->vertexCount; i++) {
        Vertex& out = vertices[size_t(i)];
        int64_t p[3];
        RasterTransformPoint(transform, mesh->vertices[i], p);
        out.x = p[0];
        out.y = p[1];
        out.z = p[2];
        if (p[2] + (int64_t(1) << 19) < kNearDepth) {
            out.outcode = kBehind;
            // sx and sy hold no projection for such a vertex, and this flag keeps them from being
            // used.
            out.guarded = false;
            continue;
        }
        Project(p[0], p[1], p[2], view.width, view.height, view.focal, &out.sx, &out.sy);
        out.sx += view.offsetX;
        out.sy += view.offsetY;
        out.outcode = (out.sx < 0 ? kLeft : 0) | (out.sx > right ? kRight : 0) | (out.sy < 0 ? kAbove : 0) |
                      (out.sy > bottom ? kBelow : 0);
        out.guarded = out.sx >= -kGuard && out.sx <= kGuard && out.sy >= -kGuard && out.sy <= kGuard;
    }

    const int64_t depthBias = int64_t(1) << 41;
    std::vector<uint64_t> order;
    for (int32_t f = 0; f < mesh->faceCount; f++) {
        const KitMeshFace& face = mesh->faces[f];
        const Vertex& a = vertices[size_t(face.index[0])];
        const Vertex& b = vertices[size_t(face.index[1])];
        const Vertex& c = vertices[size_t(face.index[2])];
        // A face is skipped only when all its corners are beyond the same side or all are behind;
        // corners off different sides may still span the target.
        if (a.outcode & b.outcode & c.outcode)
            continue;
        if (a.guarded && b.guarded && c.guarded) {
            const int64_t area = (b.sx - a.sx) * (c.sy - a.sy) - (b.sy - a.sy) * (c.sx - a.sx);
            if (area <= 0)
                continue;
        }
        const int64_t depth = a.z + b.z + c.z;
        // Falls as the depth sum grows, so an ascending sort puts far faces first: sums 600 and
        // 300 give 2^41 - 601 and 2^41 - 301. The face number in the low 21 bits settles equal
        // depths in face order and is read back when drawing.
        const uint64_t farness = uint64_t((depthBias - 1) - depth);
        order.push_back((farness << kIndexBits) | uint64_t(f));
    }
    std::sort(order.begin(), order.end());

    const bool textured = (flags & KIT_MESH_TEXTURED) != 0;
    for (uint64_t key : order) {
        const KitMeshFace& face = mesh->faces[key & ((uint64_t(1) << kIndexBits) - 1)];
        Paint paint = {KitColorTo565(face.color), nullptr, 0, 0, 0};
        const KitSurface* texture = face.texture;
        // A missing or empty texture leaves the face in its flat colour.
        if (textured && texture && texture->pixels && texture->width > 0 && texture->height > 0)
            paint = {paint.color, texture->pixels, texture->width, texture->height, texture->pitch};
        const Vertex* corner[3] = {&vertices[size_t(face.index[0])], &vertices[size_t(face.index[1])],
                                   &vertices[size_t(face.index[2])]};
        double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
        if (paint.texels)
            for (int i = 0; i < 3; i++) {
                // Face texture coordinates are in 1/256 of the texture's side: 128 on a texture 16
                // wide is texel position 8.0.
                u[i] = double(face.uv[2 * i]) * paint.width / 256.0;
                v[i] = double(face.uv[2 * i + 1]) * paint.height / 256.0;
            }
        if (corner[0]->guarded && corner[1]->guarded && corner[2]->guarded) {
            ScreenCorner screen[3];
            for (int i = 0; i < 3; i++)
                screen[i] = {corner[i]->sx, corner[i]->sy, u[i], v[i]};
            FillTriangle(target, screen, paint);
        } else {
            CameraCorner camera[3];
            for (int i = 0; i < 3; i++)
                camera[i] = {corner[i]->x, corner[i]->y, corner[i]->z, u[i], v[i]};
            ClippedFace(target, view, camera, paint);
        }
    }
    return 0;
}

}  // namespace raster_reference
