#pragma once
// CLevel: one scene's walk area, loaded from its level file ("%05d.krv", text
// after the magic "KRVL"; the syntax is in game/level_file.h).
//
// A level tells three things:
// - how a point of the painted background maps to the heroine mesh's 3D position
//   and rotation: four calibrated corners (PlaceAt);
// - where the doors are: up to 12 circular exits, each naming the level of the
//   scene it leads to; the same records are the arrival points of a heroine coming
//   from that scene (NextExitAt, FindArrivalExit);
// - the waypoint graph she walks along: up to 64 waypoints with up to 10 directed
//   edges each, searched by the level's own path finder (FindPath).
//
// All 2D values are in level space: the screen scaled by the world scale
// (800 / screen width, 2.5 on the 320-pixel screen), so 800 x 600. Corner
// positions are in the kit rasteriser's mesh space, angles in 1/4096 of a turn.
//
// A level is created by its game scene with QE_NEW(CLevel)(renderer), loaded once
// and destroyed with QeDelete when the scene goes. A failed load leaves it as
// constructed: no exits, no waypoints; the scene then has no walk area. Besides
// loading, only three things ever change in it: exitCursor, the corner angles
// that PlaceAt normalises in place, and the waypoints' index values (set by the
// path finder before every search).
#include <cstdint>
#include <string>

#include "game/level_file.h"
#include "qecore/qelist.h"
#include "qecore/qestring.h"

class QeRenderer;
class CLevelPathfinder;

// Level space on the 320 x 240 screen: every place the heroine can be shown.
constexpr float kLevelSpaceWidth = 800.0f;
constexpr float kLevelSpaceHeight = 600.0f;

struct LevelCorner {
    float pos[3];      // mesh-space position of the heroine standing at this corner
    float ang[3];      // mesh rotation there, 1/4096 turn
    float screen[2];   // where the corner lies in level 2D space
};

struct LevelExit {
    float x = 0, y = 0;        // centre, level 2D space
    float radius = 0;          // level units; also the arrival waypoint's search radius
    bool flag = false;         // file value >= 1; kept, not acted on
    int32_t condition = 0;     // game-state condition number; the exit works while it holds
    int32_t value = 0;         // kept, not acted on
    QeString target;           // level name of the scene it leads to, "%05d.krv"
    char targetCopy[512] = {}; // target again, at most 511 characters
};

struct LevelWaypoint {
    float x = 0, y = 0;                           // level 2D space
    uint32_t neighbourCount = 0;                  // at most 10
    uint32_t neighbours[kLevelMaxNeighbours] = {}; // indices of waypoints reachable from here
    // As read from the file; the path finder sets it to the waypoint's position
    // in the array before every search.
    uint32_t index = 0;
};

class CLevel {
public:
    // An empty level: no name, no exits, no waypoints, the default corners
    // (pos (-196605, 65535, 1966050), ang (2144.2559, 2099.584, 0), screen 0) and
    // its path finder (tracked, "CLevelPathfinder"). renderer is kept, not owned;
    // it may be null.
    explicit CLevel(QeRenderer* renderer);
    // Destroys the path finder.
    virtual ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // Loads the level file of that name from the scene package's level slot of
    // the game globals (the name's characters narrowed to their low bytes). False
    // when the entry is missing (every scene looks for one: silently) or the file
    // is unusable, which is told on stderr (game/datafile.h) with its reason; an
    // entry past kLevelFileLimit is not read.
    bool Load(const wchar_t* name);
    // Loads a level file held in memory (not kept) under the given name. False,
    // with the level unchanged, when the data does not start with "KRVL", when a
    // number in it is not finite, or when its corners would make PlaceAt divide by
    // zero (equal screen x of the top corners, equal screen y of the right or of
    // the left corners). The parser's repairs hold: exits past 12, neighbours past
    // 10 and neighbour indices outside the level are dropped, waypoints past 64
    // are not read. *why (when not null) receives the reason of a failure.
    bool LoadMemory(const void* data, uint32_t size, const wchar_t* name, std::string* why = nullptr);

    // Mesh placement for the level point (x, y): a position blended over the four
    // corners (the top edge's horizontal fraction for both edges, the right edge's
    // height) and a rotation that weighs the corner angles. Normalises the stored
    // corner angles in place first (x and y to 0..4095, z kept offset by -1024, so
    // it lies in -1024..3071 afterwards); repeated calls give the same results.
    // Any of the six outputs may point to the same scratch variable.
    void PlaceAt(uint32_t x, uint32_t y, float* posX, float* posY, float* posZ, float* angX, float* angY,
                 float* angZ);

    // The next exit, scanning from exitCursor, whose circle strictly contains the
    // screen point (sx, sy) scaled by factor; the cursor moves past every exit it
    // looks at. Null when none is left (the cursor stays at exitCount). Set
    // exitCursor to 0 before the first call of a scan. Conditions are not tested.
    LevelExit* NextExitAt(int32_t sx, int32_t sy, float factor);

    // Where a heroine coming from the level named fromLevel arrives: the first
    // exit whose target is exactly that name (narrowed to low bytes), else the
    // first exit to "FirstSpawn.krv", else null.
    LevelExit* FindArrivalExit(const wchar_t* fromLevel);

    // The waypoint nearest (x, y) closer than maxDistance, or null. One closer
    // than snapDistance is taken at once, before later waypoints are looked at;
    // of two at the same distance the earlier one wins.
    LevelWaypoint* NearestWaypoint(float x, float y, float maxDistance, float snapDistance);

    // The waypoint route between the waypoints nearest the two points (each
    // within 500 level units), start first. On success route becomes a non-owning
    // list of the level's waypoints; on failure (no waypoint near enough, no
    // route) it is left as it was.
    bool FindPath(float fromX, float fromY, float toX, float toY, QeList* route);

    const std::wstring& FileName() const { return fileName; }
    const std::wstring& BackgroundName() const { return backgroundName; }

    std::wstring backgroundName;   // after "Background"; kept, not used by the game
    std::wstring fileName;         // the name it was loaded under
    LevelCorner corners[4];        // top left, top right, bottom right, bottom left
    uint32_t exitCount = 0;
    LevelExit exits[kLevelMaxExits];
    uint32_t waypointCount = 0;
    LevelWaypoint waypoints[kLevelMaxWaypoints];
    CLevelPathfinder* pathfinder = nullptr;   // owned; null only when memory ran out
    QeRenderer* renderer;                     // not owned
    uint32_t exitCursor = 0;

private:
    // 1 / (TR.screen.x - TL.screen.x) and 1 / (BR.screen.y - TR.screen.y), set by
    // a successful load.
    float inverseWidth = 0.0f;
    float inverseHeight = 0.0f;
};

// Why a parsed level cannot be used as a walk area: a message naming the first
// number that is not finite or the corners that would make PlaceAt divide by
// zero; empty when it is usable.
std::string LevelUnusableReason(const LevelFileData& level);
