// lint DATA_DIR: the consistency check of a game data directory.
#include <cstdio>

#include "lint_check.h"
#include "tool.h"

namespace {

// Leaves all checking to LintChecker and adds only a closing count. The checker's status becomes
// the command's status unchanged.
int RunLint(const ToolArgs& args)
{
    // The checker is given stdout for its problem lines, while the summary below goes to stderr. A
    // redirected report thus holds only the problems.
    LintChecker checker(args.positional[0], stdout);
    int status = checker.Run();
    // Problems() is read after Run(), which does the counting. The plural follows the count: "1
    // problem in DIR" but "2 problems in DIR". With status 0 no summary is printed.
    if (status != 0)
        fprintf(stderr, "korvane2-tool: lint: %u problem%s in %s\n", checker.Problems(),
                checker.Problems() == 1 ? "" : "s", args.positional[0].c_str());
    return status;
}

} // namespace

// The 1, 1 limits ask for exactly one positional argument, which RunLint reads without a check.
// The help text lists limits such as 12 exits and 64 waypoints as plain words, so it has to be
// edited by hand when a check changes.
extern const ToolCommand kLintCommand = {
    "lint", "DATA_DIR", "check a data directory: scenes, levels, dialogs, meshes, pictures, sounds, videos",
    "Reads DATA_DIR as the game does (SCENE/Demo_Scenes.epk, DATA/Graphics.epk,\n"
    "DATA/Demo_Lang.epk and the loose files) and prints each problem as\n"
    "FILE:LINE: message, FILE being the package path and the entry name:\n"
    "  - a description that does not start with SceneType, or builds an empty scene;\n"
    "  - a scene named by an Exit, a level exit, a Next or a RETURNSCENE without a\n"
    "    description (a line with the comment \"; no such scene\" may name one on purpose);\n"
    "  - a missing picture, music, sound, voice, animation, video, help page, dialog\n"
    "    or notebook topic title;\n"
    "  - a level that does not parse, has more than 12 exits, 64 waypoints or 10\n"
    "    neighbours per waypoint, a neighbour that does not exist, a walk graph that\n"
    "    is not connected both ways, or that the game refuses (a number that is not\n"
    "    finite, corners that leave no walk area);\n"
    "  - a line of Lang.txt that the game skips;\n"
    "  - a mesh (Maren_anim.Qem, Maren_3.Qem) the game refuses, and a mesh texture\n"
    "    that is missing, leads out of DATA_DIR or does not decode;\n"
    "  - a file of MUSIC/, DIALOG/ or MainMenu.wav that is not a WAV the sound kit plays;\n"
    "  - a video (DATA/*.krv) or animation (GFX/QVGA/ANIMATION/*.krv) that decodes\n"
    "    to no picture or stops decoding before the end of its file.\n"
    "Files without lines (meshes, sounds, videos) are reported as FILE: message.\n"
    "Status 0 when there is no problem, 1 otherwise.\n",
    "", "", 1, 1, RunLint};
