// The rasteriser: the projection formula, the fill rule against a per-pixel
// reference, shared edges, clipping at the near plane and the target's edges,
// the picture to the pixel against the plain rasteriser kept in
// raster_reference.h, and the coverage of a render and its cut-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kit/display.h"
#include "kit/mesh.h"
#include "kit/raster.h"
#include "kit/surface.h"
#include "platform/kit/raster_reference.h"
#include "support/golden.h"

namespace {

struct ProjectCase {
    int64_t x, y, z;            // camera space, 1/256 model unit
    int64_t sx, sy;             // expected, 1/1024 pixel, on 320 x 240 with F = 240
};

// Worked by hand from k = (F * trunc(2^27 / (z + 2^19))) >> 5 and
// p = (W * 2^15 + k * (x >> 5)) / 2^16 (kept in 1/1024 pixel: / 2^6, rounded down).
const ProjectCase kProjectCases[] = {
    // z = 0: trunc(2^27 / 2^19) = 256, k = 240 * 256 >> 5 = 1920; the centre is (160, 120).
    {0, 0, 0, 163840, 122880},
    // x >> 5 = 800: (10485760 + 1920 * 800) >> 6 = 187840; y >> 5 = -400: (7864320 - 768000) >> 6 = 110880.
    {25600, -12800, 0, 187840, 110880},
    // -37 >> 5 = -2 (rounds down), 31 >> 5 = 0: (10485760 - 3840) >> 6 = 163780.
    {-37, 31, 0, 163780, 122880},
    // z = 2^19: trunc(2^27 / 2^20) = 128, k = 960; (10485760 + 960 * 8000) >> 6 = 283840.
    {256000, 0, 524288, 283840, 122880},
    // z = 10^6: trunc(2^27 / 1524288) = 88, k = 21120 >> 5 = 660; (10485760 + 660 * 8000) >> 6 = 246340.
    {256000, 0, 1000000, 246340, 122880},
    // z = -2^19: the divisor 0 counts as 1, k = 240 * 2^27 >> 5 = 1006632960;
    // (10485760 + k * 8) >> 6 = 125992960 and (7864320 + k * 8) >> 6 = 125952000.
    {256, 256, -524288, 125992960, 125952000},
};

TEST(RasterProject, FollowsTheFormula)
{
    for (const ProjectCase& c : kProjectCases) {
        int64_t sx = 0, sy = 0;
        RasterProject(c.x, c.y, c.z, 320, 240, 240, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << "x " << c.x << " z " << c.z;
        EXPECT_EQ(sy, c.sy) << "y " << c.y << " z " << c.z;
    }
}

// A target inside a larger block whose border holds a canary value, so that a
// write outside the target shows even where the allocation would not catch it.
class GuardedTarget {
public:
    GuardedTarget(int32_t width, int32_t height) : width_(width), height_(height)
    {
        block_.assign(size_t(width + 2 * kBorder) * size_t(height + 2 * kBorder), kCanary);
        surface.pixels = block_.data() + kBorder * (width + 2 * kBorder) + kBorder;
        surface.width = width;
        surface.height = height;
        surface.pitch = width + 2 * kBorder;
        Clear();
    }
    void Clear()
    {
        for (int32_t y = 0; y < height_; y++)
            for (int32_t x = 0; x < width_; x++)
                surface.pixels[y * surface.pitch + x] = 0;
    }
    uint16_t At(int32_t x, int32_t y) const { return surface.pixels[y * surface.pitch + x]; }
    bool BorderIntact() const
    {
        const int32_t pitch = width_ + 2 * kBorder;
        for (int32_t y = 0; y < height_ + 2 * kBorder; y++)
            for (int32_t x = 0; x < pitch; x++) {
                const bool inside = x >= kBorder && x < kBorder + width_ && y >= kBorder && y < kBorder + height_;
                if (!inside && block_[size_t(y) * size_t(pitch) + size_t(x)] != kCanary)
                    return false;
            }
        return true;
    }
    int32_t Count(uint16_t value) const
    {
        int32_t n = 0;
        for (int32_t y = 0; y < height_; y++)
            for (int32_t x = 0; x < width_; x++)
                n += At(x, y) == value;
        return n;
    }

    KitSurface surface;

private:
    static constexpr int32_t kBorder = 8;
    static constexpr uint16_t kCanary = 0xA5A5;
    int32_t width_, height_;
    std::vector<uint16_t> block_;
};

const RasterPaint kWhite = {0xFFFF, nullptr, 0, 0, 0};

// The rule written per pixel: the centre inside every edge, or on a top or left edge.
bool CentreInside(const RasterScreenCorner c[3], int32_t px, int32_t py)
{
    const int64_t area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
    if (area <= 0)
        return false;
    const int64_t x = 1024 * int64_t(px) + 512, y = 1024 * int64_t(py) + 512;
    for (int i = 0; i < 3; i++) {
        const RasterScreenCorner& a = c[i];
        const RasterScreenCorner& b = c[(i + 1) % 3];
        const int64_t dx = b.x - a.x, dy = b.y - a.y;
        const int64_t e = dx * (y - a.y) - dy * (x - a.x);
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        if (e < 0 || (e == 0 && !topLeft))
            return false;
    }
    return true;
}

TEST(RasterFillTriangle, DrawsExactlyThePixelsWhoseCentresAreInside)
{
    std::mt19937 random(20240611);
    GuardedTarget target(48, 40);
    auto coord = [&](int64_t lo, int64_t hi) { return lo + int64_t(random() % uint32_t(hi - lo)); };
    for (int round = 0; round < 400; round++) {
        RasterScreenCorner c[3];
        for (RasterScreenCorner& corner : c) {
            // Half of them on whole or half pixels, where the tie rules decide.
            const bool snapped = round % 2 == 0;
            const int64_t step = snapped ? 512 : 1;
            corner.x = coord(-8 * 1024, 56 * 1024) / step * step;
            corner.y = coord(-8 * 1024, 48 * 1024) / step * step;
            corner.u = corner.v = 0;
        }
        target.Clear();
        RasterFillTriangle(&target.surface, c, kWhite);
        for (int32_t y = 0; y < 40; y++)
            for (int32_t x = 0; x < 48; x++)
                ASSERT_EQ(target.At(x, y) == 0xFFFF, CentreInside(c, x, y))
                    << "round " << round << " pixel " << x << "," << y;
    }
    EXPECT_TRUE(target.BorderIntact());
}

TEST(RasterFillTriangle, SharedEdgesNeitherGapNorOverlap)
{
    // A grid of 8 x 8 cells, each split into two clockwise triangles, its inner
    // points moved by up to half a pixel: every pixel is drawn by at most one
    // triangle, and every pixel inside the grid by exactly one.
    std::mt19937 random(7);
    const int32_t n = 8, cell = 6 * 1024, origin = 4 * 1024;
    std::vector<RasterScreenCorner> points;
    for (int32_t j = 0; j <= n; j++)
        for (int32_t i = 0; i <= n; i++) {
            const bool edge = i == 0 || j == 0 || i == n || j == n;
            const int64_t jitterX = edge ? 0 : int64_t(random() % 1024) - 512;
            const int64_t jitterY = edge ? 0 : int64_t(random() % 1024) - 512;
            points.push_back({origin + i * cell + jitterX, origin + j * cell + jitterY, 0, 0});
        }
    auto at = [&](int32_t i, int32_t j) { return points[size_t(j * (n + 1) + i)]; };
    GuardedTarget target(56, 56);
    std::vector<int> count(56 * 56, 0);
    for (int32_t j = 0; j < n; j++)
        for (int32_t i = 0; i < n; i++) {
            const RasterScreenCorner first[3] = {at(i, j), at(i + 1, j), at(i, j + 1)};
            const RasterScreenCorner second[3] = {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            for (const RasterScreenCorner* triangle : {first, second}) {
                target.Clear();
                RasterFillTriangle(&target.surface, triangle, kWhite);
                for (int32_t y = 0; y < 56; y++)
                    for (int32_t x = 0; x < 56; x++)
                        count[size_t(y * 56 + x)] += target.At(x, y) == 0xFFFF;
            }
        }
    // The grid covers [4, 52) pixels on both axes.
    for (int32_t y = 0; y < 56; y++)
        for (int32_t x = 0; x < 56; x++) {
            const bool inside = x >= 4 && x < 52 && y >= 4 && y < 52;
            EXPECT_EQ(count[size_t(y * 56 + x)], inside ? 1 : 0) << "pixel " << x << "," << y;
        }
    EXPECT_TRUE(target.BorderIntact());
}

// A mesh of quads (two faces each) drawn flat without a display, so that F is the
// target's smaller side.
struct QuadMesh {
    KitMesh mesh;
    explicit QuadMesh(const std::vector<KitMeshVertex>& corners)   // four corners per quad, clockwise
    {
        const int32_t quads = int32_t(corners.size() / 4);
        EXPECT_EQ(DisplayCreateMesh(nullptr, &mesh, quads * 4, quads * 2), 0);
        for (int32_t i = 0; i < quads * 4; i++)
            MeshSetVertex(&mesh, i, corners[size_t(i)].x, corners[size_t(i)].y, corners[size_t(i)].z);
        for (int32_t q = 0; q < quads; q++) {
            MeshSetFace(&mesh, 2 * q, 4 * q, 4 * q + 1, 4 * q + 2, 0xFFFFFF);
            MeshSetFace(&mesh, 2 * q + 1, 4 * q, 4 * q + 2, 4 * q + 3, 0xFFFFFF);
        }
    }
    ~QuadMesh() { MeshFree(&mesh); }
};

TEST(RasterClip, FloorCrossingTheNearPlaneAndEveryEdge)
{
    // A floor 64 model units below the camera reaching from behind it to far ahead
    // and far beyond both sides, as two faces sharing a diagonal. Below the image of
    // its far edge every pixel is drawn once, and nothing above the horizon.
    const int32_t w = 1 << 20, y = 64, nearZ = -4096, farZ = 60000;
    QuadMesh floor({{-w, y, farZ}, {w, y, farZ}, {w, y, nearZ}, {-w, y, nearZ}});
    GuardedTarget target(160, 120);
    ASSERT_EQ(SurfaceRenderMesh(&target.surface, &floor.mesh, 0, 0, 0), 0);
    EXPECT_TRUE(target.BorderIntact());
    // The far edge: z = 60000 * 256, k = 120 * trunc(2^27 / 15884288) >> 5 = 30,
    // y = 16384 >> 5 = 512: (120 * 2^15 + 30 * 512) / 2^16 = 60.23 pixels, so the
    // rows from 60 (centre 60.5) down.
    for (int32_t row = 0; row < 120; row++)
        for (int32_t x = 0; x < 160; x++) {
            const uint16_t expected = row >= 60 ? 0xFFFF : 0;
            ASSERT_EQ(target.At(x, row), expected) << "pixel " << x << "," << row;
        }
}

struct ClipCase {
    const char* name;
    KitMeshVertex a, b, c;
    bool drawsSomething;
};

const ClipCase kClipCases[] = {
    // One corner behind the camera, two in front, reaching off every side.
    {"across the near plane", {-4000, -3000, -4000}, {9000, 500, 5000}, {-9000, 6000, 100}, true},
    // Corners in front but thousands of pixels beyond the target on all sides.
    {"beyond every edge", {-1000000, -1000000, 0}, {1000000, -1000000, 0}, {0, 1000000, 0}, true},
    // Wholly behind the camera: nothing, not even a mirrored image.
    {"behind the camera", {-1000, -1000, -3000}, {1000, -1000, -3000}, {0, 1000, -3000}, false},
    // Wholly to the right of the target.
    {"beside the target", {2000, 0, 0}, {3000, 0, 0}, {2000, 100, 0}, false},
    // Exactly on the near plane's far side: the corner at the camera itself.
    {"corner at the camera", {0, 0, -2048}, {500, 20, 10}, {-300, 400, 10}, true},
};

TEST(RasterClip, LargeFacesStayInsideTheTarget)
{
    for (const ClipCase& c : kClipCases) {
        // Both windings: exactly one of them is a front face, and a culled one
        // draws nothing.
        int32_t drawn[2] = {0, 0};
        for (int order = 0; order < 2; order++) {
            KitMesh mesh;
            ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, 3, 1), 0);
            MeshSetVertex(&mesh, 0, c.a.x, c.a.y, c.a.z);
            MeshSetVertex(&mesh, 1, c.b.x, c.b.y, c.b.z);
            MeshSetVertex(&mesh, 2, c.c.x, c.c.y, c.c.z);
            if (order == 0)
                MeshSetFace(&mesh, 0, 0, 1, 2, 0xFFFFFF);
            else
                MeshSetFace(&mesh, 0, 2, 1, 0, 0xFFFFFF);
            GuardedTarget target(64, 48);
            EXPECT_EQ(SurfaceRenderMesh(&target.surface, &mesh, 3, -2, 0), 0);
            EXPECT_TRUE(target.BorderIntact()) << c.name;
            drawn[order] = target.Count(0xFFFF);
            MeshFree(&mesh);
        }
        if (c.drawsSomething)
            EXPECT_NE(drawn[0] > 0, drawn[1] > 0) << c.name;
        else
            EXPECT_EQ(drawn[0] + drawn[1], 0) << c.name;
    }
}

TEST(RasterClip, FaceCoveringTheWholeTargetFillsEveryPixel)
{
    // In front of the camera and far beyond every edge: the guard band cuts it, and
    // the pieces still cover the target exactly.
    QuadMesh wall({{-1000000, -1000000, 100}, {1000000, -1000000, 100}, {1000000, 1000000, 100},
                   {-1000000, 1000000, 100}});
    GuardedTarget target(64, 48);
    ASSERT_EQ(SurfaceRenderMesh(&target.surface, &wall.mesh, 0, 0, 0), 0);
    EXPECT_EQ(target.Count(0xFFFF), 64 * 48);
    EXPECT_TRUE(target.BorderIntact());
}

TEST(RasterClip, ExtremeMeshesStayInsideTheTarget)
{
    // Random meshes at the limits of every input: coordinates, scale, angles,
    // translation and offset. Nothing may be written outside the target (and the
    // sanitizer build checks that no arithmetic overflows).
    std::mt19937 random(99);
    auto any = [&](int64_t lo, int64_t hi) { return int32_t(lo + int64_t(random() % uint64_t(hi - lo + 1))); };
    for (int round = 0; round < 300; round++) {
        const bool extreme = round % 3 == 0;
        const int32_t coord = extreme ? kKitMeshMaxCoord : 3000;
        KitMesh mesh;
        ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, 12, 20), 0);
        for (int32_t i = 0; i < 12; i++)
            ASSERT_EQ(MeshSetVertex(&mesh, i, any(-coord, coord), any(-coord, coord), any(-coord, coord)), 0);
        for (int32_t f = 0; f < 20; f++)
            ASSERT_EQ(MeshSetFace(&mesh, f, any(0, 11), any(0, 11), any(0, 11), 0xFFFFFF), 0);
        const int32_t scale = extreme ? kKitMeshMaxScale : 1 << 17;
        MeshScale(&mesh, any(-scale, scale), any(-scale, scale), any(-scale, scale));
        MeshRotate(&mesh, any(INT32_MIN, INT32_MAX), any(INT32_MIN, INT32_MAX), any(INT32_MIN, INT32_MAX));
        const int32_t move = extreme ? INT32_MAX : 1 << 20;
        MeshTranslate(&mesh, any(-move, move), any(-move, move), any(-move, move));
        GuardedTarget target(any(1, 90), any(1, 70));
        const int32_t offset = extreme ? INT32_MAX : 40;
        EXPECT_EQ(SurfaceRenderMesh(&target.surface, &mesh, any(-offset, offset), any(-offset, offset), 0), 0);
        EXPECT_TRUE(target.BorderIntact()) << "round " << round;
        MeshFree(&mesh);
    }
}

// --- The same pictures as the plain rasteriser -----------------------------------

// A target of random size and random pixels, with a copy that the reference
// draws into, and a texture of random size, pitch and pixels.
struct TwinTargets {
    TwinTargets(std::mt19937& random, int32_t width, int32_t height) : kit(width, height), reference(width, height)
    {
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                kit.surface.pixels[y * kit.surface.pitch + x] = reference.surface.pixels[y * reference.surface.pitch + x] =
                    uint16_t(random());
    }
    std::string Difference() const { return PictureDifference(kit.surface, reference.surface); }
    GuardedTarget kit, reference;
};

struct RandomTexture {
    RandomTexture(std::mt19937& random, int32_t width, int32_t height, int32_t pitch)
        : texels(size_t(pitch) * size_t(height))
    {
        for (uint16_t& t : texels)
            t = uint16_t(random());
        paint = {0, texels.data(), width, height, pitch};
    }
    std::vector<uint16_t> texels;
    RasterPaint paint;
};

// Corners are drawn around a centre within the target; kinds differ in how far
// they spread (1/1024 pixel), how they snap and how they are placed.
enum class Shape { Spread, Degenerate, Huge };
struct TriangleKind {
    const char* name;
    Shape shape;
    int64_t spreadX, spreadY;   // corners within +-spread of the centre
    int64_t snap;               // corners on multiples of this
    int64_t margin;             // the centre lies within this beyond the target's sides
};

const TriangleKind kTriangleKinds[] = {
    {"within a pixel", Shape::Spread, 1400, 1400, 1, 0},
    {"a few pixels", Shape::Spread, 6000, 6000, 1, 0},
    {"narrow and tall", Shape::Spread, 3000, 60000, 1, 0},
    {"wide and flat", Shape::Spread, 60000, 3000, 1, 0},
    {"tens of pixels", Shape::Spread, 50000, 50000, 1, 0},
    {"a few pixels, on whole and half pixels", Shape::Spread, 4000, 4000, 512, 0},
    {"on whole and half pixels", Shape::Spread, 12000, 12000, 512, 0},
    {"on whole pixels", Shape::Spread, 30000, 30000, 1024, 0},
    {"across the target's sides", Shape::Spread, 20000, 20000, 1, 16 * 1024},
    {"far beyond every side", Shape::Spread, 400000, 400000, 1, 0},
    {"degenerate", Shape::Degenerate, 30000, 30000, 1, 0},
    {"as large as the guard band", Shape::Huge, 0, 0, 1, 0},
};

TEST(RasterFillTriangle, SameAsThePlainRasteriserForEveryKindOfTriangle)
{
    std::mt19937 random(1234567);
    auto any = [&](int64_t lo, int64_t hi) { return lo + int64_t(random() % uint64_t(hi - lo + 1)); };
    for (const TriangleKind& kind : kTriangleKinds) {
        for (int round = 0; round < 400; round++) {
            const int32_t width = int32_t(any(1, 80)), height = int32_t(any(1, 60));
            const int64_t centreX = any(-kind.margin, width * 1024 + kind.margin);
            const int64_t centreY = any(-kind.margin, height * 1024 + kind.margin);
            RasterScreenCorner c[3];
            for (RasterScreenCorner& corner : c) {
                if (kind.shape == Shape::Huge) {
                    corner.x = any(-kRasterGuard, kRasterGuard);
                    corner.y = any(-kRasterGuard, kRasterGuard);
                } else {
                    corner.x = (centreX + any(-kind.spreadX, kind.spreadX)) / kind.snap * kind.snap;
                    corner.y = (centreY + any(-kind.spreadY, kind.spreadY)) / kind.snap * kind.snap;
                }
            }
            if (kind.shape == Shape::Degenerate) {
                // The third corner on the line through the first two (or on one of them).
                const int64_t t = any(-2, 3);
                c[2].x = c[0].x + (c[1].x - c[0].x) * t;
                c[2].y = c[0].y + (c[1].y - c[0].y) * t;
                if (round % 3 == 0)
                    c[1] = c[0];
            }
            // Texture positions as a mesh gives them: 1/256 of the side, some
            // beyond the texture so that the edge texels are clamped to.
            const int32_t tw = int32_t(any(1, 40)), th = int32_t(any(1, 30));
            RandomTexture texture(random, tw, th, tw + int32_t(any(0, 5)));
            for (RasterScreenCorner& corner : c) {
                corner.u = double(any(-512, 768)) * tw / 256.0;
                corner.v = double(any(-512, 768)) * th / 256.0;
            }
            const bool textured = round % 2 == 0;
            const RasterPaint flat = {uint16_t(random()), nullptr, 0, 0, 0};
            const RasterPaint& paint = textured ? texture.paint : flat;
            raster_reference::ScreenCorner rc[3];
            for (int i = 0; i < 3; i++)
                rc[i] = {c[i].x, c[i].y, c[i].u, c[i].v};
            const raster_reference::Paint rp = {paint.color, paint.texels, paint.width, paint.height, paint.pitch};

            TwinTargets targets(random, width, height);
            RasterFillTriangle(&targets.kit.surface, c, paint);
            raster_reference::FillTriangle(&targets.reference.surface, rc, rp);
            ASSERT_EQ(targets.Difference(), "") << kind.name << ", round " << round << ", corners (" << c[0].x << ", "
                                                << c[0].y << ") (" << c[1].x << ", " << c[1].y << ") (" << c[2].x
                                                << ", " << c[2].y << ")";
            ASSERT_TRUE(targets.kit.BorderIntact()) << kind.name << ", round " << round;
        }
    }
}

// Long triangles seen through a target of a few rows or columns: their box of
// centres is small, their edge values are not, so they must not be filled as
// small triangles are (in 32 bits).
struct ThroughSmallTargetCase {
    const char* name;
    int32_t width, height;
    int64_t spreadX, spreadY;   // corners within +-spread of the target's centre, 1/1024 pixel
};

const ThroughSmallTargetCase kThroughSmallTargetCases[] = {
    {"narrow and long, 4 x 30", 4, 30, 3000, 400000},
    {"narrow and long, 8 x 16", 8, 16, 3000, 400000},
    {"narrow and long through one row", 40, 1, 3000, 400000},
    {"flat and long, 6 x 4", 6, 4, 400000, 3000},
    {"flat and long through one column", 1, 20, 400000, 3000},
    {"huge, 4 x 4", 4, 4, 400000, 400000},
};

TEST(RasterFillTriangle, LongTrianglesThroughASmallTargetAsThePlainRasteriser)
{
    std::mt19937 random(24680);
    auto any = [&](int64_t lo, int64_t hi) { return lo + int64_t(random() % uint64_t(hi - lo + 1)); };
    RandomTexture texture(random, 16, 16, 16);
    for (const ThroughSmallTargetCase& test : kThroughSmallTargetCases) {
        int drawn = 0;
        for (int round = 0; round < 300; round++) {
            RasterScreenCorner c[3];
            raster_reference::ScreenCorner rc[3];
            for (int i = 0; i < 3; i++) {
                c[i].x = test.width * 512 + any(-test.spreadX, test.spreadX);
                c[i].y = test.height * 512 + any(-test.spreadY, test.spreadY);
                c[i].u = double(any(0, 4096)) / 256.0;
                c[i].v = double(any(0, 4096)) / 256.0;
                rc[i] = {c[i].x, c[i].y, c[i].u, c[i].v};
            }
            const raster_reference::Paint rp = {0, texture.paint.texels, 16, 16, 16};
            TwinTargets targets(random, test.width, test.height);
            const KitSurface& picture = targets.reference.surface;
            const std::vector<uint16_t> before(picture.pixels, picture.pixels + picture.pitch * picture.height);
            RasterFillTriangle(&targets.kit.surface, c, texture.paint);
            raster_reference::FillTriangle(&targets.reference.surface, rc, rp);
            ASSERT_EQ(targets.Difference(), "") << test.name << ", round " << round;
            drawn += !std::equal(before.begin(), before.end(), picture.pixels);
        }
        // The cases are only worth their name when many of them draw.
        EXPECT_GT(drawn, 30) << test.name;
    }
}

// A span's first pixel takes its texture position from the plane and the others
// step from it, so a row must start from its own first pixel. These triangles'
// rows start at different columns of their boxes, and their texture runs a third
// (or a fifth) of a texel a pixel, so that the positions fall on texel edges near
// pixel centres, where the plane's value and the stepped one pick different
// texels. Each is drawn at many whole and part pixel places.
struct SpanStartCase {
    const char* name;
    int64_t corner[3][2];   // 1/1024 pixel
    double perPixel;        // texels a pixel, along x and y
};

const SpanStartCase kSpanStartCases[] = {
    {"4 columns, left edge leaning right", {{0, 0}, {3500, 2900}, {0, 3800}}, 1.0 / 3.0},
    {"4 columns, left edge leaning left", {{3000, 0}, {3900, 3900}, {0, 3900}}, 1.0 / 3.0},
    {"4 columns, both edges leaning", {{1800, 0}, {3900, 3000}, {100, 3900}}, 1.0 / 5.0},
    {"4 columns, 16 rows", {{0, 0}, {3900, 14000}, {200, 15800}}, 1.0 / 3.0},
    {"4 columns, 30 rows", {{3900, 0}, {3500, 30000}, {0, 15000}}, 1.0 / 5.0},
    {"8 columns, 10 rows", {{2000, 0}, {7900, 6000}, {0, 9900}}, 1.0 / 3.0},
    {"8 columns, 30 rows", {{7900, 0}, {6000, 30000}, {0, 12000}}, 1.0 / 5.0},
    {"4 columns, 40 rows", {{0, 0}, {3900, 39000}, {200, 40800}}, 1.0 / 3.0},
    {"wide", {{0, 0}, {20000, 9000}, {4000, 9500}}, 1.0 / 3.0},
};

TEST(RasterFillTriangle, EveryRowStartsItsTexelsFromItsOwnFirstPixel)
{
    std::mt19937 random(7654321);
    RandomTexture texture(random, 16, 16, 16);
    for (const SpanStartCase& test : kSpanStartCases) {
        for (int64_t place = 0; place < 48; place++) {
            const int64_t ox = 1024 * (place % 6) + 256 * (place / 12), oy = 1024 * (place / 6 % 2) + 128 * (place / 12);
            RasterScreenCorner c[3];
            raster_reference::ScreenCorner rc[3];
            for (int i = 0; i < 3; i++) {
                c[i].x = test.corner[i][0] + ox + 512;
                c[i].y = test.corner[i][1] + oy + 512;
                c[i].u = double(test.corner[i][0] + ox) / 1024.0 * test.perPixel;
                c[i].v = double(test.corner[i][1] + oy) / 1024.0 * test.perPixel;
                rc[i] = {c[i].x, c[i].y, c[i].u, c[i].v};
            }
            const raster_reference::Paint rp = {0, texture.paint.texels, 16, 16, 16};
            TwinTargets targets(random, 40, 50);
            RasterFillTriangle(&targets.kit.surface, c, texture.paint);
            raster_reference::FillTriangle(&targets.reference.surface, rc, rp);
            ASSERT_EQ(targets.Difference(), "") << test.name << ", place " << place;
        }
    }
}

// A random mesh: vertices within +-coord model units, faces among them, half of
// them textured (from one of two textures), the rest flat in random colours.
struct RandomMesh {
    RandomMesh(std::mt19937& random, int32_t vertices, int32_t faces, int32_t coord)
        : textures{RandomTexture(random, 16, 8, 19), RandomTexture(random, 5, 13, 5)}
    {
        auto any = [&](int64_t lo, int64_t hi) { return int32_t(lo + int64_t(random() % uint64_t(hi - lo + 1))); };
        for (int i = 0; i < 2; i++) {
            surfaces[i].pixels = textures[i].texels.data();
            surfaces[i].width = textures[i].paint.width;
            surfaces[i].height = textures[i].paint.height;
            surfaces[i].pitch = textures[i].paint.pitch;
        }
        EXPECT_EQ(DisplayCreateMesh(nullptr, &mesh, vertices, faces), 0);
        for (int32_t i = 0; i < vertices; i++)
            MeshSetVertex(&mesh, i, any(-coord, coord), any(-coord, coord), any(-coord, coord));
        for (int32_t f = 0; f < faces; f++) {
            MeshSetFace(&mesh, f, any(0, vertices - 1), any(0, vertices - 1), any(0, vertices - 1),
                        uint32_t(random()) & 0xFFFFFF);
            if (f % 2 == 0)
                MeshSetFaceTexture(&mesh, f, &surfaces[f % 4 / 2], any(-300, 556), any(-300, 556), any(-300, 556),
                                   any(-300, 556), any(-300, 556), any(-300, 556));
        }
    }
    ~RandomMesh() { MeshFree(&mesh); }
    RandomTexture textures[2];
    KitSurface surfaces[2];   // over the textures' texels, not owned
    KitMesh mesh;
};

// Draws the mesh with the kit and with the reference onto the same random
// background and says how the pictures differ.
std::string CompareRender(std::mt19937& random, KitMesh* mesh, int32_t width, int32_t height, int32_t offsetX,
                          int32_t offsetY, uint32_t flags)
{
    TwinTargets targets(random, width, height);
    const int kit = SurfaceRenderMesh(&targets.kit.surface, mesh, offsetX, offsetY, flags);
    const int reference = raster_reference::Render(&targets.reference.surface, mesh, offsetX, offsetY, flags);
    if (kit != reference)
        return "status " + std::to_string(kit) + " against " + std::to_string(reference);
    if (!targets.kit.BorderIntact())
        return "a write outside the target";
    return targets.Difference();
}

TEST(SurfaceRenderMesh, SameAsThePlainRasteriserOnRandomMeshes)
{
    // Random meshes, transforms and offsets: in front of the camera, across the
    // near plane and beyond the target's sides, into targets of random sizes.
    std::mt19937 random(424242);
    auto any = [&](int64_t lo, int64_t hi) { return int32_t(lo + int64_t(random() % uint64_t(hi - lo + 1))); };
    for (int round = 0; round < 600; round++) {
        RandomMesh m(random, 16, 40, round % 4 == 0 ? 20000 : 1500);
        MeshScale(&m.mesh, any(1 << 14, 1 << 17), any(1 << 14, 1 << 17), any(-(1 << 17), 1 << 17));
        MeshRotate(&m.mesh, any(0, 4095), any(0, 4095), any(0, 4095));
        MeshTranslate(&m.mesh, any(-300000, 300000), any(-300000, 300000), any(-400000, 1000000));
        const uint32_t flags = round % 3 == 0 ? 0u : uint32_t(KIT_MESH_TEXTURED);
        ASSERT_EQ(CompareRender(random, &m.mesh, any(1, 200), any(1, 150), any(-30, 30), any(-30, 30), flags), "")
            << "round " << round;
    }
}

TEST(SurfaceRenderMesh, WhatARenderKeepsForTheNextFollowsEveryChangeToTheMesh)
{
    // One mesh drawn again and again, as a figure is: the rotated vertices and
    // the depth order kept from the last render must follow every change that
    // is not only a move, and a move alone must reuse them correctly.
    using Change = void (*)(KitMesh*, std::mt19937&);
    struct Case {
        const char* name;
        Change change;
    } cases[] = {
        {"moved", [](KitMesh* m, std::mt19937& r) { MeshTranslate(m, int32_t(r() % 40000) - 20000, 3000, 9000); }},
        {"moved in depth only", [](KitMesh* m, std::mt19937&) { MeshTranslate(m, 0, 0, 70000); }},
        {"turned", [](KitMesh* m, std::mt19937& r) { MeshRotate(m, 0, int32_t(r() % 400) + 1, 0); }},
        {"scaled", [](KitMesh* m, std::mt19937&) { MeshScale(m, 70000, 65536, 60000); }},
        {"a vertex set", [](KitMesh* m, std::mt19937& r) { MeshSetVertex(m, 3, int32_t(r() % 2000) - 1000, 900, -700); }},
        {"a face's corners set", [](KitMesh* m, std::mt19937&) { MeshSetFace(m, 5, 0, 7, 11, 0x00FF00); }},
        {"a vertex written during an update",
         [](KitMesh* m, std::mt19937&) {
             MeshBeginUpdate(m);
             m->vertices[2] = {-1400, -1300, 1200};
             MeshEndUpdate(m);
         }},
        {"the same transform again", [](KitMesh* m, std::mt19937&) {
             const int32_t s[3] = {m->scale[0], m->scale[1], m->scale[2]};
             const int32_t a[3] = {m->rotation[0], m->rotation[1], m->rotation[2]};
             const int32_t t[3] = {m->translation[0], m->translation[1], m->translation[2]};
             MeshResetTransform(m);
             MeshScale(m, s[0], s[1], s[2]);
             MeshRotate(m, a[0], a[1], a[2]);
             MeshTranslate(m, t[0], t[1], t[2]);
         }},
    };
    std::mt19937 random(2027);
    RandomMesh m(random, 16, 40, 1500);
    MeshRotate(&m.mesh, 300, 1200, 40);
    MeshTranslate(&m.mesh, 0, 0, 200000);
    ASSERT_EQ(CompareRender(random, &m.mesh, 160, 120, 0, 0, KIT_MESH_TEXTURED), "");
    for (int round = 0; round < 3; round++)
        for (const Case& c : cases) {
            c.change(&m.mesh, random);
            ASSERT_EQ(CompareRender(random, &m.mesh, 160, 120, 0, 0, KIT_MESH_TEXTURED), "")
                << c.name << ", round " << round;
        }
}

TEST(SurfaceRenderMesh, SameAsThePlainRasteriserWhateverTheSpreadOfDepths)
{
    // The faces are sorted back to front by their depth sums, equal sums in face
    // order: all at one depth, all but one close together with one far away (one
    // crowded run of depths), and a row of depths far apart.
    struct Case {
        const char* name;
        int32_t nearZ, farZ;   // depth of the first faces and of the last one
        bool spread;           // each face at its own depth between them
    } cases[] = {
        {"one depth", 500, 500, false},
        {"one far face", 0, 900000, false},
        {"far apart", -1000, 1000000, true},
    };
    std::mt19937 random(77);
    for (const Case& c : cases) {
        const int32_t faces = 60;
        KitMesh mesh;
        ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, faces * 3, faces), 0);
        for (int32_t f = 0; f < faces; f++) {
            const int32_t z = c.spread ? c.nearZ + (c.farZ - c.nearZ) / faces * f : f == faces - 1 ? c.farZ : c.nearZ;
            // Overlapping triangles around the centre, each a little off the last.
            const int32_t x = int32_t(random() % 200) - 100, y = int32_t(random() % 200) - 100;
            MeshSetVertex(&mesh, 3 * f, x - 300, y - 200, z);
            MeshSetVertex(&mesh, 3 * f + 1, x + 300, y - 100, z);
            MeshSetVertex(&mesh, 3 * f + 2, x, y + 300, z);
            MeshSetFace(&mesh, f, 3 * f, 3 * f + 1, 3 * f + 2, uint32_t(random()) & 0xFFFFFF);
        }
        EXPECT_EQ(CompareRender(random, &mesh, 160, 120, 0, 0, 0), "") << c.name;
        MeshFree(&mesh);
    }
}

// --- Coverage ---------------------------------------------------------------------

TEST(SurfaceRenderMeshCoverage, MarksExactlyThePixelsDrawn)
{
    // Drawn over two different backgrounds, a pixel the render drew is the same in
    // both pictures and an undrawn one differs; the coverage must tell them apart
    // and leave the bytes of undrawn pixels as they were.
    std::mt19937 random(5);
    for (int round = 0; round < 100; round++) {
        RandomMesh m(random, 12, 24, 1500);
        MeshRotate(&m.mesh, int32_t(random() % 4096), int32_t(random() % 4096), 0);
        MeshTranslate(&m.mesh, 0, 0, int32_t(random() % 400000));
        const int32_t width = 64, height = 48;
        GuardedTarget black(width, height), white(width, height);
        SurfaceFillRect(&white.surface, nullptr, 0xFFFFFF);
        std::vector<uint8_t> coverage(size_t(width * height), 7);
        ASSERT_EQ(SurfaceRenderMeshCoverage(&black.surface, &m.mesh, 0, 0, KIT_MESH_TEXTURED, coverage.data()), 0);
        ASSERT_EQ(SurfaceRenderMesh(&white.surface, &m.mesh, 0, 0, KIT_MESH_TEXTURED), 0);
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++) {
                const bool drawn = black.At(x, y) == white.At(x, y);
                ASSERT_EQ(coverage[size_t(y * width + x)], drawn ? 255 : 7)
                    << "round " << round << ", pixel " << x << "," << y;
            }
    }
}

TEST(SurfaceCutOut, PutsBackExactlyTheMarkedPixelsOntoAnySurface)
{
    struct Case {
        const char* name;
        KitRect marked;   // a box of marked pixels, and one more pixel at (extraX, extraY)
        int32_t extraX, extraY;
        KitRect box;      // the cut-out's box
    } cases[] = {
        {"one pixel", {5, 4, 6, 5}, 5, 4, {5, 4, 6, 5}},
        {"a box and a pixel apart", {2, 3, 7, 6}, 10, 8, {2, 3, 11, 9}},
        {"the whole picture", {0, 0, 12, 10}, 0, 0, {0, 0, 12, 10}},
        {"touching the last row and column", {9, 6, 12, 10}, 11, 9, {9, 6, 12, 10}},
    };
    std::mt19937 random(3);
    for (const Case& c : cases) {
        GuardedTarget source(12, 10), onto(12, 10);
        std::vector<uint8_t> coverage(120, 0);
        for (int32_t y = 0; y < 10; y++)
            for (int32_t x = 0; x < 12; x++) {
                source.surface.pixels[y * source.surface.pitch + x] = uint16_t(random());
                onto.surface.pixels[y * onto.surface.pitch + x] = uint16_t(random());
                const bool marked = (x >= c.marked.left && x < c.marked.right && y >= c.marked.top &&
                                     y < c.marked.bottom) || (x == c.extraX && y == c.extraY);
                coverage[size_t(y * 12 + x)] = marked ? uint8_t(1 + random() % 255) : 0;
            }
        std::vector<uint16_t> before(120);
        for (int32_t i = 0; i < 120; i++)
            before[size_t(i)] = onto.At(i % 12, i / 12);
        KitAlphaSurface cut;
        KitRect box;
        ASSERT_EQ(SurfaceCutOut(&source.surface, coverage.data(), &cut, &box), 0) << c.name;
        EXPECT_EQ(box.left, c.box.left) << c.name;
        EXPECT_EQ(box.top, c.box.top) << c.name;
        EXPECT_EQ(box.right, c.box.right) << c.name;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.name;
        ASSERT_EQ(SurfaceBltAlpha(&onto.surface, box.left, box.top, &cut, nullptr), 0);
        for (int32_t i = 0; i < 120; i++) {
            const int32_t x = i % 12, y = i / 12;
            EXPECT_EQ(onto.At(x, y), coverage[size_t(i)] ? source.At(x, y) : before[size_t(i)])
                << c.name << ", pixel " << x << "," << y;
        }
        EXPECT_TRUE(onto.BorderIntact());
        AlphaSurfaceFree(&cut);
    }
}

TEST(SurfaceCutOut, NothingMarkedAndBadArguments)
{
    GuardedTarget source(8, 8);
    std::vector<uint8_t> coverage(64, 0);
    KitAlphaSurface cut;
    ASSERT_EQ(SurfaceCreate(&cut.color, 3, 3), 0);   // emptied by the cut-out
    KitRect box = {1, 2, 3, 4};
    EXPECT_EQ(SurfaceCutOut(&source.surface, coverage.data(), &cut, &box), 0);
    EXPECT_EQ(cut.color.pixels, nullptr);
    EXPECT_EQ(box.right - box.left, 0);
    EXPECT_EQ(SurfaceCutOut(nullptr, coverage.data(), &cut, &box), 4);
    EXPECT_EQ(SurfaceCutOut(&source.surface, nullptr, &cut, &box), 4);
    EXPECT_EQ(SurfaceCutOut(&source.surface, coverage.data(), nullptr, &box), 4);
    EXPECT_EQ(SurfaceCutOut(&source.surface, coverage.data(), &cut, nullptr), 4);
}

}  // namespace
