/*
 * Holds a scene's walk area: four corners tying screen points to 3D positions and angles, the
 * exits, and the waypoints of the walking routes. Load fetches the file through Globals and passes
 * its bytes to LoadMemory, which parses them, has LevelUnusableReason check the numbers and only
 * then fills the level's arrays. After that PlaceAt blends the corners for a screen point,
 * NextExitAt and FindArrivalExit search the exits, and FindPath has the pathfinder join the
 * waypoints nearest to two points. Two calls change state that later calls see: NextExitAt moves
 * exitCursor, and PlaceAt rewrites the corner angles.
 */
#include "game/walk/clevel.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/datafile.h"
#include "game/globals.h"
#include "game/walk/pathfinder.h"
#include "game/walk/walk_numbers.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "kit/text.h"
#include "qecore/qeallocator.h"

namespace {

// The corners a level has before any file is loaded (single-precision values
// 0xC83FFF40, 0x477FFF00, 0x49EFFF10 and 0x45060418, 0x45033958, 0).
constexpr float kDefaultPos[3] = {-196605.0f, 65535.0f, 1966050.0f};
constexpr float kDefaultAng[3] = {2144.2559f, 2099.584f, 0.0f};

// Clockwise from the top left. The corners of a level file, the corners member and kCornerNames
// are all indexed in this order.
enum { TL = 0, TR = 1, BR = 2, BL = 3 };

const char* const kCornerNames[4] = {"top left", "top right", "bottom right", "bottom left"};

} // namespace

// Returns the first reason found, or an empty string for a usable level. Values that are not
// finite are refused here because they would spread through the blends of PlaceAt and make the
// distance comparisons on exits and waypoints meaningless.
std::string LevelUnusableReason(const LevelFileData& level)
{
    for (int c = 0; c < 4; ++c) {
        const LevelCornerRecord& corner = level.corners[c];
        for (float v : corner.ang)
            if (!std::isfinite(v))
                return std::string("the ") + kCornerNames[c] + " corner's angle is not a finite number";
        for (float v : corner.pos)
            if (!std::isfinite(v))
                return std::string("the ") + kCornerNames[c] + " corner's position is not a finite number";
        for (float v : corner.screen)
            if (!std::isfinite(v))
                return std::string("the ") + kCornerNames[c] + " corner's 2D position is not a finite number";
    }
    for (uint32_t i = 0; i < level.exitCount; ++i) {
        const LevelExitRecord& exit = level.exits[i];
        if (!std::isfinite(exit.x) || !std::isfinite(exit.y) || !std::isfinite(exit.radius))
            return "exit " + std::to_string(i) + " (line " + std::to_string(exit.line) +
                   ") has a number that is not finite";
    }
    for (uint32_t i = 0; i < level.waypointCount; ++i) {
        const LevelWaypointRecord& wp = level.waypoints[i];
        if (!std::isfinite(wp.x) || !std::isfinite(wp.y))
            return "waypoint " + std::to_string(i) + " (line " + std::to_string(wp.line) +
                   ") has a position that is not finite";
    }

    // PlaceAt divides by the top edge's width, the right edge's height (position)
    // and the left edge's height (rotation); none may be zero, nor so small that
    // its reciprocal overflows.
    const LevelCornerRecord* k = level.corners;
    struct Span {
        float length;
        const char* what;
    } spans[3] = {
        {k[TR].screen[0] - k[TL].screen[0], "the top corners have the same 2D x"},
        {k[BR].screen[1] - k[TR].screen[1], "the right corners have the same 2D y"},
        {k[BL].screen[1] - k[TL].screen[1], "the left corners have the same 2D y"},
    };
    // Testing the reciprocal covers both cases: a span of 0 gives infinity, and one of 1e-39 would
    // give 1e39, beyond the range of a float. A span of 640 gives 0.0015625 and passes. A negative
    // span passes too.
    for (const Span& span : spans)
        if (!std::isfinite(1.0f / span.length))
            return span.what;
    return std::string();
}

CLevel::CLevel(QeRenderer* renderer) : renderer(renderer)
{
    for (LevelCorner& corner : corners) {
        memcpy(corner.pos, kDefaultPos, sizeof corner.pos);
        memcpy(corner.ang, kDefaultAng, sizeof corner.ang);
        corner.screen[0] = corner.screen[1] = 0.0f;
    }
    // Owned by the level and released in the destructor; FindPath tests it for null before use.
    pathfinder = QE_NEW(CLevelPathfinder)();
}

CLevel::~CLevel()
{
    QeDelete(pathfinder);
}

// A file that cannot be fetched returns false without a report from here, while one that was
// fetched but turned down is reported with its reason.
bool CLevel::Load(const wchar_t* name)
{
    Globals* globals = Globals::Instance();
    const std::string narrow = KitNarrow(name);
    // Every scene looks for a level: a missing one is a scene without a walk area.
    if (!globals || !globals->LoadEntry(narrow.c_str(), GLOBALS_SLOT_LEVEL, kLevelFileLimit, DATA_PROBED))
        return false;
    const PackageSlot& slot = globals->packages[GLOBALS_SLOT_LEVEL];
    std::string why;
    bool loaded = LoadMemory(slot.data, slot.size, name, &why);
    // Released whether or not the level was accepted, once LoadMemory has finished with the bytes.
    // The reason lives in its own string and outlasts them.
    globals->ReleaseEntry(GLOBALS_SLOT_LEVEL);
    if (!loaded)
        KitRefuseFile(EntryFileName(GLOBALS_SLOT_LEVEL, narrow.c_str()).c_str(), why.c_str());
    return loaded;
}

bool CLevel::LoadMemory(const void* data, uint32_t size, const wchar_t* name, std::string* why)
{
    // Everything is parsed and checked in this local copy first, so a refused file leaves the
    // level's members as they were.
    LevelFileData file;
    if (!LevelFileParse(data, size, &file, nullptr)) {
        if (why)
            *why = "not a level file (it does not start with KRVL)";
        return false;
    }
    const std::string unusable = LevelUnusableReason(file);
    if (!unusable.empty()) {
        if (why)
            *why = unusable;
        return false;
    }

    fileName = name ? name : L"";
    backgroundName = KitWiden(file.background.c_str());

    for (int c = 0; c < 4; ++c) {
        memcpy(corners[c].pos, file.corners[c].pos, sizeof corners[c].pos);
        memcpy(corners[c].ang, file.corners[c].ang, sizeof corners[c].ang);
        memcpy(corners[c].screen, file.corners[c].screen, sizeof corners[c].screen);
    }
    // Both reciprocals are finite because LevelUnusableReason has already refused spans that would
    // overflow them. PlaceAt relies on that and does not check again.
    inverseWidth = 1.0f / (corners[TR].screen[0] - corners[TL].screen[0]);
    inverseHeight = 1.0f / (corners[BR].screen[1] - corners[TR].screen[1]);

    // Only the first exitCount entries are rewritten; entries beyond it may still hold an earlier
    // level's exits, so loops must stop at the count. The same goes for the waypoints.
    exitCount = file.exitCount;
    for (uint32_t i = 0; i < exitCount; ++i) {
        const LevelExitRecord& from = file.exits[i];
        LevelExit& exit = exits[i];
        exit.x = from.x;
        exit.y = from.y;
        exit.radius = from.radius;
        exit.flag = from.flag;
        exit.value = from.value;
        exit.condition = from.condition;
        // The parser ends quoted text at a zero byte, so the string is whole.
        exit.target.Assign(from.target.c_str());
        StrCopy(exit.targetCopy, from.target.c_str(), sizeof exit.targetCopy);
    }

    waypointCount = file.waypointCount;
    for (uint32_t i = 0; i < waypointCount; ++i) {
        const LevelWaypointRecord& from = file.waypoints[i];
        LevelWaypoint& wp = waypoints[i];
        wp.x = from.x;
        wp.y = from.y;
        wp.index = from.index;
        wp.neighbourCount = from.neighbourCount;
        memcpy(wp.neighbours, from.neighbours, sizeof wp.neighbours);
    }
    // A cursor left over from the previous level would make NextExitAt pass over the first exits
    // of this one.
    exitCursor = 0;
    return true;
}

void CLevel::PlaceAt(uint32_t x, uint32_t y, float* posX, float* posY, float* posZ, float* angX, float* angY,
                     float* angZ)
{
    const float X = float(x);
    const float Y = float(y);
    LevelCorner& tl = corners[TL];
    LevelCorner& tr = corners[TR];
    LevelCorner& br = corners[BR];
    LevelCorner& bl = corners[BL];

    // Position: the top edge's horizontal fraction on both edges, the height of
    // the right edge from the top-left corner's y.
    const float u = (X - tl.screen[0]) * inverseWidth;
    // With corners at x 0 and 640 and y 0 and 480, the point (160, 240) gives u = 0.25 and v =
    // 0.5: a quarter of the way along the top and bottom edges, then halfway between those two
    // points.
    float top[3], bottom[3];
    for (int i = 0; i < 3; ++i) {
        top[i] = tl.pos[i] + (tr.pos[i] - tl.pos[i]) * u;
        bottom[i] = bl.pos[i] + (br.pos[i] - bl.pos[i]) * u;
    }
    // Neither fraction is clamped, so a point outside the corners is extrapolated beyond them.
    const float v = (Y - tl.screen[1]) * inverseHeight;
    float pos[3];
    for (int i = 0; i < 3; ++i)
        pos[i] = top[i] + (bottom[i] - top[i]) * v;

    // Rotation: the stored angles are normalised in place, z with an offset of
    // 1024 that is taken off again at the end.
    for (LevelCorner* corner : {&tl, &tr, &br, &bl}) {
        corner->ang[0] = float(UintOf(corner->ang[0]) & 4095u);
        corner->ang[1] = float(UintOf(corner->ang[1]) & 4095u);
        // The offset keeps angles on either side of zero together while they are averaged. For
        // 4090 and 10 the stored values become 1018 and 1034, whose mean 1026 gives 2 once 1024 is
        // taken off; the plain mean would be 2050, half a turn away.
        corner->ang[2] = float((UintOf(corner->ang[2]) + 1024u) & 4095u);
    }
    // R runs from 1 at the left edge to 0 at the right, U from 1 at the top to 0 at the bottom.
    // The four weights add up to 1: each is 0.25 in the centre, while at the top left corner they
    // are 0.5 there, 0.25 for each neighbour and 0 for the opposite corner. Angles therefore
    // change more gently across the area than positions do.
    const float R = (tr.screen[0] - X) / (tr.screen[0] - tl.screen[0]);
    const float U = (bl.screen[1] - Y) / (bl.screen[1] - tl.screen[1]);
    const float wTL = (U + R) * 0.25f;
    const float wTR = ((1.0f - R) + U) * 0.25f;
    const float wBL = ((R + 1.0f) - U) * 0.25f;
    const float wBR = (((1.0f - R) + 1.0f) - U) * 0.25f;
    float blend[3];
    for (int i = 0; i < 3; ++i) {
        float acc = wTL * tl.ang[i];
        acc += wTR * tr.ang[i];
        acc += wBR * br.ang[i];
        acc += wBL * bl.ang[i];
        blend[i] = acc;
    }
    // The remainder keeps its sign, so the result can be negative: a blend of 1000 gives -24.
    const float z = float((int64_t(IntOf(blend[2])) - 1024) % 4096);
    // Takes the offset off the stored angles, leaving z between -1024 and 3071. Without it every
    // call would turn the corners by another 1024.
    for (LevelCorner* corner : {&tl, &tr, &br, &bl})
        corner->ang[2] -= 1024.0f;

    // The outputs may alias each other: write them only now.
    *posX = pos[0];
    *posY = pos[1];
    *posZ = pos[2];
    *angX = blend[0];
    *angY = blend[1];
    *angZ = z;
}

// Continues from exitCursor, so repeated calls return one after another the exits that contain the
// point, then null. After null the cursor stays at the end, and a fresh search needs it back at 0.
// The factor turns the screen point into level units.
LevelExit* CLevel::NextExitAt(int32_t sx, int32_t sy, float factor)
{
    const float px = float(sx) * factor;
    const float py = float(sy) * factor;
    while (exitCursor < exitCount) {
        LevelExit& exit = exits[exitCursor++];
        float dx = exit.x - px;
        float dy = exit.y - py;
        // Squares are compared, which saves a root, and the edge is outside: for an exit at (100,
        // 100) with radius 10, the point (106, 108) gives 36 + 64 = 100, not less than 100. A
        // radius of 0 never matches.
        if (dx * dx + dy * dy < exit.radius * exit.radius)
            return &exit;
    }
    return nullptr;
}

// Looks for the exit that leads back to the level the heroine came from. The start point is sought
// only in a second pass, since in a single one a start point listed earlier would win over the
// matching exit. Names are compared exactly, letter case included.
LevelExit* CLevel::FindArrivalExit(const wchar_t* fromLevel)
{
    const std::string name = KitNarrow(fromLevel);
    for (uint32_t i = 0; i < exitCount; ++i)
        if (exits[i].target.CStr() && name == exits[i].target.CStr())
            return &exits[i];
    for (uint32_t i = 0; i < exitCount; ++i)
        if (exits[i].target.CStr() && strcmp(exits[i].target.CStr(), "FirstSpawn.krv") == 0)
            return &exits[i];
    return nullptr;
}

LevelWaypoint* CLevel::NearestWaypoint(float x, float y, float maxDistance, float snapDistance)
{
    if (waypointCount == 0)
        return nullptr;
    float best = FLT_MAX;
    LevelWaypoint* bestWaypoint = nullptr;
    for (uint32_t i = 0; i < waypointCount; ++i) {
        float d = WalkDistance(waypoints[i].x, waypoints[i].y, x, y);
        // Both limits are strict: a waypoint exactly maxDistance away is too far, and of two
        // equally near ones the first in the list is kept.
        if (d < best && d < maxDistance) {
            // A waypoint this close is taken without looking further, even if a later one is
            // closer still.
            if (d < snapDistance)
                return &waypoints[i];
            best = d;
            bestWaypoint = &waypoints[i];
        }
    }
    return bestWaypoint;
}

bool CLevel::FindPath(float fromX, float fromY, float toX, float toY, QeList* route)
{
    if (!pathfinder || !route)
        return false;
    // Has to precede Search, which works on the waypoints handed over here.
    pathfinder->Prepare(waypointCount, waypoints);
    LevelWaypoint* a = NearestWaypoint(fromX, fromY, 500.0f, 0.01f);
    LevelWaypoint* b = NearestWaypoint(toX, toY, 500.0f, 0.01f);
    // The route is not touched before this point, so a failed search leaves the caller's previous
    // route intact.
    if (!a || !b || !pathfinder->Search(a, b))
        return false;
    // Cleared before Clear runs, so that the old items are dropped without being freed. The list
    // only borrows its items, the same pointers that the pathfinder's route holds.
    route->ownsItems = 0;
    route->Clear();
    for (QeListNode* at = pathfinder->Route().Head(); at; at = at->next)
        route->PushBack(at->item);
    return true;
}
