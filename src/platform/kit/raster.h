#pragma once
// The rasteriser's internals, shared by the mesh code and its tests: the model
// transform of one point, the projection, and the drawing of one face.
#include <cstdint>

#include "kit/mesh.h"

// A camera-space point nearer than this (z + 2^19, in 1/256 model unit) is clipped away.
constexpr int64_t kRasterNearDepth = 256;
// Projected corners beyond +-kRasterGuard (1/1024 pixel) are clipped before filling,
// which keeps the fill arithmetic within 64 bits.
constexpr int64_t kRasterGuard = int64_t(1) << 24;

// sin and cos of an angle in 1/4096 turn (any value), in 1/65536.
int32_t KitSin(int32_t angle);
int32_t KitCos(int32_t angle);

// The model transform of a mesh folded into one matrix: camera = (m * v) >> 16 + t,
// with m in 2^-24 of a factor per model unit (rotation times scale), so that a
// vertex in model units comes out in 1/256 model unit.
struct RasterTransform {
    int64_t m[3][3];
    int64_t t[3];
};
void RasterMakeTransform(const KitMesh* mesh, RasterTransform* out);
void RasterTransformPoint(const RasterTransform& transform, const KitMeshVertex& v, int64_t out[3]);

// The projection of the camera-space point (x, y, z) onto a width x height target,
// F = focal: the pixel position in 1/1024 pixel, before the render offset.
// Callers keep z + 2^19 at kRasterNearDepth or more (or the coordinates small),
// which bounds every product well within 64 bits. Inline: the render loop
// projects every vertex of a mesh through it.
inline void RasterProject(int64_t x, int64_t y, int64_t z, int32_t width, int32_t height, int32_t focal,
                          int64_t* sx, int64_t* sy)
{
    int64_t divisor = z + (int64_t(1) << 19);
    if (divisor == 0)
        divisor = 1;
    const int64_t k = (int64_t(focal) * ((int64_t(1) << 27) / divisor)) >> 5;
    *sx = (int64_t(width) * 32768 + k * (x >> 5)) >> 6;
    *sy = (int64_t(height) * 32768 + k * (y >> 5)) >> 6;
}

// How a face is painted: flat in color, or from the texture when texels is set.
// When coverage is set (the target's width x height bytes, row after row without
// padding), every pixel drawn is also marked 255 there.
struct RasterPaint {
    uint16_t color;
    const uint16_t* texels;
    int32_t width, height, pitch;
    uint8_t* coverage = nullptr;
};

// A projected corner: position in 1/1024 pixel within +-kRasterGuard, and the
// texture position in texels.
struct RasterScreenCorner {
    int64_t x, y;
    double u, v;
};

// Fills the triangle if its corners run clockwise on the screen; nothing for a
// counter-clockwise or degenerate one. Clips to the target.
void RasterFillTriangle(KitSurface* target, const RasterScreenCorner corners[3], const RasterPaint& paint);

// The projection set-up of one render.
struct RasterView {
    int32_t width, height, focal;
    int64_t offsetX, offsetY;       // 1/1024 pixel
};

// A camera-space corner with its texture position in texels.
struct RasterCameraCorner {
    int64_t x, y, z;
    double u, v;
};

// Draws a face that reaches beyond the near plane or the guard band: clips it in
// camera space against the near plane, projects it, clips it to the guard band and
// fills the pieces.
void RasterClippedFace(KitSurface* target, const RasterView& view, const RasterCameraCorner corners[3],
                       const RasterPaint& paint);
