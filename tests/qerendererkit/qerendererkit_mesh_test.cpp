// QeRendererKit's mesh slots: LoadMesh from the application directory with its
// textures, meshCount, DrawMesh into the back buffer (null meshes and frames past
// the last), FreeMesh.
#include <gtest/gtest.h>

#include "kit/app.h"
#include "kit/display.h"
#include "support/temp_dir.h"
#include "qerendererkit/mesh_fixture.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"
#include "support/golden.h"

namespace {

// A renderer on the demo's assets whose display is a 320 x 240 back buffer, as
// when the kit has made the display ready.
struct DemoRenderer {
    KitLaunchConfig launch;
    KitDisplay screen;
    QeRendererKit* renderer;
    explicit DemoRenderer(const std::string& directory = DemoRoot())
    {
        launch.appDirectory = directory;
        renderer = new QeRendererKit(launch);
        EXPECT_EQ(SurfaceCreate(&screen.backBuffer, 320, 240), 0);
        renderer->display = &screen;
    }
    ~DemoRenderer()
    {
        delete renderer;
        SurfaceFree(&screen.backBuffer);
    }
};

TEST(QeRendererKitMesh, LoadsDrawsAndFreesTheHeroine)
{
    DemoRenderer r;
    QeMeshKit* stand = r.renderer->LoadMesh("Maren_3.Qem");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(r.renderer->meshCount, 1);
    QeMeshKit* walk = r.renderer->LoadMesh("Maren_anim.Qem");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(r.renderer->meshCount, 2);
    EXPECT_EQ(walk->frameCount, 16u);
    EXPECT_EQ(stand->subMeshes[0].frames[0].focalSide, 240);

    stand->SetRotation(2144, 1876, 0);
    stand->SetPosition(-196605, 65535, 1966050);
    r.renderer->DrawMesh(stand, 0);
    ExpectMeshGolden(r.screen.backBuffer, "heroine_stand_startup");

    // A null mesh draws nothing; a frame past the last (or negative, read
    // unsigned) draws the last.
    r.renderer->DrawMesh(nullptr, 0);
    ExpectMeshGolden(r.screen.backBuffer, "heroine_stand_startup");
    walk->SetRotation(2267, 2970, 0);
    walk->SetPosition(287000, 291288, 1980109);
    KitSurface last;
    ASSERT_EQ(SurfaceCreate(&last, 320, 240), 0);
    walk->Draw(&last, 15);
    for (int32_t frame : {16, 1000, -1}) {
        SurfaceFillRect(&r.screen.backBuffer, nullptr, 0);
        r.renderer->DrawMesh(walk, frame);
        EXPECT_TRUE(SamePixels(r.screen.backBuffer, last)) << "frame " << frame;
    }
    SurfaceFree(&last);

    r.renderer->FreeMesh(walk);
    r.renderer->FreeMesh(stand);
    EXPECT_EQ(r.renderer->meshCount, 0);
}

TEST(QeRendererKitMesh, UnusableFilesGiveNullAndCountNothing)
{
    TempDir dir;
    dir.Write("short.Qem", "QEM");
    DemoRenderer r(dir.Path() + "/");
    for (const char* name : {static_cast<const char*>("missing.Qem"), "short.Qem", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(r.renderer->LoadMesh(name), nullptr) << (name ? name : "null");
    EXPECT_EQ(r.renderer->meshCount, 0);
    // FreeMesh counts down whatever it is given, as the game pairs it with LoadMesh.
    r.renderer->FreeMesh(nullptr);
    EXPECT_EQ(r.renderer->meshCount, -1);
}

} // namespace
