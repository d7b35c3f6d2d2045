// The heroine's walk on small levels: starting, stepping, arriving, facing,
// placing the meshes and the animation clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/walk/clevel.h"
#include "game/walk/heroine.h"
#include "game/walk/level_fixture.h"
#include "qerendererkit/qemeshkit.h"

namespace {

// A row of waypoints 0 (100, 300), 1 (400, 300), 2 (400, 500), walked both ways.
const char* const kCorridor =
    "NbWaypoints 3\nWP 100 300 0 1 1 0\nWP 400 300 1 2 0 0 2 0\nWP 400 500 2 1 1 0\n";

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 0", kCorridor)));
        heroine.level = &level;
        HeroineStatics() = HeroineClock();
    }

    // Steps until she stops or frames run out; the number of steps taken.
    int WalkOut(float dt, int frames)
    {
        int steps = 0;
        while (heroine.walking && steps < frames) {
            StepWalk(&heroine, dt);
            ++steps;
        }
        return steps;
    }

    CLevel level{nullptr};
    Heroine heroine;
};

TEST(WalkSpeed, DefaultScale)
{
    // s = 1.0082462, k = 11.707967: 137.0765 level units per second.
    EXPECT_FLOAT_EQ(WalkSpeedK(0x8000), 11.707967f);
    EXPECT_NEAR(double(WalkSpeedK(0x8000)) * WalkSpeedK(0x8000), 137.0765, 1e-3);
}

TEST_F(WalkTest, StartFacesTheFirstWaypoint)
{
    // From (390, 100) the nearest waypoint is 1 at (400, 300): mesh z 700 against
    // 900 where she stands, x 400 against 390.
    ASSERT_TRUE(StartWalk(&heroine, 390, 100, 400, 500));
    EXPECT_TRUE(heroine.walking);
    EXPECT_EQ(heroine.walkTarget, &level.waypoints[1]);
    EXPECT_EQ(heroine.walkPath.Count(), 2u);
    EXPECT_EQ(heroine.heroinePos[0], 390.0f);
    EXPECT_EQ(heroine.segmentStart[1], 100.0f);
    // The facing is taken in double precision from the single-precision
    // differences of the two placements.
    float ax, az, bx, bz, scratch;
    level.PlaceAt(390, 100, &ax, &scratch, &az, &scratch, &scratch, &scratch);
    level.PlaceAt(400, 300, &bx, &scratch, &bz, &scratch, &scratch, &scratch);
    const float expected = float(std::atan2(double(ax - bx), double(az - bz)) * double(57.29578f) + 180.0);
    EXPECT_EQ(heroine.facing, expected);
    EXPECT_NEAR(heroine.facing, 180.0 - 2.862, 1e-3);

    // A target straight down the screen lies behind her in mesh z: facing 180.
    heroine.walkPath.Clear();
    ASSERT_TRUE(StartWalk(&heroine, 400, 100, 400, 500));
    EXPECT_EQ(heroine.facing, 180.0f);
}

TEST_F(WalkTest, StartWithoutRouteChangesNothing)
{
    heroine.heroinePos[0] = 42;
    heroine.facing = 33;
    heroine.walking = true;
    EXPECT_FALSE(StartWalk(&heroine, 100, 300, 800, 0));    // 500 from the nearest waypoint: too far
    EXPECT_FALSE(heroine.walking);
    EXPECT_EQ(heroine.heroinePos[0], 42.0f);
    EXPECT_EQ(heroine.facing, 33.0f);
    Heroine alone;
    EXPECT_FALSE(StartWalk(&alone, 100, 300, 400, 300));    // no level
}

TEST_F(WalkTest, StepsAlongTheSegmentAtTheWalkingSpeed)
{
    ASSERT_TRUE(StartWalk(&heroine, 100, 300, 400, 300));
    StepWalk(&heroine, 0.0f);   // on waypoint 0 already: the segment of length 0 ends at once
    EXPECT_TRUE(heroine.walking);
    EXPECT_EQ(heroine.walkTarget, &level.waypoints[1]);
    EXPECT_EQ(heroine.facing, float(std::atan2(double(100.0f - 400.0f), 0.0)) * 57.29578f + 180.0f);

    StepWalk(&heroine, 0.1f);
    const float k = WalkSpeedK(0x8000);
    EXPECT_NEAR(heroine.heroinePos[0], 100.0 + 0.1 * k * k, 1e-3);
    EXPECT_EQ(heroine.heroinePos[1], 300.0f);
    float expected[6];
    level.PlaceAt(uint32_t(heroine.heroinePos[0]), 300, &expected[0], &expected[1], &expected[2], &expected[3],
                  &expected[4], &expected[5]);
    EXPECT_EQ(heroine.heroine3d[0], expected[0]);
    EXPECT_EQ(heroine.heroine3d[2], expected[2]);
    EXPECT_TRUE(heroine.walking);

    // A frame of 0 s moves nothing while the waypoint is far.
    float before = heroine.heroinePos[0];
    StepWalk(&heroine, 0.0f);
    EXPECT_EQ(heroine.heroinePos[0], before);
}

TEST_F(WalkTest, ArrivesOnTheLastWaypoint)
{
    ASSERT_TRUE(StartWalk(&heroine, 100, 300, 400, 500));
    int steps = WalkOut(0.016f, 10000);
    EXPECT_FALSE(heroine.walking);
    EXPECT_EQ(heroine.heroinePos[0], 400.0f);
    EXPECT_EQ(heroine.heroinePos[1], 500.0f);
    EXPECT_EQ(heroine.walkPath.Count(), 0u);
    // 500 units at 137.08 per second, less the margins, at 62.5 frames per second.
    EXPECT_GT(steps, 200);
    EXPECT_LT(steps, 240);
    // The last turn was towards waypoint 2, straight down: 180.
    EXPECT_EQ(heroine.facing, 180.0f);
}

TEST_F(WalkTest, ReachesWithinTheMarginOrByPassing)
{
    struct Case {
        const char* what;
        float startX, dt;
        bool reached;
    } cases[] = {
        {"far, short frame", 100, 0.016f, false},
        {"within 1.2 k, frame of 0", 386.5f, 0.0f, true},
        {"just outside 1.2 k, frame of 0", 385.9f, 0.0f, false},
        {"a frame long enough to pass it", 100, 10.0f, true},
        {"a frame far longer still", 100, 1e6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Heroine h;
        h.level = &level;
        ASSERT_TRUE(StartWalk(&h, 100, 300, 400, 300));
        StepWalk(&h, 0.0f);   // leave waypoint 0
        ASSERT_EQ(h.walkTarget, &level.waypoints[1]);
        h.heroinePos[0] = c.startX;
        StepWalk(&h, c.dt);
        if (c.reached) {
            EXPECT_FALSE(h.walking);
            EXPECT_EQ(h.heroinePos[0], 400.0f) << "snapped onto the waypoint";
            EXPECT_EQ(h.heroinePos[1], 300.0f);
        } else {
            EXPECT_TRUE(h.walking);
            EXPECT_LT(h.heroinePos[0], 400.0f);
        }
    }
}

TEST_F(WalkTest, ScaleSetsTheSpeedAndNeverGivesNaN)
{
    QeMeshKit model;
    heroine.walkModel = &model;
    for (int32_t scale : {0x10000, 0x4000, 0, -0x8000}) {
        SCOPED_TRACE(scale);
        model.scale[0] = scale;
        heroine.walkPath.Clear();
        ASSERT_TRUE(StartWalk(&heroine, 100, 300, 400, 500));
        WalkOut(0.016f, 100000);
        EXPECT_FALSE(heroine.walking);
        EXPECT_EQ(heroine.heroinePos[0], 400.0f);
        EXPECT_EQ(heroine.heroinePos[1], 500.0f);
        EXPECT_FALSE(std::isnan(heroine.facing));
    }
}

TEST_F(WalkTest, SegmentTooLongToMeasureEnds)
{
    // Waypoints 3e38 apart: the segment's length overflows to infinity, which
    // gives no step to take; she is put on the target instead of walking on the
    // spot for ever.
    CLevel far(nullptr);
    ASSERT_TRUE(LoadLevel(&far, LevelSource("NbDest 0", "NbWaypoints 2\nWP 100 300 0 1 1 0\nWP 3e38 300 1 1 0 0")));
    heroine.level = &far;
    heroine.walkPath.PushBack(&far.waypoints[1]);
    heroine.walkTarget = &far.waypoints[1];
    heroine.walking = true;
    heroine.heroinePos[0] = heroine.segmentStart[0] = 100;
    heroine.heroinePos[1] = heroine.segmentStart[1] = 300;
    StepWalk(&heroine, 0.016f);
    EXPECT_FALSE(heroine.walking);
    EXPECT_EQ(heroine.heroinePos[0], 3e38f);
}

TEST_F(WalkTest, NewTapReplacesTheRoute)
{
    ASSERT_TRUE(StartWalk(&heroine, 100, 300, 400, 500));
    WalkOut(0.016f, 5);
    ASSERT_TRUE(StartWalk(&heroine, int32_t(heroine.heroinePos[0]), int32_t(heroine.heroinePos[1]), 100, 300));
    EXPECT_EQ(heroine.walkPath.Count(), 1u);
    EXPECT_EQ(heroine.walkTarget, &level.waypoints[0]);
    WalkOut(0.016f, 10000);
    EXPECT_EQ(heroine.heroinePos[0], 100.0f);
}

TEST_F(WalkTest, StepWithoutTargetDoesNothing)
{
    heroine.heroinePos[0] = 5;
    StepWalk(&heroine, 1.0f);
    EXPECT_EQ(heroine.heroinePos[0], 5.0f);
}

TEST(ArrivalFacing, FromTheArrivalWaypointsNeighbours)
{
    struct Case {
        const char* what;
        const char* waypoints;
        float facing;   // from 7
    } cases[] = {
        // Up: atan2(-0, 2) gives 0, (0 + 90) / 1.
        {"one neighbour above", "NbWaypoints 2\nWP 400 300 0 1 1 0\nWP 400 200 1 0", 90},
        {"one neighbour to the right", "NbWaypoints 2\nWP 400 300 0 1 1 0\nWP 500 300 1 0", 45},
        // Above and to the right: (0 + 90) / 2 = 45, then (-45 + 270) / 2 = 112.
        {"two neighbours", "NbWaypoints 3\nWP 400 300 0 2 1 0 2 0\nWP 400 200 1 0\nWP 500 300 2 0", 157},
        // d would be 0: taken as 1, so ux = 0.5, atan2(-0.5, 1).
        {"a neighbour nearer than one unit", "NbWaypoints 2\nWP 400 300 0 1 1 0\nWP 400.5 300 1 0", 63},
        {"a neighbour at the same place", "NbWaypoints 2\nWP 400 300 0 1 1 0\nWP 400 300 1 0", 90},
        {"no neighbours", "NbWaypoints 1\nWP 400 300 0 0", 0},
        {"no waypoint within the exit's radius", "NbWaypoints 1\nWP 400 360 0 0", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLevel level(nullptr);
        ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 1\nExit 400 300 50 \"FirstSpawn.krv\" 1 0 1", c.waypoints)));
        Heroine heroine;
        heroine.facing = 7;
        ArrivalFacing(&heroine, &level, &level.exits[0]);
        EXPECT_EQ(heroine.facing, c.facing);
    }
}

TEST_F(WalkTest, PlaceHeroineMovesBothMeshes)
{
    QeMeshKit walk, stand;
    walk.frameCount = 4;
    heroine.walkModel = &walk;
    heroine.standModel = &stand;
    heroine.heroinePos[0] = 400;
    heroine.heroinePos[1] = 300;
    struct Case {
        float facing, remembered;
        int32_t meshY;
        float facingAfter;
    } cases[] = {
        {90, 0, 990, 90},
        {360, 0, 3960, 360},   // 360 x 11, not 4096
        {0, 45, 495, 45},      // 0.0 shows the frame before's facing
        {-0.0f, 45, 495, 45},
        {0.001f, 45, 0, 0.001f},
    };
    for (const Case& c : cases) {
        heroine.facing = c.facing;
        HeroineStatics().rememberedFacing = c.remembered;
        PlaceHeroine(&heroine, 0.0f);
        EXPECT_EQ(heroine.facing, c.facingAfter);
        EXPECT_EQ(HeroineStatics().rememberedFacing, c.facingAfter);
        for (QeMeshKit* model : {&walk, &stand}) {
            EXPECT_EQ(model->rotation[1], c.meshY);
            EXPECT_EQ(model->rotation[0], int32_t(heroine.heroineAngles[0]));
            EXPECT_EQ(model->position[0], 400);
            EXPECT_EQ(model->position[2], 700);
        }
    }
}

TEST_F(WalkTest, AnimationClockWrapsPastTheFrameCount)
{
    QeMeshKit walk;
    walk.frameCount = 4;
    heroine.walkModel = &walk;
    struct Step {
        float dt, clock;
    } steps[] = {
        {0.1f, 2.0f},
        {0.1f, 4.0f},   // equal to the count: not wrapped
        {0.05f, 1.0f},  // 5 > 4: once back
        {1.0f, 17.0f},  // 21: only one frame count is taken off
    };
    for (const Step& s : steps) {
        PlaceHeroine(&heroine, s.dt);
        EXPECT_FLOAT_EQ(HeroineStatics().animationClock, s.clock);
    }
    // Without a walking mesh the animation has one frame.
    heroine.walkModel = nullptr;
    HeroineStatics().animationClock = 0.0f;
    PlaceHeroine(&heroine, 0.075f);
    EXPECT_FLOAT_EQ(HeroineStatics().animationClock, 0.5f);
    PlaceHeroine(&heroine, 0.05f);
    EXPECT_FLOAT_EQ(HeroineStatics().animationClock, 0.5f);
}

TEST(CheckSceneRoute, TellsWhetherATapHasARoute)
{
    CLevel level(nullptr);
    // The scene's position stays (0, 0): waypoint 0 is near it.
    ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 0", "NbWaypoints 3\nWP 10 10 0 1 1 0\nWP 400 300 1 1 0 0\n"
                                                          "WP 700 550 2 0")));
    struct Case {
        int32_t x, y;
        bool before, after;
    } cases[] = {
        {160, 120, false, true},    // level (400, 300)
        {280, 220, true, false},    // level (700, 550): not connected
        {-1, 100, true, true},      // off the screen: unchanged
        {100, 241, false, false},
        {320, 240, true, false},    // the far corner is on the screen; its waypoint is not connected
    };
    for (const Case& c : cases) {
        SceneRoute scene;
        scene.routeFound = c.before;
        CheckSceneRoute(&scene, &level, 320, 240, 2.5f, c.x, c.y);
        EXPECT_EQ(scene.routeFound, c.after) << c.x << "," << c.y;
        EXPECT_EQ(scene.position[0], 0.0f);
    }
}

} // namespace
