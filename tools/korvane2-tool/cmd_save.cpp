// save show FILE: what a saved game holds, for players and authors.
#include <cstdio>
#include <string>
#include <vector>

#include "game/savedgame.h"
#include "tool.h"

namespace {

// Reads the file whole, decodes it, and prints only once decoding has succeeded, so a refused file
// yields no partial listing.
int RunShow(const ToolArgs& args)
{
    const std::string& path = args.positional[0];
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ToolReadFile(path, &bytes, &error))
        return ToolFail(args, error);
    SavedGame save;
    const int problem = DecodeSavedGame(bytes.data(), bytes.size(), &save);
    // A file that cannot be read gives status 1 above; one that is read but refused by the decoder
    // gives 2.
    if (problem != SAVED_GAME_OK) {
        ToolFail(args, path + ": not a saved game the game loads: " + SavedGameProblemText(problem));
        return 2;
    }
    printf("scene %u\n", unsigned(save.sceneNumber));
    printf("skin %d\n", int(save.skin));
    // The count comes before the colon, so an empty inventory prints "objects 0:" with nothing
    // after it.
    printf("objects %zu:", save.objects.size());
    for (uint32_t id : save.objects)
        printf(" %u", unsigned(id));
    printf("\nflags set:");
    for (int32_t i = 0; i < kGlobalsStateCount; ++i)
        if (save.stateFlags[i])
            printf(" %d", int(i));
    // The eight floats are laid out as level position in 0 and 1, mesh position in 2 to 4 and
    // angles in 5 to 7. Nine significant digits are enough to read a float back to the same value.
    const float* h = save.heroine;
    printf("\nposition %.9g %.9g\n", double(h[0]), double(h[1]));
    printf("mesh position %.9g %.9g %.9g\n", double(h[2]), double(h[3]), double(h[4]));
    printf("angles %.9g %.9g %.9g\n", double(h[5]), double(h[6]), double(h[7]));
    // The saved game takes a fixed part plus 4 bytes per object, so three objects add 12. Bytes
    // beyond that do not make the file invalid; they are only counted.
    const size_t used = kSavedGameFixedSize + 4 * save.objects.size();
    if (bytes.size() > used)
        printf("ignored %zu bytes after the saved game\n", bytes.size() - used);
    // Output is buffered, so a full disk may show only here. Without the flush the command could
    // end with status 0 after losing its output.
    if (fflush(stdout) != 0)
        return ToolFail(args, "cannot write the output");
    return 0;
}

} // namespace

extern const ToolCommand kSaveShowCommand = {
    "save show", "FILE", "show what a saved game holds",
    "FILE is a saved game (SAVE/000.sav to SAVE/005.sav). Prints the scene number, the\n"
    "heroine's skin, the objects she carries in inventory order, the numbers of the flags\n"
    "that are set, her position in level space, her mesh position and her angles (the\n"
    "numbers exactly as stored), and how many bytes after the saved game the game ignores.\n"
    "Whether the scene exists needs the game's packages and is not checked here.\n"
    "Status 2 for a file the game would refuse to load (short, an object count no\n"
    "inventory reaches, a flag byte other than 0 or 1, a position that is not a number).\n",
    "", "", 1, 1, RunShow};
