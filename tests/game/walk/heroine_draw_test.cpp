// DrawHeroine through the real renderer on the demo's meshes and a demo level:
// the mesh it picks, the frame of the animation clock, and nothing for a missing
// mesh.
#include <gtest/gtest.h>

#include <string>

#include "game/walk/clevel.h"
#include "game/walk/heroine.h"
#include "kit/app.h"
#include "kit/display.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"
#include "support/files.h"
#include "support/golden.h"

namespace {

int32_t DrawnPixels(const KitSurface& s)
{
    int32_t drawn = 0;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            drawn += s.pixels[y * s.pitch + x] != 0;
    return drawn;
}

// The renderer on the demo's assets, drawing into a 320 x 240 back buffer, with
// the heroine's two meshes and level 10100.
class DrawHeroineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        launch.appDirectory = std::string(K2_SOURCE_DIR) + "/demo/assets/root/";
        renderer = new QeRendererKit(launch);
        ASSERT_EQ(SurfaceCreate(&screen.backBuffer, 320, 240), 0);
        renderer->display = &screen;
        heroine.walkModel = renderer->LoadMesh("Maren_anim.Qem");
        heroine.standModel = renderer->LoadMesh("Maren_3.Qem");
        ASSERT_NE(heroine.walkModel, nullptr);
        ASSERT_NE(heroine.standModel, nullptr);
        std::string text = ReadWholeFile(std::string(K2_SOURCE_DIR) + "/demo/src/scenes/10100.krv");
        ASSERT_TRUE(level.LoadMemory(text.data(), uint32_t(text.size()), L"10100.krv"));
        heroine.level = &level;
        HeroineStatics() = HeroineClock();
    }
    void TearDown() override
    {
        renderer->FreeMesh(heroine.walkModel);
        renderer->FreeMesh(heroine.standModel);
        delete renderer;
        SurfaceFree(&screen.backBuffer);
    }

    void Clear() { SurfaceFillRect(&screen.backBuffer, nullptr, 0); }

    KitLaunchConfig launch;
    KitDisplay screen;
    QeRendererKit* renderer = nullptr;
    CLevel level{nullptr};
    Heroine heroine;
};

TEST_F(DrawHeroineTest, WalkingFrameAtADemoPlacement)
{
    // Level 10100 places her at (537, 440) at (287000, 291288, 1980109), angles
    // (2267, 0, 0); facing 270 turns the mesh by 2970.
    heroine.heroinePos[0] = 537;
    heroine.heroinePos[1] = 440;
    heroine.facing = 270;
    heroine.walking = true;
    PlaceHeroine(&heroine, 0.0f);
    EXPECT_EQ(heroine.walkModel->position[0], 287000);
    EXPECT_EQ(heroine.walkModel->position[1], 291288);
    EXPECT_EQ(heroine.walkModel->position[2], 1980109);
    EXPECT_EQ(heroine.walkModel->rotation[0], 2267);
    EXPECT_EQ(heroine.walkModel->rotation[1], 2970);
    HeroineStatics().animationClock = 5.9f;   // frame 5
    Clear();
    DrawHeroine(renderer, &heroine);

    KitSurface reference;
    const std::string path = std::string(K2_TEST_DATA_DIR) + "/mesh/heroine_walk_10100.png";
    ASSERT_EQ(DisplayLoadSurfaceFileA(nullptr, &reference, path.c_str()), 0) << path;
    EXPECT_TRUE(SamePixels(screen.backBuffer, reference));
    SurfaceFree(&reference);

    // Standing, she is the standing mesh at frame 0, whatever the clock says.
    heroine.walking = false;
    Clear();
    DrawHeroine(renderer, &heroine);
    KitSurface standing;
    ASSERT_EQ(SurfaceCreate(&standing, 320, 240), 0);
    heroine.standModel->Draw(&standing, 0);
    EXPECT_TRUE(SamePixels(screen.backBuffer, standing));
    EXPECT_GT(DrawnPixels(standing), 500);
    SurfaceFree(&standing);
}

TEST_F(DrawHeroineTest, MissingMeshesDrawNothing)
{
    heroine.heroinePos[0] = 537;
    heroine.heroinePos[1] = 440;
    PlaceHeroine(&heroine, 0.0f);
    QeMeshKit* walk = heroine.walkModel;
    QeMeshKit* stand = heroine.standModel;
    heroine.walkModel = heroine.standModel = nullptr;
    for (bool walking : {true, false}) {
        heroine.walking = walking;
        Clear();
        DrawHeroine(renderer, &heroine);
        EXPECT_EQ(DrawnPixels(screen.backBuffer), 0);
    }
    DrawHeroine(nullptr, &heroine);
    heroine.walkModel = walk;
    heroine.standModel = stand;
}

} // namespace
