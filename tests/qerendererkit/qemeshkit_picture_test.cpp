// QeMeshKit::Draw against the plain rasteriser (tests/platform/kit/raster_reference.h):
// the demo's two meshes at every frame, at many facings and placements, and the
// kept picture of an unchanged heroine, blitted to the same pixels and redrawn
// when anything her pixels depend on changes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "kit/display.h"
#include "kit/mesh.h"
#include "platform/kit/raster_reference.h"
#include "qerendererkit/mesh_fixture.h"
#include "qerendererkit/qemeshkit.h"
#include "support/golden.h"

namespace {

// Draws the mesh at frame the plain way: each sub-mesh's frame, clamped to its
// last, with the mesh's transform, textured.
void ReferenceDraw(QeMeshKit* mesh, KitSurface* target, uint32_t frame)
{
    for (uint32_t k = 0; k < mesh->subMeshCount; ++k) {
        QeSubMesh& s = mesh->subMeshes[k];
        KitMesh* kit = &s.frames[frame < s.frameCount ? frame : s.frameCount - 1];
        MeshResetTransform(kit);
        MeshScale(kit, mesh->scale[0], mesh->scale[1], mesh->scale[2]);
        MeshRotate(kit, mesh->rotation[0], mesh->rotation[1], mesh->rotation[2]);
        MeshTranslate(kit, mesh->position[0], mesh->position[1], mesh->position[2]);
        raster_reference::Render(target, kit, 0, 0, KIT_MESH_TEXTURED);
    }
}

// Two pictures of one size over the same random background: one for Draw, one
// for the reference.
struct Twins {
    Twins(std::mt19937& random, int32_t width = 320, int32_t height = 240)
    {
        EXPECT_EQ(SurfaceCreate(&drawn, width, height), 0);
        EXPECT_EQ(SurfaceCreate(&expected, width, height), 0);
        for (int32_t i = 0; i < width * height; ++i)
            drawn.pixels[i] = expected.pixels[i] = uint16_t(random());
    }
    ~Twins()
    {
        SurfaceFree(&drawn);
        SurfaceFree(&expected);
    }
    // Draws with the mesh and with the reference; how the two pictures differ.
    std::string Compare(QeMeshKit* mesh, uint32_t frame)
    {
        mesh->Draw(&drawn, frame);
        ReferenceDraw(mesh, &expected, frame);
        return PictureDifference(drawn, expected);
    }
    KitSurface drawn, expected;
};

// Where the game puts her (rotation x and position, as the levels' corners give
// them), and where she reaches beyond the screen or comes close to the camera.
struct Placement {
    const char* name;
    int32_t rotationX;
    int32_t position[3];
};

const Placement kPlacements[] = {
    {"start-up", 2144, {-196605, 65535, 1966050}},
    {"walking in level 10100", 2267, {287000, 291288, 1980109}},
    {"across the left side", 2144, {-830000, 65535, 1966050}},
    {"across the bottom", 2267, {0, 560000, 1966050}},
    {"close to the camera", 2144, {0, 0, 100000}},
};

TEST(QeMeshKitDemo, EveryFrameFacingAndPlacementAsThePlainRasteriserDrawsIt)
{
    std::mt19937 random(2024);
    for (const char* file : {"Maren_anim.Qem", "Maren_3.Qem"}) {
        DemoHeroine h(file);
        for (uint32_t frame = 0; frame < h.mesh->frameCount; ++frame)
            for (int32_t facing = 0; facing < 360; facing += 40)
                for (const Placement& p : kPlacements) {
                    h.mesh->SetSkin(int32_t(frame % 2));
                    h.mesh->SetRotation(p.rotationX, int32_t(float(facing) * 11.0f), 0);
                    h.mesh->SetPosition(p.position[0], p.position[1], p.position[2]);
                    Twins twins(random);
                    ASSERT_EQ(twins.Compare(h.mesh, frame), "")
                        << file << ", frame " << frame << ", facing " << facing << ", " << p.name;
                }
    }
}

TEST(QeMeshKitPicture, AnUnchangedHeroineIsBlittedWithTheSamePixels)
{
    // From the third Draw of one state on, the kept picture is blitted, over
    // whatever the scene drew under her, also where she reaches off the screen.
    std::mt19937 random(8);
    for (const Placement& p : {kPlacements[0], kPlacements[2], kPlacements[3]}) {
        DemoHeroine h("Maren_3.Qem");
        h.mesh->SetRotation(p.rotationX, 1876, 0);
        h.mesh->SetPosition(p.position[0], p.position[1], p.position[2]);
        for (int draw = 0; draw < 5; ++draw) {
            Twins twins(random);
            EXPECT_EQ(twins.Compare(h.mesh, 0), "") << p.name << ", draw " << draw;
            EXPECT_EQ(h.mesh->LastDrawBlitted(), draw >= 2) << p.name << ", draw " << draw;
        }
    }
}

// A change to one thing a Draw depends on, made after her picture is kept; the
// next Draw goes to a target of the given size.
struct Change {
    const char* name;
    std::function<void(DemoHeroine&, uint32_t* frame)> apply;
    bool changesPixels;   // false: the same pixels, which the kept picture may give
    int32_t width = 320, height = 240;
};

QeSubMesh& First(DemoHeroine& h)
{
    return h.mesh->subMeshes[0];
}

// The walking mesh's last frame, where the changes are made.
constexpr uint32_t kLast = 15;

const Change kChanges[] = {
    {"the frame", [](DemoHeroine&, uint32_t* frame) { *frame = kLast - 1; }, true},
    {"a frame past the last, which draws the last", [](DemoHeroine&, uint32_t* frame) { *frame = kLast + 1; }, false},
    {"the scale on x", [](DemoHeroine& h, uint32_t*) { h.mesh->scale[0] += 2000; }, true},
    {"the scale on y", [](DemoHeroine& h, uint32_t*) { h.mesh->scale[1] += 2000; }, true},
    {"the scale on z", [](DemoHeroine& h, uint32_t*) { h.mesh->scale[2] += 6000; }, true},
    {"the rotation about x", [](DemoHeroine& h, uint32_t*) { h.mesh->rotation[0] += 20; }, true},
    {"the facing", [](DemoHeroine& h, uint32_t*) { h.mesh->rotation[1] += 11; }, true},
    {"the rotation about z", [](DemoHeroine& h, uint32_t*) { h.mesh->rotation[2] += 20; }, true},
    {"the position on x", [](DemoHeroine& h, uint32_t*) { h.mesh->position[0] += 700; }, true},
    {"the position on y", [](DemoHeroine& h, uint32_t*) { h.mesh->position[1] += 700; }, true},
    {"the position on z", [](DemoHeroine& h, uint32_t*) { h.mesh->position[2] += 9000; }, true},
    {"the skin", [](DemoHeroine& h, uint32_t*) { h.mesh->SetSkin(1); }, true},
    {"the target's width", [](DemoHeroine&, uint32_t*) {}, true, 300, 240},
    {"the target's height", [](DemoHeroine&, uint32_t*) {}, true, 320, 200},
    {"a vertex of the frame",
     [](DemoHeroine& h, uint32_t*) {
         KitMesh& kit = First(h).frames[kLast];
         for (int32_t i = 0; i < kit.vertexCount; ++i)
             MeshSetVertex(&kit, i, kit.vertices[i].x + 6, kit.vertices[i].y, kit.vertices[i].z);
     },
     true},
    {"the texture coordinates of the faces",
     [](DemoHeroine& h, uint32_t*) {
         KitMesh& kit = First(h).frames[kLast];
         for (int32_t f = 0; f < kit.faceCount; ++f) {
             const int32_t* uv = kit.faces[f].uv;
             MeshSetFaceTexture(&kit, f, kit.faces[f].texture, uv[0] + 20, uv[1], uv[2] + 20, uv[3], uv[4] + 20,
                                uv[5]);
         }
     },
     true},
    {"the texture freed", [](DemoHeroine& h, uint32_t*) { SurfaceFree(&First(h).texture); }, true},
    {"an update opened on the frame", [](DemoHeroine& h, uint32_t*) { MeshBeginUpdate(&First(h).frames[kLast]); }, true},
};

TEST(QeMeshKitPicture, EveryChangeToWhatHerPixelsDependOnIsDrawn)
{
    std::mt19937 random(31);
    for (const Change& c : kChanges) {
        DemoHeroine h("Maren_anim.Qem");
        h.mesh->SetRotation(2267, 2970, 0);
        h.mesh->SetPosition(287000, 291288, 1980109);
        uint32_t frame = kLast;
        for (int draw = 0; draw < 3; ++draw) {
            Twins twins(random);
            ASSERT_EQ(twins.Compare(h.mesh, frame), "") << c.name;
        }
        ASSERT_TRUE(h.mesh->LastDrawBlitted()) << c.name;
        KitSurface before;
        ASSERT_EQ(SurfaceCreate(&before, 320, 240), 0);
        ReferenceDraw(h.mesh, &before, frame);

        c.apply(h, &frame);
        Twins twins(random, c.width, c.height);
        EXPECT_EQ(twins.Compare(h.mesh, frame), "") << c.name;
        EXPECT_EQ(h.mesh->LastDrawBlitted(), !c.changesPixels) << c.name;
        // Each change that must be drawn shows: her picture is not what it was.
        KitSurface after;
        ASSERT_EQ(SurfaceCreate(&after, c.width, c.height), 0);
        ReferenceDraw(h.mesh, &after, frame);
        EXPECT_EQ(SamePixels(before, after), !c.changesPixels) << c.name;
        SurfaceFree(&before);
        SurfaceFree(&after);

        // Unchanged again, she is kept and blitted again.
        for (int draw = 0; draw < 2; ++draw) {
            Twins again(random, c.width, c.height);
            EXPECT_EQ(again.Compare(h.mesh, frame), "") << c.name;
        }
        EXPECT_TRUE(h.mesh->LastDrawBlitted()) << c.name;
    }
}

TEST(QeMeshKitPicture, ReloadingTheMeshForgetsThePicture)
{
    // A mesh loaded and built again from another file draws that file, even at
    // the same transform and frame.
    std::mt19937 random(12);
    DemoHeroine h("Maren_anim.Qem");
    h.mesh->SetRotation(2144, 1876, 0);
    h.mesh->SetPosition(-196605, 65535, 1966050);
    for (int draw = 0; draw < 3; ++draw) {
        Twins twins(random);
        ASSERT_EQ(twins.Compare(h.mesh, 0), "");
    }
    ASSERT_TRUE(h.mesh->LastDrawBlitted());
    ASSERT_TRUE(h.mesh->Load(Widen(DemoRoot() + "Maren_3.Qem").c_str()));
    ASSERT_TRUE(h.mesh->BuildFrames(&h.screen.display, Widen(DemoRoot()).c_str()));
    Twins twins(random);
    EXPECT_EQ(twins.Compare(h.mesh, 0), "");
    EXPECT_FALSE(h.mesh->LastDrawBlitted());
}

} // namespace
