// Fuzz target: the walk-area level file parser and its graph check over any bytes.
#include <cstddef>
#include <cstdint>

#include "game/level_file.h"

// Only a level that parses goes on to the graph check; after it, a count over its limit or a
// neighbour index out of range traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    LevelFileData level;
    std::vector<LevelFileProblem> problems;
    if (LevelFileParse(data, uint32_t(size), &level, &problems)) {
        LevelFileCheckGraph(level, &problems);
        if (level.exitCount > kLevelMaxExits || level.waypointCount > kLevelMaxWaypoints)
            __builtin_trap();
        // Neighbours index waypoints: with waypointCount 2, 0 and 1 pass and 2 traps.
        for (uint32_t i = 0; i < level.waypointCount; ++i)
            for (uint32_t n = 0; n < level.waypoints[i].neighbourCount; ++n)
                if (level.waypoints[i].neighbours[n] >= level.waypointCount)
                    __builtin_trap();
    }
    return 0;
}
