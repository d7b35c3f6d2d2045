// KitMesh: creation and its statuses, the setters' bounds, the transform's order
// and directions, where vertices land, culling by winding, the face sort, texture
// sampling and the flat fallbacks, and a textured cube against its reference picture.
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/display.h"
#include "kit/mesh.h"
#include "kit/raster.h"
#include "kit/surface.h"

namespace {

// A 320 x 240 display whose back buffer is the target.
struct Display320 {
    KitDisplay display;
    Display320() { EXPECT_EQ(SurfaceCreate(&display.backBuffer, 320, 240), 0); }
    ~Display320() { SurfaceFree(&display.backBuffer); }
    KitSurface* target() { return &display.backBuffer; }
    uint16_t At(int32_t x, int32_t y) { return display.backBuffer.pixels[y * display.backBuffer.pitch + x]; }
};

// The first drawn pixel in reading order, or (-1, -1).
void FirstDrawn(const KitSurface& s, int32_t* x, int32_t* y)
{
    for (int32_t j = 0; j < s.height; j++)
        for (int32_t i = 0; i < s.width; i++)
            if (s.pixels[j * s.pitch + i]) {
                *x = i;
                *y = j;
                return;
            }
    *x = *y = -1;
}

int32_t CountDrawn(const KitSurface& s)
{
    int32_t n = 0;
    for (int32_t j = 0; j < s.height; j++)
        for (int32_t i = 0; i < s.width; i++)
            n += s.pixels[j * s.pitch + i] != 0;
    return n;
}

void Clear(KitSurface* s)
{
    for (int32_t j = 0; j < s->height; j++)
        for (int32_t i = 0; i < s->width; i++)
            s->pixels[j * s->pitch + i] = 0;
}

TEST(DisplayCreateMesh, Statuses)
{
    struct Case {
        int32_t vertices, faces;
        int status;
    } cases[] = {
        {3, 1, 0}, {0, 0, 0}, {kKitMeshMaxCount, 0, 0},
        {-1, 0, 4}, {3, -1, 4}, {0, 1, 4}, {kKitMeshMaxCount + 1, 1, 4}, {3, kKitMeshMaxCount + 1, 4},
    };
    for (const Case& c : cases) {
        KitMesh mesh;
        EXPECT_EQ(DisplayCreateMesh(nullptr, &mesh, c.vertices, c.faces), c.status)
            << c.vertices << " vertices, " << c.faces << " faces";
        EXPECT_EQ(mesh.vertexCount, c.status == 0 ? c.vertices : 0);
        EXPECT_EQ(mesh.faceCount, c.status == 0 ? c.faces : 0);
        MeshFree(&mesh);
    }
    EXPECT_EQ(DisplayCreateMesh(nullptr, nullptr, 3, 1), 4);
}

TEST(DisplayCreateMesh, StartsWhiteUntexturedWithAnIdentityTransformAndReplacesOldContents)
{
    Display320 d;
    KitMesh mesh;
    ASSERT_EQ(DisplayCreateMesh(&d.display, &mesh, 4, 2), 0);
    EXPECT_EQ(mesh.focalSide, 240);
    MeshScale(&mesh, 2 << 16, 2 << 16, 2 << 16);
    ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, 3, 1), 0);   // frees the first arrays
    EXPECT_EQ(mesh.focalSide, 0);
    EXPECT_EQ(mesh.faces[0].color, 0xFFFFFFu);
    EXPECT_EQ(mesh.faces[0].texture, nullptr);
    EXPECT_EQ(mesh.scale[0], 65536);
    MeshFree(&mesh);
    MeshFree(&mesh);
    EXPECT_EQ(mesh.vertices, nullptr);
}

TEST(KitMesh, SettersRejectIndicesAndValuesOutsideTheMesh)
{
    KitMesh mesh;
    ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, 3, 2), 0);
    const int32_t big = kKitMeshMaxCoord + 1;
    EXPECT_EQ(MeshSetVertex(&mesh, 2, 1, 2, 3), 0);
    EXPECT_EQ(MeshSetVertex(&mesh, 3, 1, 2, 3), 4);
    EXPECT_EQ(MeshSetVertex(&mesh, -1, 1, 2, 3), 4);
    EXPECT_EQ(MeshSetVertex(&mesh, 0, big, 0, 0), 4);
    EXPECT_EQ(MeshSetVertex(&mesh, 0, 0, 0, -big), 4);
    EXPECT_EQ(MeshSetFace(&mesh, 1, 0, 1, 2, 0x123456), 0);
    EXPECT_EQ(MeshSetFace(&mesh, 1, 0, 3, 2, 0x654321), 4);   // vertex 3 does not exist
    EXPECT_EQ(MeshSetFace(&mesh, 1, -1, 1, 2, 0x654321), 4);
    EXPECT_EQ(MeshSetFace(&mesh, 2, 0, 1, 2, 0x654321), 4);   // face 2 does not exist
    EXPECT_EQ(MeshSetFaceTexture(&mesh, 2, nullptr, 0, 0, 0, 0, 0, 0), 4);
    EXPECT_EQ(MeshSetFaceTexture(&mesh, -1, nullptr, 0, 0, 0, 0, 0, 0), 4);
    EXPECT_EQ(MeshSetVertex(nullptr, 0, 0, 0, 0), 4);
    // What was refused changed nothing.
    EXPECT_EQ(mesh.vertices[2].x, 1);
    EXPECT_EQ(mesh.vertices[0].x, 0);
    EXPECT_EQ(mesh.faces[1].index[1], 1);
    EXPECT_EQ(mesh.faces[1].color, 0x123456u);
    MeshFree(&mesh);
}

TEST(KitMesh, UpdatesNestAndARenderWaitsForTheirEnd)
{
    Display320 d;
    KitMesh mesh;
    ASSERT_EQ(DisplayCreateMesh(&d.display, &mesh, 3, 1), 0);
    EXPECT_EQ(MeshEndUpdate(&mesh), 4);
    EXPECT_EQ(MeshBeginUpdate(&mesh), 0);
    EXPECT_EQ(MeshBeginUpdate(&mesh), 0);
    EXPECT_EQ(MeshEndUpdate(&mesh), 0);
    EXPECT_EQ(SurfaceRenderMesh(d.target(), &mesh, 0, 0, 0), 1);
    EXPECT_EQ(MeshEndUpdate(&mesh), 0);
    EXPECT_EQ(SurfaceRenderMesh(d.target(), &mesh, 0, 0, 0), 0);
    EXPECT_EQ(SurfaceRenderMesh(nullptr, &mesh, 0, 0, 0), 4);
    EXPECT_EQ(SurfaceRenderMesh(d.target(), nullptr, 0, 0, 0), 4);
    KitSurface empty;
    EXPECT_EQ(SurfaceRenderMesh(&empty, &mesh, 0, 0, 0), 0);
    MeshFree(&mesh);
}

struct TransformCase {
    const char* what;
    KitMeshVertex vertex;           // model units
    int32_t scale[3];               // 16.16
    int32_t rotation[3];            // x, y, z in 1/4096 turn
    int32_t translation[3];
    int64_t expected[3];            // camera space, 1/256 model unit
};

const TransformCase kTransformCases[] = {
    {"model units become 1/256", {100, -3, 7}, {65536, 65536, 65536}, {0, 0, 0}, {0, 0, 0}, {25600, -768, 1792}},
    {"scale 0.5 on x", {100, 100, 100}, {32768, 65536, 65536}, {0, 0, 0}, {0, 0, 0}, {12800, 25600, 25600}},
    // About z: x' = x c - y s, y' = x s + y c; a point on the right moves down.
    {"quarter turn about z", {100, 0, 0}, {65536, 65536, 65536}, {0, 0, 1024}, {0, 0, 0}, {0, 25600, 0}},
    // About y: z' = x s + z c; a point on the right moves away.
    {"quarter turn about y", {100, 0, 0}, {65536, 65536, 65536}, {0, 1024, 0}, {0, 0, 0}, {0, 0, 25600}},
    // About x: z' = y s + z c; a point below moves away.
    {"quarter turn about x", {0, 100, 0}, {65536, 65536, 65536}, {1024, 0, 0}, {0, 0, 0}, {0, 0, 25600}},
    // y before x: (100, 0, 0) -> (0, 0, 100) -> (0, -100, 0). The other order would give (0, 0, 100).
    {"y then x", {100, 0, 0}, {65536, 65536, 65536}, {1024, 1024, 0}, {0, 0, 0}, {0, -25600, 0}},
    // z before y: (0, 100, 0) -> (-100, 0, 0) -> (0, 0, -100). The other order would give (-100, 0, 0).
    {"z then y", {0, 100, 0}, {65536, 65536, 65536}, {0, 1024, 1024}, {0, 0, 0}, {0, 0, -25600}},
    // Scale before rotation: (100, 0, 0) -> (200, 0, 0) -> (0, 200, 0).
    {"scale then rotation", {100, 0, 0}, {131072, 65536, 65536}, {0, 0, 1024}, {0, 0, 0}, {0, 51200, 0}},
    // Translation after rotation: it is not turned.
    {"rotation then translation", {0, 0, 0}, {65536, 65536, 65536}, {0, 0, 1024}, {1000, 0, 0}, {1000, 0, 0}},
    // Facing 90 degrees with the model turned upright (half a turn about x): a
    // model looking along -z looks to the right, the way she walks.
    {"the heroine's facing", {0, 0, -100}, {65536, 65536, 65536}, {2048, 1024, 0}, {0, 0, 0}, {25600, 0, 0}},
    // The game's angles run past a turn: 92160 is 22.5 turns, a half turn about x and y.
    {"angles modulo a turn", {10, 20, 30}, {65536, 65536, 65536}, {92160, 92160, 0}, {0, 0, 0}, {-2560, -5120, 7680}},
};

TEST(KitMesh, TransformOrderAndDirections)
{
    for (const TransformCase& c : kTransformCases) {
        KitMesh mesh;
        ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, 1, 0), 0);
        MeshScale(&mesh, c.scale[0], c.scale[1], c.scale[2]);
        MeshRotate(&mesh, c.rotation[0], c.rotation[1], c.rotation[2]);
        MeshTranslate(&mesh, c.translation[0], c.translation[1], c.translation[2]);
        RasterTransform transform;
        RasterMakeTransform(&mesh, &transform);
        int64_t p[3];
        RasterTransformPoint(transform, c.vertex, p);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(p[i], c.expected[i]) << c.what << ", axis " << i;
        MeshFree(&mesh);
    }
}

TEST(KitMesh, TransformOperationsAccumulate)
{
    KitMesh mesh;
    ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, 1, 0), 0);
    MeshRotate(&mesh, 4000, -1, 100);
    MeshRotate(&mesh, 200, 2, -200);
    EXPECT_EQ(mesh.rotation[0], 104);
    EXPECT_EQ(mesh.rotation[1], 1);
    EXPECT_EQ(mesh.rotation[2], 3996);
    EXPECT_EQ(MeshScale(&mesh, 0x8000, 3 << 16, -(1 << 16)), 0);
    EXPECT_EQ(MeshScale(&mesh, 0x8000, 1 << 16, 1 << 16), 0);
    EXPECT_EQ(mesh.scale[0], 0x4000);
    EXPECT_EQ(mesh.scale[1], 3 << 16);
    EXPECT_EQ(mesh.scale[2], -(1 << 16));
    EXPECT_EQ(MeshScale(&mesh, 1 << 30, 1, 1), 4);   // beyond the limit: nothing changes
    EXPECT_EQ(mesh.scale[1], 3 << 16);
    MeshTranslate(&mesh, INT32_MAX, -5, 0);
    MeshTranslate(&mesh, 10, -INT32_MAX, 0);
    EXPECT_EQ(mesh.translation[0], INT32_MAX);
    EXPECT_EQ(mesh.translation[1], INT32_MIN);
    EXPECT_EQ(MeshResetTransform(&mesh), 0);
    EXPECT_EQ(mesh.scale[0], 65536);
    EXPECT_EQ(mesh.rotation[2], 0);
    EXPECT_EQ(mesh.translation[0], 0);
    MeshFree(&mesh);
}

struct LandingCase {
    KitMeshVertex vertex;           // model units, identity transform
    int32_t pixelX, pixelY;         // pixel whose centre is nearest, from the formula
};

// On the 320 x 240 display (F = 240), computed from the formula by hand; the
// pixel drawn first is the one whose centre is at or after the corner:
// ceil(p - 0.5) on each axis.
const LandingCase kLandingCases[] = {
    // z = 0, k = 1920: (160.0, 120.0).
    {{0, 0, 0}, 160, 120},
    // (10485760 + 1920 * 800) / 2^16 = 183.44; (7864320 - 1920 * 400) / 2^16 = 108.28.
    {{100, -50, 0}, 183, 108},
    // z = 2048 units = 2^19: k = 960; (10485760 + 960 * 8000) / 2^16 = 277.19.
    {{1000, 0, 2048}, 277, 120},
    // z = 256000: trunc(2^27 / 780288) = 172, k = 1290;
    // (10485760 - 1290 * 4800) / 2^16 = 65.52 and (7864320 + 1290 * 2400) / 2^16 = 167.24.
    {{-600, 300, 1000}, 66, 167},
};

TEST(SurfaceRenderMesh, VerticesLandWhereTheProjectionPutsThem)
{
    for (const LandingCase& c : kLandingCases) {
        Display320 d;
        KitMesh mesh;
        ASSERT_EQ(DisplayCreateMesh(&d.display, &mesh, 3, 1), 0);
        // A right angle at the vertex: its top and left edges meet there.
        const KitMeshVertex& v = c.vertex;
        MeshSetVertex(&mesh, 0, v.x, v.y, v.z);
        MeshSetVertex(&mesh, 1, v.x + 40, v.y, v.z);
        MeshSetVertex(&mesh, 2, v.x, v.y + 40, v.z);
        MeshSetFace(&mesh, 0, 0, 1, 2, 0xFFFFFF);
        ASSERT_EQ(SurfaceRenderMesh(d.target(), &mesh, 0, 0, 0), 0);
        int32_t x, y;
        FirstDrawn(d.display.backBuffer, &x, &y);
        EXPECT_EQ(x, c.pixelX) << "vertex " << v.x << "," << v.y << "," << v.z;
        EXPECT_EQ(y, c.pixelY) << "vertex " << v.x << "," << v.y << "," << v.z;
        // The offset moves the picture by whole pixels.
        Clear(d.target());
        ASSERT_EQ(SurfaceRenderMesh(d.target(), &mesh, -7, 5, 0), 0);
        FirstDrawn(d.display.backBuffer, &x, &y);
        EXPECT_EQ(x, c.pixelX - 7);
        EXPECT_EQ(y, c.pixelY + 5);
        MeshFree(&mesh);
    }
}

TEST(SurfaceRenderMesh, AFileTriangleHandedOverReversedFacesTheCamera)
{
    // A triangle of a model (y up) facing the viewer, wound counter-clockwise as
    // the viewer sees it, the way modelling tools store front faces; the loader
    // hands its corners to the kit as (third, second, first) and places the model
    // with the renderer's defaults.
    const KitMeshVertex file[3] = {{0, 0, 0}, {-200, 0, 0}, {0, 200, 0}};
    for (bool reversed : {true, false}) {
        Display320 d;
        KitMesh mesh;
        ASSERT_EQ(DisplayCreateMesh(&d.display, &mesh, 3, 1), 0);
        for (int i = 0; i < 3; i++)
            MeshSetVertex(&mesh, i, file[i].x, file[i].y, file[i].z);
        if (reversed)
            MeshSetFace(&mesh, 0, 2, 1, 0, 0xFFFFFF);
        else
            MeshSetFace(&mesh, 0, 0, 1, 2, 0xFFFFFF);
        MeshScale(&mesh, 0x8000, 0x8000, 0x8000);
        MeshRotate(&mesh, 92160, 92160, 0);
        MeshTranslate(&mesh, 0, 131070, 0);
        ASSERT_EQ(SurfaceRenderMesh(d.target(), &mesh, 0, 0, KIT_MESH_TEXTURED), 0);
        if (reversed)
            EXPECT_GT(CountDrawn(d.display.backBuffer), 20);
        else
            EXPECT_EQ(CountDrawn(d.display.backBuffer), 0);
        MeshFree(&mesh);
    }
}

TEST(SurfaceRenderMesh, FacesAreDrawnBackToFront)
{
    // Two overlapping squares of two faces each, the near one (red) at z = 0 and the
    // far one (blue) at z = 400; the overlap shows red whichever comes first. At
    // equal depth the later face is drawn last.
    struct Case {
        int32_t firstZ, secondZ;
        uint32_t expected;
    } cases[] = {{0, 400, 0x0000FF}, {400, 0, 0xFF0000}, {100, 100, 0xFF0000}};
    for (const Case& c : cases) {
        Display320 d;
        KitMesh mesh;
        ASSERT_EQ(DisplayCreateMesh(&d.display, &mesh, 8, 4), 0);
        const int32_t z[2] = {c.firstZ, c.secondZ};
        const uint32_t color[2] = {0x0000FF, 0xFF0000};
        for (int s = 0; s < 2; s++) {
            const int32_t x0 = s * 30, y0 = s * 30;
            MeshSetVertex(&mesh, 4 * s + 0, x0, y0, z[s]);
            MeshSetVertex(&mesh, 4 * s + 1, x0 + 100, y0, z[s]);
            MeshSetVertex(&mesh, 4 * s + 2, x0 + 100, y0 + 100, z[s]);
            MeshSetVertex(&mesh, 4 * s + 3, x0, y0 + 100, z[s]);
            MeshSetFace(&mesh, 2 * s, 4 * s, 4 * s + 1, 4 * s + 2, color[s]);
            MeshSetFace(&mesh, 2 * s + 1, 4 * s, 4 * s + 2, 4 * s + 3, color[s]);
        }
        ASSERT_EQ(SurfaceRenderMesh(d.target(), &mesh, 0, 0, 0), 0);
        // (65, 65) model units lies inside both squares: about pixel (175, 135) at z 0..400.
        EXPECT_EQ(d.At(172, 132), KitColorTo565(c.expected)) << "depths " << c.firstZ << ", " << c.secondZ;
        MeshFree(&mesh);
    }
}

// A 256 x 256 target without a display: F = 256, k = 2048 at z = 0, so a model
// unit is a quarter pixel and (x, y, 0) lands at (128 + x / 4, 128 + y / 4).
struct SquareScene {
    KitSurface target;
    KitSurface texture;
    KitMesh mesh;
    SquareScene()
    {
        SurfaceCreate(&target, 256, 256);
        SurfaceCreate(&texture, 4, 2);   // not square, so that u and v scale apart
        for (int32_t y = 0; y < 2; y++)
            for (int32_t x = 0; x < 4; x++)
                texture.pixels[y * texture.pitch + x] = Texel(x, y);
        // Pixels 120 .. 135 on both axes, texture corners at the square's corners.
        DisplayCreateMesh(nullptr, &mesh, 4, 2);
        MeshSetVertex(&mesh, 0, -32, -32, 0);
        MeshSetVertex(&mesh, 1, 32, -32, 0);
        MeshSetVertex(&mesh, 2, 32, 32, 0);
        MeshSetVertex(&mesh, 3, -32, 32, 0);
        MeshSetFace(&mesh, 0, 0, 1, 3, 0x00FF00);
        MeshSetFace(&mesh, 1, 1, 2, 3, 0x00FF00);
        MeshSetFaceTexture(&mesh, 0, &texture, 0, 0, 256, 0, 0, 256);
        MeshSetFaceTexture(&mesh, 1, &texture, 256, 0, 256, 256, 0, 256);
    }
    ~SquareScene()
    {
        MeshFree(&mesh);
        SurfaceFree(&texture);
        SurfaceFree(&target);
    }
    static uint16_t Texel(int32_t x, int32_t y) { return uint16_t(0x0841 * (1 + x + 4 * y)); }
    uint16_t At(int32_t x, int32_t y) const { return target.pixels[y * target.pitch + x]; }
};

TEST(SurfaceRenderMesh, NearestTexelSampling)
{
    SquareScene scene;
    ASSERT_EQ(SurfaceRenderMesh(&scene.target, &scene.mesh, 0, 0, KIT_MESH_TEXTURED), 0);
    for (int32_t y = 116; y < 140; y++)
        for (int32_t x = 116; x < 140; x++) {
            const bool inside = x >= 120 && x < 136 && y >= 120 && y < 136;
            const uint16_t expected = inside ? SquareScene::Texel((x - 120) / 4, (y - 120) / 8) : 0;
            ASSERT_EQ(scene.At(x, y), expected) << "pixel " << x << "," << y;
        }
}

TEST(SurfaceRenderMesh, FlatInTheFaceColourWithoutATexture)
{
    // Untextured mode, a null texture and an emptied texture all draw the face colour.
    for (int variant = 0; variant < 3; variant++) {
        SquareScene scene;
        uint32_t flags = KIT_MESH_TEXTURED;
        if (variant == 0)
            flags = 0;
        else if (variant == 1)
            MeshSetFaceTexture(&scene.mesh, 0, nullptr, 0, 0, 0, 0, 0, 0);
        else
            SurfaceFree(&scene.texture);
        ASSERT_EQ(SurfaceRenderMesh(&scene.target, &scene.mesh, 0, 0, flags), 0);
        EXPECT_EQ(scene.At(121, 121), KitColorTo565(0x00FF00)) << "variant " << variant;
        if (variant == 1) {
            EXPECT_EQ(scene.At(134, 134), SquareScene::Texel(3, 1));   // the other face keeps its texture
        }
    }
}

// Reference pictures: 8-bit RGB PNG written with libpng's simplified API.
bool ReadPng(const std::string& path, std::vector<uint8_t>* rgb, int32_t* width, int32_t* height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    rgb->resize(PNG_IMAGE_SIZE(image));
    *width = int32_t(image.width);
    *height = int32_t(image.height);
    return png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) != 0;
}

std::vector<uint8_t> ToRgb(const KitSurface& s)
{
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < s.height; y++)
        for (int32_t x = 0; x < s.width; x++) {
            const uint32_t c = Kit565ToColor(s.pixels[y * s.pitch + x]);
            rgb.push_back(uint8_t(c));
            rgb.push_back(uint8_t(c >> 8));
            rgb.push_back(uint8_t(c >> 16));
        }
    return rgb;
}

TEST(SurfaceRenderMesh, TexturedCubeMatchesItsReferencePicture)
{
    // A cube of 12 faces turned on all three axes, each side showing the whole of a
    // 16 x 16 texture of coloured tiles, drawn into a 160 x 120 target.
    KitSurface target, texture;
    ASSERT_EQ(SurfaceCreate(&target, 160, 120), 0);
    ASSERT_EQ(SurfaceCreate(&texture, 16, 16), 0);
    const uint32_t palette[4] = {0x2040E0, 0x20C0F0, 0x40D040, 0xE04080};
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 16; x++) {
            // 4 x 4 tiles, a white border and a black mark in the top-left tile.
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            const bool mark = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            const uint32_t color = border ? 0xFFFFFF : mark ? 0x000000 : palette[(x / 4 + y / 4) % 4];
            texture.pixels[y * texture.pitch + x] = KitColorTo565(color);
        }
    KitMesh mesh;
    ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, 24, 12), 0);
    // Each side: four corners clockwise as seen from outside (x right, y down, z away).
    const int32_t s = 300;
    const KitMeshVertex sides[6][4] = {
        {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s}},   // facing -z
        {{s, -s, s}, {-s, -s, s}, {-s, s, s}, {s, s, s}},       // +z
        {{s, -s, -s}, {s, -s, s}, {s, s, s}, {s, s, -s}},       // +x
        {{-s, -s, s}, {-s, -s, -s}, {-s, s, -s}, {-s, s, s}},   // -x
        {{-s, -s, s}, {s, -s, s}, {s, -s, -s}, {-s, -s, -s}},   // -y
        {{-s, s, -s}, {s, s, -s}, {s, s, s}, {-s, s, s}},       // +y
    };
    const uint32_t colors[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    for (int32_t side = 0; side < 6; side++) {
        for (int32_t i = 0; i < 4; i++)
            MeshSetVertex(&mesh, 4 * side + i, sides[side][i].x, sides[side][i].y, sides[side][i].z);
        const int32_t b = 4 * side;
        MeshSetFace(&mesh, 2 * side, b, b + 1, b + 2, colors[side]);
        MeshSetFace(&mesh, 2 * side + 1, b, b + 2, b + 3, colors[side]);
        // The front stays flat (red) to show both kinds of face.
        const KitSurface* t = side == 0 ? nullptr : &texture;
        MeshSetFaceTexture(&mesh, 2 * side, t, 0, 0, 256, 0, 256, 256);
        MeshSetFaceTexture(&mesh, 2 * side + 1, t, 0, 0, 256, 256, 0, 256);
    }
    MeshRotate(&mesh, -300, 400, 100);
    MeshTranslate(&mesh, 0, 0, 256 * 600);
    ASSERT_EQ(SurfaceRenderMesh(&target, &mesh, 0, 0, KIT_MESH_TEXTURED), 0);

    const std::string path = std::string(K2_TEST_DATA_DIR) + "/mesh/textured_cube.png";
    const std::vector<uint8_t> actual = ToRgb(target);
    if (std::getenv("K2_UPDATE_GOLDEN")) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = 160;
        image.height = 120;
        image.format = PNG_FORMAT_RGB;
        EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, actual.data(), 0, nullptr));
    }
    std::vector<uint8_t> expected;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(ReadPng(path, &expected, &width, &height)) << path;
    ASSERT_EQ(width, 160);
    ASSERT_EQ(height, 120);
    EXPECT_TRUE(actual == expected) << "the cube differs from " << path;
    MeshFree(&mesh);
    SurfaceFree(&texture);
    SurfaceFree(&target);
}

}  // namespace
