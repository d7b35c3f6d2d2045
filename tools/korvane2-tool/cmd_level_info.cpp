// level info FILE: what a level file holds, and what the loader repaired.
#include <cstdio>

#include "level_tool.h"

namespace {

// Prints a level as the game would hold it, followed by a list of what was wrong in the file. The
// corners, exits and waypoints come from the CLevel that ToolLoadLevel filled, while the problems
// come from a second parse of the same file. A level that cannot be loaded ends the command with
// status 2 before anything is printed on stdout.
std::string Pair(const float* v)
{
    return ToolFloatText(v[0]) + " " + ToolFloatText(v[1]);
}

std::string Triple(const float* v)
{
    return ToolFloatText(v[0]) + " " + ToolFloatText(v[1]) + " " + ToolFloatText(v[2]);
}

int RunInfo(const ToolArgs& args)
{
    const std::string& path = args.positional[0];
    CLevel level(nullptr);
    if (!ToolLoadLevel(args, path, &level))
        return 2;
    // The parse again, for the repairs it reports (the level itself keeps none).
    std::vector<uint8_t> bytes;
    std::string error;
    std::vector<LevelFileProblem> problems;
    LevelFileData parsed;
    if (ToolReadFile(path, &bytes, &error)) {
        // The result is not needed, since ToolLoadLevel has already accepted this file; the call
        // is made for the problems it collects.
        LevelFileParse(bytes.data(), uint32_t(bytes.size()), &parsed, &problems);
        // Works on the parsed data, so it must follow the parse. It reports into the same list.
        LevelFileCheckGraph(parsed, &problems);
    }

    std::string background(level.backgroundName.begin(), level.backgroundName.end());
    printf("background: \"%s\"\n", background.c_str());
    // In the index order of level.corners, clockwise from the top left; another order would put
    // the wrong label on a corner.
    const char* names[4] = {"top left", "top right", "bottom right", "bottom left"};
    for (int c = 0; c < 4; ++c) {
        const LevelCorner& corner = level.corners[c];
        printf("corner %s: 2d %s pos %s ang %s\n", names[c], Pair(corner.screen).c_str(), Triple(corner.pos).c_str(),
               Triple(corner.ang).c_str());
    }
    printf("exits: %u\n", level.exitCount);
    for (uint32_t i = 0; i < level.exitCount; ++i) {
        const LevelExit& exit = level.exits[i];
        // A target without text gives a null pointer, which %s must not be handed, so an empty
        // name is printed instead.
        printf("  exit %u: to \"%s\" if %d circle %s %s r %s flag %d value %d\n", i,
               exit.target.CStr() ? exit.target.CStr() : "", exit.condition, ToolFloatText(exit.x).c_str(),
               ToolFloatText(exit.y).c_str(), ToolFloatText(exit.radius).c_str(), exit.flag ? 1 : 0, exit.value);
    }
    printf("waypoints: %u\n", level.waypointCount);
    for (uint32_t i = 0; i < level.waypointCount; ++i) {
        const LevelWaypoint& wp = level.waypoints[i];
        std::string edges;
        // Each number brings its own leading space, which is why the format below has none after
        // the arrow: neighbours 1 and 3 print as -> 1 3.
        for (uint32_t n = 0; n < wp.neighbourCount; ++n)
            edges += " " + std::to_string(wp.neighbours[n]);
        // Pair reads two floats from the address of x, so y must stay directly after x in
        // LevelWaypoint.
        printf("  wp %u: %s ->%s\n", i, Pair(&wp.x).c_str(), edges.empty() ? " (none)" : edges.c_str());
    }
    // Problems do not change the exit status: a level that was repaired and loaded still gives 0.
    printf("problems: %zu\n", problems.size());
    for (const LevelFileProblem& problem : problems)
        printf("  line %u: %s\n", problem.line, problem.message.c_str());
    return 0;
}

} // namespace

extern const ToolCommand kLevelInfoCommand = {
    "level info", "FILE", "show a level file's corners, exits, waypoints and repairs",
    "FILE is a level file (.krv). Prints the background name, the four calibrated corners\n"
    "(2D position, mesh position, angles), each exit (target level, condition, circle,\n"
    "flag and value), each waypoint with the waypoints it leads to, and the problems\n"
    "found: records the game ignores (exits past 12, neighbours past 10, neighbours that\n"
    "do not exist, waypoints past 64), keywords out of place, text that ends early, and\n"
    "waypoints the heroine cannot reach from waypoint 0 or come back from.\n"
    "Status 2 for a level file the game would not use.\n",
    "", "", 1, 1, RunInfo};
