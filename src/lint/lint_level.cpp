// Lint of walk-area levels: the game's level parser and its usability test,
// the walk graph, the exits' targets and the corners' order.
#include <cstdlib>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "game/walk/clevel.h"
#include "kit/text.h"
#include "lint/lint_checker.h"

namespace {

// The number of the first line of text that starts with keyword (any case), or 0.
uint32_t LineStarting(const std::string& text, const char* keyword)
{
    const std::string lower = StrLower(text);
    const std::string key = StrLower(keyword);
    uint32_t line = 1;
    size_t start = 0;
    while (start < lower.size()) {
        size_t at = lower.find_first_not_of(" \t", start);
        if (at != std::string::npos && lower.compare(at, key.size(), key) == 0)
            return line;
        size_t end = lower.find('\n', start);
        if (end == std::string::npos)
            break;
        start = end + 1;
        ++line;
    }
    return 0;
}

std::string Number(float value)
{
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%g", double(value));
    return buffer;
}

} // namespace

void LintChecker::CheckLevelUsable(const std::string& where, const std::string& text, const LevelFileData& level)
{
    const std::string reason = LevelUnusableReason(level);
    if (reason.empty())
        return;
    // The reason names an exit or waypoint with its line, or the corners: the
    // line of the corner record it is about.
    uint32_t line = 0;
    size_t at = reason.find("(line ");
    if (at != std::string::npos) {
        line = uint32_t(strtoul(reason.c_str() + at + 6, nullptr, 10));
    } else {
        struct Corner { const char* phrase; const char* keyword; };
        const Corner corners[] = {
            {"top left", "Top_Left"},       {"top right", "Top_Right"},
            {"bottom right", "Bottom_Right"}, {"bottom left", "Bottom_Left"},
            {"top corners", "Top_Right"},   {"right corners", "Bottom_Right"},
            {"left corners", "Bottom_Left"},
        };
        for (const Corner& c : corners)
            if (reason.find(c.phrase) != std::string::npos) {
                line = LineStarting(text, c.keyword);
                break;
            }
    }
    Error(where, line, "the game refuses this level: " + reason);
}

void LintChecker::CheckLevel(const std::string& name)
{
    std::string where = sceneData.where + "/" + name;
    std::string text;
    if (!Read(sceneData, name, &text, kLevelFileLimit))
        return;
    LevelFileData level;
    std::vector<LevelFileProblem> problems;
    if (!LevelFileParse(text.data(), uint32_t(text.size()), &level, &problems)) {
        Error(where, 1, "does not start with KRVL");
        return;
    }
    LevelFileCheckGraph(level, &problems);
    for (const LevelFileProblem& p : problems)
        Report(p.harmless ? LINT_WARNING : LINT_ERROR, where, p.line, p.message);
    CheckLevelUsable(where, text, level);

    // Corners in another order still place her, but mirrored: the blend takes
    // the first corner as the top left, the second as the top right and so on.
    const LevelCornerRecord* c = level.corners;
    if (c[0].screen[0] > c[1].screen[0] || c[3].screen[0] > c[2].screen[0])
        Warning(where, LineStarting(text, "Top_Right"),
                "the left corners lie right of the right ones (2D x " + Number(c[0].screen[0]) + " and " +
                    Number(c[1].screen[0]) + " at the top): she is placed mirrored; give the corners in the order "
                    "top left, top right, bottom right, bottom left");
    if (c[0].screen[1] > c[3].screen[1] || c[1].screen[1] > c[2].screen[1])
        Warning(where, LineStarting(text, "Bottom_Right"),
                "the top corners lie below the bottom ones (2D y " + Number(c[1].screen[1]) + " and " +
                    Number(c[2].screen[1]) + " on the right): she is placed upside down; give the corners in the "
                    "order top left, top right, bottom right, bottom left");

    for (uint32_t i = 0; i < level.exitCount; ++i) {
        const LevelExitRecord& exit = level.exits[i];
        if (exit.target == "FirstSpawn.krv")
            continue; // the arrival point of a new game: walking onto it leads nowhere
        uint32_t scene = uint32_t(strtoul(exit.target.c_str(), nullptr, 10));
        if (!scenes.count(scene))
            Error(where, exit.line, "exit to \"" + exit.target + "\": scene " + std::to_string(scene) + " has no description");
    }
}
