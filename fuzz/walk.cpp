// Fuzz target: a level file loaded as the game loads a walk area, then used as
// the game uses it: placements, exit hit tests, arrival exits and facings, routes
// between waypoints and a bounded walk along one. Every search and walk must end,
// and nothing may read outside the level or produce a position that is NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "game/walk/clevel.h"
#include "game/walk/heroine.h"
#include "game/walk/walk_numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietRefusals();
    if (size > (1u << 16))
        return 0;
    CLevel level(nullptr);
    if (!level.LoadMemory(data, uint32_t(size), L"00001.krv"))
        return 0;
    Check(level.exitCount <= kLevelMaxExits && level.waypointCount <= kLevelMaxWaypoints);

    float scratch[6];
    for (const LevelCorner& corner : level.corners)
        level.PlaceAt(UintOf(corner.screen[0]), UintOf(corner.screen[1]), &scratch[0], &scratch[1], &scratch[2],
                      &scratch[3], &scratch[4], &scratch[5]);
    level.PlaceAt(400, 300, &scratch[0], &scratch[1], &scratch[2], &scratch[3], &scratch[4], &scratch[5]);
    Check(!(scratch[5] < -4095.0f) && !(scratch[5] > 4095.0f));

    Heroine heroine;
    heroine.level = &level;
    for (uint32_t e = 0; e < level.exitCount; ++e) {
        const LevelExit& exit = level.exits[e];
        level.exitCursor = 0;
        while (level.NextExitAt(int32_t(std::fmod(exit.x, 1e6f)), int32_t(std::fmod(exit.y, 1e6f)), 1.0f))
            Check(level.exitCursor <= level.exitCount);
        std::wstring name;
        for (const char* c = exit.target.CStr(); c && *c; ++c)
            name += wchar_t(uint8_t(*c));
        Check(level.FindArrivalExit(name.c_str()) != nullptr);
        ArrivalFacing(&heroine, &level, &exit);
    }

    // Routes from every waypoint to one other, each a chain of the level's own
    // waypoints.
    const uint32_t n = level.waypointCount;
    for (uint32_t i = 0; i < n; ++i) {
        const LevelWaypoint& from = level.waypoints[i];
        const LevelWaypoint& to = level.waypoints[(i * 7 + 3) % n];
        QeList route;
        route.ownsItems = 0;
        if (!level.FindPath(from.x, from.y, to.x, to.y, &route))
            continue;
        Check(route.Count() >= 1 && route.Count() <= 4 * n);
        for (QeListNode* at = route.Head(); at; at = at->next) {
            const LevelWaypoint* wp = static_cast<const LevelWaypoint*>(at->item);
            Check(wp >= level.waypoints && wp < level.waypoints + n);
        }
    }

    // A walk between the first and the last waypoint, a bounded number of frames.
    if (n > 0 && std::fabs(level.waypoints[0].x) < 1e9f && std::fabs(level.waypoints[0].y) < 1e9f &&
        std::fabs(level.waypoints[n - 1].x) < 1e9f && std::fabs(level.waypoints[n - 1].y) < 1e9f) {
        if (StartWalk(&heroine, int32_t(level.waypoints[0].x), int32_t(level.waypoints[0].y),
                      int32_t(level.waypoints[n - 1].x), int32_t(level.waypoints[n - 1].y))) {
            for (int frame = 0; frame < 500 && heroine.walking; ++frame) {
                StepWalk(&heroine, frame % 7 == 0 ? 0.5f : 0.016f);
                Check(!std::isnan(heroine.heroinePos[0]) && !std::isnan(heroine.heroinePos[1]));
                PlaceHeroine(&heroine, 0.016f);
            }
        }
    }
    return 0;
}
