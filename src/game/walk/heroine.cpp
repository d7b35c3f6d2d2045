/*
 * Moves the heroine along a waypoint route and keeps her meshes, facing and animation in step with
 * it. StartWalk fills walkPath through the level and picks its first waypoint; each StepWalk moves
 * her along one segment and, on arrival, drops that waypoint and turns her to the next.
 * PlaceHeroine turns the 2D point and facing into mesh placement, so it belongs after the step and
 * before DrawHeroine. The last shown facing and the animation clock are process-wide and outlive
 * any single level. CheckSceneRoute keeps its result in a separate SceneRoute.
 */
#include "game/walk/heroine.h"

#include <cmath>

#include "game/walk/clevel.h"
#include "game/walk/walk_numbers.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"

namespace {

constexpr float kSpeedDivisor = 1.0f / 32500.0f;    // 0x38010E36
constexpr float kSpeedNumerator = 12.0f;
constexpr double kArrivalMargin = 1.2;
constexpr float kDegreesPerRadian = 57.29578f;       // 0x42652EE1
constexpr float kFacingOffset = 180.0f;
constexpr float kFacingToMeshAngle = 11.0f;
constexpr float kAnimationRate = 20.0f;              // frames per second
constexpr float kFirstNeighbourOffset = 90.0f;
constexpr float kOtherNeighbourOffset = 270.0f;
constexpr int32_t kDefaultScale = 0x8000;

int32_t WalkScale(const Heroine& heroine)
{
    return heroine.walkModel ? heroine.walkModel->scale[0] : kDefaultScale;
}

// The mesh x and z positions PlaceAt gives for a level point.
void PlacedXZ(CLevel* level, uint32_t x, uint32_t y, float* meshX, float* meshZ)
{
    // One variable can take four outputs because PlaceAt writes them only at its end. Height and
    // angles are dropped: a facing needs just x and z.
    float scratch;
    level->PlaceAt(x, y, meshX, &scratch, meshZ, &scratch, &scratch, &scratch);
}

LevelWaypoint* FirstWaypoint(QeList& path)
{
    return path.Head() ? static_cast<LevelWaypoint*>(path.Head()->item) : nullptr;
}

} // namespace

HeroineClock& HeroineStatics()
{
    static HeroineClock clock;
    return clock;
}

float WalkSpeedK(int32_t scaleX)
{
    // Scale 32768 gives s = 1.00825, k = 11.708 and a speed of k x k = 137.08. The cube makes this
    // steep: twice the scale cuts k to an eighth and the speed to 1/64.
    float s = float(scaleX) * kSpeedDivisor;
    return kSpeedNumerator / ((s * s) * s);
}

bool StartWalk(Heroine* heroine, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    CLevel* level = heroine->level;
    if (!level || !level->FindPath(float(x0), float(y0), float(x1), float(y1), &heroine->walkPath)) {
        // FindPath leaves the list alone on failure, so walkPath may still hold an earlier route
        // here; only the flag ends the walk.
        heroine->walking = false;
        return false;
    }
    heroine->walking = true;
    heroine->walkTarget = FirstWaypoint(heroine->walkPath);
    heroine->segmentStart[0] = heroine->heroinePos[0] = float(x0);
    heroine->segmentStart[1] = heroine->heroinePos[1] = float(y0);

    float ax, az, bx, bz;
    PlacedXZ(level, uint32_t(x0), uint32_t(y0), &ax, &az);
    PlacedXZ(level, UintOf(heroine->walkTarget->x), UintOf(heroine->walkTarget->y), &bx, &bz);
    // In double here, unlike the turn at each waypoint.
    heroine->facing = float(std::atan2(double(ax - bx), double(az - bz)) * double(kDegreesPerRadian) +
                            double(kFacingOffset));
    return true;
}

void StepWalk(Heroine* heroine, float dt)
{
    LevelWaypoint* target = heroine->walkTarget;
    CLevel* level = heroine->level;
    if (!target || !level)
        return;
    float* pos = heroine->heroinePos;
    float* start = heroine->segmentStart;
    const float tx = target->x;
    const float ty = target->y;

    const float segX = tx - start[0];
    const float segY = ty - start[1];
    const float segLen = std::sqrt(segX * segX + segY * segY);
    // Records on which side of the target she is, per axis. A different answer after the move
    // means that she overshot it.
    const bool beforeX = (tx - pos[0]) > 0.0f;
    const bool beforeY = (ty - pos[1]) > 0.0f;

    const float k = WalkSpeedK(WalkScale(*heroine));
    const float q = segLen / k;
    // A segment of length 0 would divide 0 by 0, and one so long that its length
    // overflows gives no step either: neither is walked, the segment just ends.
    const bool movable = q != 0.0f && std::isfinite(q);
    if (movable) {
        // This is the segment's direction times k, and the move below multiplies by k again. From
        // (0, 0) to (300, 400) with k = 11.708 and dt = 0.1 she moves by about (8.2, 11.0), which
        // is 13.7 units along the line.
        const float stepX = (tx - start[0]) / q;
        const float stepY = (ty - start[1]) / q;
        pos[0] += (dt * stepX) * k;
        pos[1] += (dt * stepY) * k;
    }
    const bool afterX = (tx - pos[0]) > 0.0f;
    const bool afterY = (ty - pos[1]) > 0.0f;

    float* p3 = heroine->heroine3d;
    float* angles = heroine->heroineAngles;
    level->PlaceAt(UintOf(pos[0]), UintOf(pos[1]), &p3[0], &p3[1], &p3[2], &angles[0], &angles[1], &angles[2]);

    const float leftX = tx - pos[0];
    const float leftY = ty - pos[1];
    const float remaining = std::sqrt(leftX * leftX + leftY * leftY);
    // She walks on only while all of these hold. At the default scale the margin is 1.2 x 11.708 =
    // 14.05 units, so the snap below can cover that much.
    if (double(remaining) > kArrivalMargin * double(k) && segLen != 0.0f && movable && beforeX == afterX &&
        beforeY == afterY)
        return;

    // The waypoint is reached: she stands on it and turns to the next one.
    pos[0] = start[0] = tx;
    pos[1] = start[1] = ty;
    // RemoveCurrent acts on the entry that Find has just made current, so the two calls belong
    // together.
    if (heroine->walkPath.Find(target))
        heroine->walkPath.RemoveCurrent();
    if (heroine->walkPath.Count() == 0) {
        heroine->walking = false;
        return;
    }
    heroine->walkTarget = target = FirstWaypoint(heroine->walkPath);
    float ax, az, bx, bz;
    PlacedXZ(level, UintOf(start[0]), UintOf(start[1]), &ax, &az);
    PlacedXZ(level, UintOf(target->x), UintOf(target->y), &bx, &bz);
    // A target with a mesh x larger by 100 and the same z gives atan2(-100, 0), which is -90
    // degrees, so the facing is 90. Equal mesh points give 180.
    heroine->facing = float(std::atan2(double(ax - bx), double(az - bz))) * kDegreesPerRadian + kFacingOffset;
}

void ArrivalFacing(Heroine* heroine, CLevel* level, const LevelExit* exit)
{
    if (!level || !exit)
        return;
    const LevelWaypoint* w = level->NearestWaypoint(exit->x, exit->y, exit->radius, 0.01f);
    if (!w)
        return;
    const uint32_t n = w->neighbourCount;
    if (n == 0) {
        heroine->facing = 0.0f;
        return;
    }
    int32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const LevelWaypoint& v = level->waypoints[w->neighbours[i]];
        const float dx = v.x - w->x;
        const float dy = v.y - w->y;
        int32_t d = IntOf(std::sqrt(dx * dx + dy * dy));
        // A neighbour nearer than one unit would make the division below by 0.
        if (d < 1)
            d = 1;
        const double ux = (double(v.x) - double(w->x)) * (1.0 / double(d));
        const double uy = (double(v.y) - double(w->y)) * (1.0 / double(d));
        const float a = float(std::atan2(double(float(-ux)), double(float(1.0 - uy))));
        const float offset = i == 0 ? kFirstNeighbourOffset : kOtherNeighbourOffset;
        // Each term is divided by n and made a whole number before it is added. With the first
        // neighbour straight above (dy = -100) and the second straight below (dy = 100), both
        // angles are 0, the terms are 90 / 2 = 45 and 270 / 2 = 135, and the facing is 180.
        const int32_t term = IntOf((a * kDegreesPerRadian + offset) / float(n));
        sum = i == 0 ? term : sum + term;
    }
    heroine->facing = float(sum);
}

void PlaceHeroine(Heroine* heroine, float dt)
{
    CLevel* level = heroine->level;
    if (!level)
        return;
    HeroineClock& clock = HeroineStatics();
    float* p3 = heroine->heroine3d;
    float* angles = heroine->heroineAngles;
    level->PlaceAt(UintOf(heroine->heroinePos[0]), UintOf(heroine->heroinePos[1]), &p3[0], &p3[1], &p3[2],
                   &angles[0], &angles[1], &angles[2]);
    // The borrowed facing is written back into her record before the meshes are turned, so it
    // stays hers on later frames.
    if (heroine->facing == 0.0f)
        heroine->facing = clock.rememberedFacing;
    // Both meshes are moved, whichever is drawn, so a change between walking and standing shows no
    // jump. The y turn comes from facing, not from angles[1].
    for (QeMeshKit* model : {heroine->walkModel, heroine->standModel}) {
        if (!model)
            continue;
        model->SetPosition(IntOf(p3[0]), IntOf(p3[1]), IntOf(p3[2]));
        model->SetRotation(IntOf(angles[0]), IntOf(heroine->facing * kFacingToMeshAngle), IntOf(angles[2]));
    }
    clock.rememberedFacing = heroine->facing;

    // Without a walking mesh (or one not built yet) the animation has one frame.
    uint32_t frameCount = heroine->walkModel ? heroine->walkModel->frameCount : 1u;
    const float frames = float(frameCount ? frameCount : 1u);
    // This runs while she stands too, as walking is not tested. With 20 frames, a clock of 19.5
    // and dt = 0.05 make 20.5, which wraps to 0.5 and keeps the fraction.
    clock.animationClock += dt * kAnimationRate;
    if (clock.animationClock > frames)
        clock.animationClock -= frames;
}

void DrawHeroine(QeRenderer* renderer, const Heroine* heroine)
{
    if (!renderer)
        return;
    // The renderer draws nothing for a missing mesh.
    if (heroine->walking)
        renderer->DrawMesh(heroine->walkModel, int32_t(UintOf(HeroineStatics().animationClock)));
    else
        renderer->DrawMesh(heroine->standModel, 0);
}

void CheckSceneRoute(SceneRoute* scene, CLevel* level, int32_t width, int32_t height, float worldScale,
                     int32_t x, int32_t y)
{
    // A press off the screen leaves routeFound as it was. The far edges count as inside: on a
    // 320-pixel screen x = 320 passes and becomes 800 at scale 2.5.
    if (x < 0 || y < 0 || x > width || y > height)
        return;
    scene->routeFound = level && level->FindPath(scene->position[0], scene->position[1], float(x) * worldScale,
                                                 float(y) * worldScale, &scene->route);
}
