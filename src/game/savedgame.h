#pragma once
// Saved games: the file of one save slot and the record it holds.
//
// A saved game records the scene number, not the scene's inner state: loading
// rebuilds the scene from its description and restores what lives outside
// scenes (the flags, the inventory, the heroine's skin and placement). The
// heroine's facing is not kept.
//
// File "SAVE/%03u.sav" (slot 0-5) in the game-files directory (kit/
// gamefiles.h), little-endian, floats IEEE 754 single precision, N objects:
//
//   offset      size   content
//   0           4      u32 scene number
//   4           4      s32 the heroine's skin
//   8           4      u32 N, the inventory's count (object 1 included)
//   12          4N     u32 object ids, the first always 1
//   12 + 4N     1000   u8 flags 0-999, each 0 or 1
//   1012 + 4N   32     8 floats: position x, y; mesh position x, y, z; angles 1-3
//
// The written part is 1044 + 4N bytes; bytes after it are ignored when the
// file is read (the game itself always writes the whole file anew).
// The slot picture "SAVE/%03u.bmp" beside it is a 24-bit BMP.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/globals.h"

class CLevel;

constexpr uint32_t kSaveSlots = 6;
constexpr uint32_t kSavedGameFixedSize = 1044;       // the file without object ids
constexpr uint32_t kSavedGameHeroineFloats = 8;
// The most objects a saved game may list; a larger count marks a damaged file.
constexpr uint32_t kSavedGameMaxObjects = 1024;

struct SavedGame {
    uint32_t sceneNumber = 0;
    int32_t skin = 0;
    std::vector<uint32_t> objects;                    // inventory ids in order
    uint8_t stateFlags[kGlobalsStateCount] = {};
    float heroine[kSavedGameHeroineFloats] = {};      // heroinePos, heroine3d, heroineAngles
};

// Why a saved game's bytes were refused.
enum SavedGameProblem : int {
    SAVED_GAME_OK = 0,
    SAVED_GAME_SHORT,         // shorter than 1044 + 4N bytes
    SAVED_GAME_TOO_MANY,      // N above kSavedGameMaxObjects
    SAVED_GAME_BAD_FLAG,      // a flag byte other than 0 or 1
    SAVED_GAME_NO_SCENE,      // the scene number has no description (checked by ReadSavedGame)
    SAVED_GAME_NO_FILE,       // the file cannot be opened
};
const char* SavedGameProblemText(int problem);

// The file's bytes for a record.
std::vector<uint8_t> EncodeSavedGame(const SavedGame& record);
// Reads a record from size bytes (never past them) and checks it: the size for
// its count, the count and the flags. Returns a SavedGameProblem; *record is
// complete only for SAVED_GAME_OK. The floats are taken as they are, whatever
// they hold: SavedGamePlacement makes a placement of them.
int DecodeSavedGame(const uint8_t* data, size_t size, SavedGame* record);

// The heroine's placement a loaded game starts from (the 8 floats in file
// order), for the loaded scene's level (null when the scene has none). A saved
// position that is not finite or lies outside the level's 800 x 600 space (a
// damaged or hand-made file) is replaced by the level's first arrival, the exit
// named "FirstSpawn.krv" (FindArrivalExit), else its first waypoint, else the
// space's centre; with a level the mesh position and angles are then computed
// from the position through PlaceAt, never taken from the file. Without a level
// an absurd position becomes the centre and mesh values that are not finite 0.
void SavedGamePlacement(const SavedGame& record, CLevel* level, float placement[kSavedGameHeroineFloats]);

// The game-files directory of BasePath (kit/gamefiles.h): empty when the game
// has nowhere to keep its files.
std::string GameFilesDirectory();
// The name below it of slot's saved game ("sav") or picture ("bmp"),
// "SAVE/%03u.<extension>"; and its host path there.
std::string SaveSlotName(uint32_t slot, const char* extension);
std::string SaveSlotPath(uint32_t slot, const char* extension);
