// level walk FILE X0 Y0 X1 Y1 [--frame-ms MS] [--scale S] [--frames N]: the
// heroine's walk frame by frame.
#include <cstdio>

#include "game/walk/heroine.h"
#include "level_tool.h"
#include "qerendererkit/qemeshkit.h"

namespace {

// Checks all numbers first, then loads the level, starts the walk once with StartWalk and repeats
// StepWalk, printing the state before each step.
int RunWalk(const ToolArgs& args)
{
    // Parsed as 64-bit values but limited to the int32_t range, so the casts in the StartWalk call
    // lose nothing.
    int64_t point[4];
    const char* what[4] = {"X0", "Y0", "X1", "Y1"};
    for (int i = 0; i < 4; ++i)
        if (!ToolParseInteger(args, args.positional[1 + i], what[i], INT32_MIN, INT32_MAX, &point[i]))
            return 2;
    // These defaults stand when an option is absent. As a 16.16 number, 0x8000 is 32768 / 65536 =
    // 0.5.
    int64_t frameMs = 16, scale = 0x8000, frames = 2000;
    if (args.Has("--frame-ms") &&
        !ToolParseInteger(args, args.options.at("--frame-ms"), "--frame-ms", 0, 3600000, &frameMs))
        return 2;
    if (args.Has("--scale") &&
        !ToolParseInteger(args, args.options.at("--scale"), "--scale", INT32_MIN, INT32_MAX, &scale))
        return 2;
    if (args.Has("--frames") &&
        !ToolParseInteger(args, args.options.at("--frames"), "--frames", 0, 100000000, &frames))
        return 2;

    CLevel level(nullptr);
    if (!ToolLoadLevel(args, args.positional[0], &level))
        return 2;
    // Only the walking mesh's scale matters to the walk; no file is read.
    QeMeshKit walkModel;
    walkModel.scale[0] = int32_t(scale);
    Heroine heroine;
    // The heroine only points at the level and the mesh. Both are locals declared before her, so
    // they live as long as she does.
    heroine.level = &level;
    heroine.walkModel = &walkModel;
    if (!StartWalk(&heroine, int32_t(point[0]), int32_t(point[1]), int32_t(point[2]), int32_t(point[3]))) {
        printf("none\n");
        return 1;
    }
    // The engine core's frame time: milliseconds as seconds, rounded to a float.
    const float dt = float(double(frameMs) / 1000.0);
    // The state is printed before the limit is tested, so --frames N gives at most N + 1 lines: 0
    // prints just the start, 2 prints frames 0, 1 and 2.
    for (int64_t frame = 0;; ++frame) {
        printf("%lld %s %s %s %d\n", (long long)frame, ToolFloatText(heroine.heroinePos[0]).c_str(),
               ToolFloatText(heroine.heroinePos[1]).c_str(), ToolFloatText(heroine.facing).c_str(),
               heroine.walking ? 1 : 0);
        // Tested after the print, so the last line shows where she stopped with walking at 0. The
        // frame limit also ends a walk that never finishes, for example with --frame-ms 0, where
        // dt is 0.
        if (!heroine.walking || frame >= frames)
            break;
        StepWalk(&heroine, dt);
    }
    return 0;
}

} // namespace

extern const ToolCommand kLevelWalkCommand = {
    "level walk", "FILE X0 Y0 X1 Y1 [--frame-ms MS] [--scale S] [--frames N]",
    "walk the heroine from a level point towards another, frame by frame",
    "FILE is a level file (.krv); X0 Y0 (where she stands) and X1 Y1 (the tapped point)\n"
    "are whole level points. The walk starts as a tap starts it, then advances one frame\n"
    "of MS milliseconds at a time (default 16) with the walking mesh's x scale S (16.16,\n"
    "default 32768) until she stops or N frames have run (default 2000).\n"
    "Prints one line per frame, from frame 0 right after the start:\n"
    "  frame x y facing walking\n"
    "with her level position, her facing in degrees and 1 while she walks, else 0.\n"
    "Status 1 with \"none\" when the walk cannot start (no route); 2 for a wrong command\n"
    "line or a level file the game would not use.\n",
    "--frame-ms --scale --frames", "", 5, 5, RunWalk};
