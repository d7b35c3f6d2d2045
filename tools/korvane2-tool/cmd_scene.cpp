// scene zones DATA_DIR N: the zones the game builds from scene N's description.
#include <cstdio>
#include <string>

#include "epk/package.h"
#include "game/scene/scenedescription.h"
#include "kit/text.h"
#include "lint/lint.h"
#include "tool.h"

namespace {

// Rectangle sides and positions as signed numbers, so that "none" reads -1.
std::string Signed(uint32_t value)
{
    // The cast turns 0xFFFFFFFF into -1; without it the number would print as 4294967295.
    return std::to_string(int32_t(value));
}

// An empty list prints as "-", so that "if" and "do" still have something after them. `list` must
// not be null, as its first character is read.
std::string List(const char* list)
{
    return list[0] ? list : "-";
}

void PrintZone(const zone_t& zone)
{
    std::string line = std::string(ZoneTypeName(zone.type)) + " " + std::to_string(zone.id) + " rect " +
                       Signed(zone.x1) + " " + Signed(zone.y1) + " " + Signed(zone.x2) + " " + Signed(zone.y2) +
                       " if " + List(zone.condition) + " do " + List(zone.states) + " topic " +
                       std::to_string(zone.topic) + " sprite " + Signed(zone.spriteX) + " " + Signed(zone.spriteY) +
                       " loops " + std::to_string(unsigned(zone.loops));
    if (ZoneIsAutomatic(zone))
        line += " automatic";
    printf("%s\n", line.c_str());
}

// Checks the arguments before opening the package. The three positionals are indexed without a
// test of their number, which rests on the 3, 3 in kSceneCommand.
int RunScene(const ToolArgs& args)
{
    if (args.positional[0] != "zones")
        return ToolUsageError(*args.command, "unknown action \"" + args.positional[0] + "\"");
    int64_t number = 0;
    if (!StrToWholeNumber(args.positional[2].c_str(), 0, 0xFFFFFFFF, &number))
        return ToolUsageError(*args.command, "\"" + args.positional[2] + "\" is not a scene number");
    std::string dataDir = args.positional[1];
    // An empty DATA_DIR gets no slash, which would turn the path into one from the root.
    if (!dataDir.empty() && dataDir.back() != '/')
        dataDir += '/';
    KitFile file;
    std::string packagePath = dataDir + "SCENE/Demo_Scenes.epk";
    if (!ToolOpenPackage(args, packagePath, KIT_FILE_READ, &file))
        return 1;
    char name[32];
    // Entry names pad the number with spaces to five places: scene 70 is "   70.ini", scene 10200
    // is "10200.ini". Ten digits still fit.
    snprintf(name, sizeof name, "%5u.ini", unsigned(number));
    void* data = nullptr;
    uint32_t size = 0;
    int status = PackageReadEntry(&file, &data, &size, name);
    FileClose(&file);
    if (status == 7)
        return ToolFail(args, "scene " + std::to_string(number) + " has no description");
    if (status != 0)
        return ToolFail(args, std::string(name) + ": " + ToolStatusText(status));
    std::string text(static_cast<const char*>(data), size);
    MemFree(data);

    std::vector<LintPair> pairs = LintReadPairs(text);
    // SceneType must be the very first pair; otherwise the type is -1 and the scene is turned down
    // below, even if the key comes later.
    int type = pairs.empty() || !StrEqual(pairs[0].key.c_str(), "SceneType", true)
                   ? -1
                   : StrToInt(pairs[0].value.c_str(), 10);
    if (type != 0 && type != 4)
        return ToolFail(args, "scene " + std::to_string(number) + " is not a game scene");
    // Starts after the SceneType pair. An entry without a zone prints nothing, and a refused one
    // goes to stderr, so stdout holds just zones and the status stays 0.
    for (size_t i = 1; i < pairs.size(); ++i) {
        SceneEntry entry;
        if (SceneEntryParse(pairs[i].key.c_str(), pairs[i].value.c_str(), &entry) && entry.hasZone)
            PrintZone(entry.zone);
        else if (entry.refused)
            fprintf(stderr, "%s:%u: %s ignored: a condition or states list is longer than %u characters\n", name,
                    pairs[i].line, pairs[i].key.c_str(), kZoneListSize - 1);
    }
    // Output may still sit in the buffer, so a full disk might show up only at this flush.
    if (fflush(stdout) != 0)
        return ToolFail(args, "cannot write the output");
    return 0;
}

} // namespace

// A const at namespace scope is private to its file unless declared extern.
extern const ToolCommand kSceneCommand = {
    "scene", "zones DATA_DIR N", "list the zones a game scene builds from its description",
    "Reads scene N's description from DATA_DIR/SCENE/Demo_Scenes.epk with the\n"
    "game's own parser and prints its zones in order, one a line:\n"
    "  KIND ID rect X1 Y1 X2 Y2 if CONDITION do STATES topic T sprite X Y loops L\n"
    "with \"automatic\" after a zone that no tap can reach (all sides -1) and \"-\"\n"
    "for an empty list. An entry the game ignores (a condition or states list\n"
    "longer than 63 characters) is reported on stderr. Nothing is played, set or\n"
    "given. Status 1 when the scene has no description or is not a game scene.\n",
    "", "", 3, 3, RunScene};
