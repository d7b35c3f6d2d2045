// level place FILE X Y [X Y ...]: the heroine mesh's placement at level points.
#include <cstdio>

#include "level_tool.h"

namespace {

int RunPlace(const ToolArgs& args)
{
    if (args.positional.size() % 2 != 1)
        return ToolUsageError(*args.command, "points come as pairs X Y");
    std::vector<uint32_t> points;
    for (size_t i = 1; i < args.positional.size(); ++i) {
        int64_t value = 0;
        if (!ToolParseInteger(args, args.positional[i], i % 2 ? "X" : "Y", 0, UINT32_MAX, &value))
            return 2;
        points.push_back(uint32_t(value));
    }
    CLevel level(nullptr);
    if (!ToolLoadLevel(args, args.positional[0], &level))
        return 2;
    // One level for every point: the corner angles are normalised in place, as
    // in the game.
    for (size_t i = 0; i < points.size(); i += 2) {
        float p[6];
        level.PlaceAt(points[i], points[i + 1], &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
        std::string line;
        for (float v : p)
            line += (line.empty() ? "" : " ") + ToolFloatText(v);
        printf("%s\n", line.c_str());
    }
    return 0;
}

} // namespace

extern const ToolCommand kLevelPlaceCommand = {
    "level place", "FILE X Y [X Y ...]", "print the heroine mesh's placement at level points",
    "FILE is a level file (.krv); each X Y an unsigned whole level point. The points are\n"
    "placed in order on one loaded level, as the game places her frame after frame.\n"
    "Prints one line per point: \"x y z angX angY angZ\", the mesh-space position and the\n"
    "angles in 1/4096 of a turn.\n"
    "Status 2 for a wrong command line or a level file the game would not use.\n",
    "", "", 3, 1 << 20, RunPlace};
