#pragma once
// The heroine's walk: starting a walk, advancing it each frame, her facing, her
// facing on arrival in a scene, her per-frame placement and her drawing.
//
// The heroine is a point in the level's 2D space that walks from waypoint to
// waypoint at k^2 level units per second (k = 12 / s^3, s = the walking mesh's
// x scale / 32500; 137.0765 units per second at the default scale 0x8000),
// turns to face each next waypoint, and is shown by one of two meshes placed in
// mesh space through the level's corners (CLevel::PlaceAt).
//
// Her state is a plain record (Heroine) that the application owns and hands to
// these operations: the pen-up handler calls StartWalk, the scene change
// ArrivalFacing, the frame loop StepWalk (while walking), PlaceHeroine and
// DrawHeroine. Frame times come from the engine core's frame clock; the caller
// passes them in seconds, never negative.
//
// Facings are in degrees; the mesh's y angle is int(facing x 11). A facing of
// exactly 0.0 stands for "none": PlaceHeroine then shows the facing of the frame
// before.
#include <cstdint>

#include "qecore/qelist.h"

class CLevel;
class QeMeshKit;
class QeRenderer;
struct LevelExit;
struct LevelWaypoint;

struct Heroine {
    Heroine() { walkPath.ownsItems = 0; }
    Heroine(const Heroine&) = delete;
    Heroine& operator=(const Heroine&) = delete;

    CLevel* level = nullptr;            // walk area of the current scene, not owned
    QeMeshKit* walkModel = nullptr;     // "Maren_anim.Qem"; owned by the application
    QeMeshKit* standModel = nullptr;    // "Maren_3.Qem", drawn at frame 0; likewise
    float heroinePos[2] = {0, 0};       // level 2D space
    float heroine3d[3] = {0, 0, 0};     // mesh space, from PlaceAt
    float heroineAngles[3] = {0, 0, 0}; // from PlaceAt, 1/4096 turn; x and z are used
    float facing = 0.0f;                // degrees
    bool walking = false;               // following a route
    bool arrivalPending = false;        // a walk step ran; cleared once the scene knows where she stopped
    QeList walkPath;                    // remaining route, non-owning; first entry = current target
    LevelWaypoint* walkTarget = nullptr; // waypoint being walked to; null when none
    float segmentStart[2] = {0, 0};     // where the current segment began
    float worldScale = 2.5f;            // level units per screen pixel (800 / screen width)
};

// Process-wide walk values: static storage, 0.0 at program start, never reset by
// the game. rememberedFacing is the facing shown on the frame before;
// animationClock counts walking frames (20 per second) and wraps at the walking
// mesh's frame count.
struct HeroineClock {
    float rememberedFacing = 0.0f;
    float animationClock = 0.0f;
};
HeroineClock& HeroineStatics();

// The walking speed's constants for a mesh x scale (16.16; 32768 by default):
// s = scale x 1/32500 (single precision 0x38010E36) and k = 12 / ((s x s) x s).
// A waypoint counts as reached within 1.2 x k (in double precision).
float WalkSpeedK(int32_t scaleX);

// Starts a walk from (x0, y0) to the waypoint nearest (x1, y1), both level
// points: asks the level for a route, puts her at (x0, y0) heading for the
// route's first waypoint (the one nearest her) and faces her towards it. False
// when there is no route (or no level): walking becomes false, her position,
// target and facing stay. A walk in progress is replaced.
bool StartWalk(Heroine* heroine, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Advances the walk by dt seconds: moves her along the current segment, places
// her (heroine3d, heroineAngles) and, when she comes within 1.2 x k of the
// target or passes it on either axis, snaps her onto it and turns her to the
// next waypoint; walking ends on the last one. The walking mesh's x scale sets
// the speed (32768 without a walking mesh). A segment of length 0 ends at once.
// Nothing happens without a target.
void StepWalk(Heroine* heroine, float dt);

// The facing of a heroine placed at exit on entering the level: from the
// waypoint nearest the exit's centre within its radius, the mean direction
// towards its neighbours (first neighbour offset 90 degrees, others 270). 0.0
// for a waypoint without neighbours; unchanged when no waypoint is near enough.
void ArrivalFacing(Heroine* heroine, CLevel* level, const LevelExit* exit);

// The frame loop's placement step (while the scene has a level): places her
// through the level, shows the frame before's facing when hers is 0.0, moves and
// turns both meshes and advances the animation clock by dt seconds (wrapping at
// the walking mesh's frame count, 1 without a walking mesh).
void PlaceHeroine(Heroine* heroine, float dt);

// Draws the walking mesh at the animation clock's frame while she walks, the
// standing mesh at frame 0 otherwise. A missing mesh draws nothing. While she
// stands still nothing her picture depends on changes, and from her second
// frame standing on the mesh blits the picture it kept (QeMeshKit::Draw).
void DrawHeroine(QeRenderer* renderer, const Heroine* heroine);

// The game scene's own route check on a pen press: the scene keeps a position
// that stays (0, 0), a route list that nothing walks and the flag that tells
// whether a route exists to the tapped point.
struct SceneRoute {
    SceneRoute() { route.ownsItems = 0; }
    SceneRoute(const SceneRoute&) = delete;
    SceneRoute& operator=(const SceneRoute&) = delete;

    float position[2] = {0, 0};
    QeList route;
    bool routeFound = false;
};

// For a press at screen pixel (x, y) on a screen of width x height: nothing
// when the point lies off the screen; otherwise routeFound tells whether the
// level has a route from the scene's position to the point scaled by worldScale.
void CheckSceneRoute(SceneRoute* scene, CLevel* level, int32_t width, int32_t height, float worldScale,
                     int32_t x, int32_t y);
