// level route FILE X0 Y0 X1 Y1 and level arrive FILE NAME: the walk graph's
// answers to a tap and to an arrival, as the game computes them.
#include <cstdio>

#include "game/walk/heroine.h"
#include "level_tool.h"
#include "qecore/qeallocator.h"

namespace {

// Reads positional[0] to positional[4] without checking the count, so it depends on the 5, 5
// limits in its table entry. The numbers are parsed before the level is loaded, so a bad one ends
// the run with status 2 before the file is opened.
int RunRoute(const ToolArgs& args)
{
    float point[4];
    const char* what[4] = {"X0", "Y0", "X1", "Y1"};
    for (int i = 0; i < 4; ++i)
        if (!ToolParseFloat(args, args.positional[1 + i], what[i], &point[i]))
            return 2;
    CLevel level(nullptr);
    if (!ToolLoadLevel(args, args.positional[0], &level))
        return 2;
    QeList route;
    // No route is an answer rather than a misuse: "none" goes to stdout and the status is 1, which
    // scripts can tell from the 2 of a bad command line or level.
    if (!level.FindPath(point[0], point[1], point[2], point[3], &route)) {
        printf("none\n");
        return 1;
    }
    std::string line;
    for (QeListNode* at = route.Head(); at; at = at->next) {
        const LevelWaypoint* wp = static_cast<const LevelWaypoint*>(at->item);
        // The route's items point into level.waypoints, so the pointer difference is the
        // waypoint's index: an item equal to &level.waypoints[3] prints 3. The level therefore has
        // to outlive the route.
        line += (line.empty() ? "" : " ") + std::to_string(wp - level.waypoints);
    }
    printf("%s\n", line.c_str());
    return 0;
}

int RunArrive(const ToolArgs& args)
{
    CLevel level(nullptr);
    if (!ToolLoadLevel(args, args.positional[0], &level))
        return 2;
    const LevelExit* exit = level.FindArrivalExit(ToolWiden(args.positional[1]).c_str());
    if (!exit) {
        printf("none\n");
        return 1;
    }
    Heroine heroine;
    // ArrivalFacing starts from the facing she already has. Fixing it at 0 makes the printed angle
    // depend only on the level and the exit.
    heroine.facing = 0.0f;
    ArrivalFacing(&heroine, &level, exit);
    printf("%s %s %s\n", ToolFloatText(exit->x).c_str(), ToolFloatText(exit->y).c_str(),
           ToolFloatText(heroine.facing).c_str());
    return 0;
}

} // namespace

extern const ToolCommand kLevelRouteCommand = {
    "level route", "FILE X0 Y0 X1 Y1", "print the waypoint route the heroine takes between two level points",
    "FILE is a level file (.krv). X0 Y0 and X1 Y1 are points of level space (800 x 600 on\n"
    "the 320-pixel screen; numbers, fractions allowed). Each end is snapped to its nearest\n"
    "waypoint within 500 units and the path finder searches the graph between them.\n"
    "Prints one line: the waypoint indices in walking order, separated by spaces.\n"
    "Status 1 with \"none\" when there is no route; 2 for a wrong command line or a level\n"
    "file the game would not use.\n",
    "", "", 5, 5, RunRoute};

extern const ToolCommand kLevelArriveCommand = {
    "level arrive", "FILE NAME", "print where and how a heroine coming from level NAME arrives",
    "FILE is a level file (.krv); NAME the level file name of the scene she comes from,\n"
    "as \"10200.krv\". The arrival exit is the first exit leading to NAME, else the first\n"
    "leading to \"FirstSpawn.krv\". Prints \"x y facing\": the exit's centre in level space\n"
    "and the facing in degrees she is given there (starting from a facing of 0).\n"
    "Status 1 with \"none\" when the level has no such exit; 2 for a wrong command line\n"
    "or a level file the game would not use.\n",
    "", "", 2, 2, RunArrive};
