// Globals: the saved-game file of a slot and its picture, written whole beside
// the old ones and renamed over them, and read back with every field checked
// before anything of the running game changes. Both live in the game-files
// directory, whose entries are never followed (kit/gamefiles.h).
#include "game/savedgame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/player/inventory.h"
#include "game/scene/cscene.h"
#include "game/walk/clevel.h"
#include "game/walk/walk_numbers.h"
#include "kit/file.h"
#include "kit/filereplace.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "qecore/qecore.h"
#include "kit/gamefiles.h"

namespace {

// Writes the least significant byte first whatever the machine's own order: 0x01020304 becomes 04
// 03 02 01.
void PutU32(std::vector<uint8_t>* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(value >> (8 * i)));
}

// The inverse of PutU32. It checks no length, so the caller must know that four bytes are there.
uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Copies the bit pattern, so any float comes back exactly as saved, including infinities and NaN;
// SavedGamePlacement deals with those.
float GetFloat(const uint8_t* p)
{
    uint32_t bits = GetU32(p);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t FloatBits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::string DataDirectory()
{
    const QeCore* core = QeCore::Instance();
    return core ? KitNarrow(core->BasePath()) : std::string();
}

// Begins, writes and readies (flushed and synced, not yet in place) the file
// `name` below directory.
bool WriteReady(KitFileReplace* file, const std::string& directory, const std::string& name, const void* data,
                uint32_t size)
{
    // The chain stops at the first step that fails. Even on success the old file is still in place
    // until the caller commits.
    return FileReplaceBeginIn(file, directory.c_str(), name.c_str(), KIT_REPLACE_MAKE_DIRECTORIES) == 0 &&
           FileReplaceWrite(file, data, size) && FileReplaceReady(file) == 0;
}

} // namespace

// ReadSavedGame puts this text at the end of its refusal message, so each one is a phrase and not
// a sentence.
const char* SavedGameProblemText(int problem)
{
    switch (problem) {
    case SAVED_GAME_OK:
        return "a usable saved game";
    case SAVED_GAME_SHORT:
        return "shorter than its object count needs";
    case SAVED_GAME_TOO_MANY:
        return "an object count no inventory reaches";
    case SAVED_GAME_BAD_FLAG:
        return "a flag byte other than 0 or 1";
    case SAVED_GAME_NO_SCENE:
        return "a scene that has no description";
    case SAVED_GAME_NO_FILE:
        return "no file";
    default:
        return "damaged";
    }
}

// The layout is scene number, skin, object count, the object numbers, one byte per state flag,
// then the heroine's floats. DecodeSavedGame reads the same order, so the two must change
// together.
std::vector<uint8_t> EncodeSavedGame(const SavedGame& record)
{
    std::vector<uint8_t> out;
    out.reserve(kSavedGameFixedSize + 4 * record.objects.size());
    PutU32(&out, record.sceneNumber);
    PutU32(&out, uint32_t(record.skin));
    PutU32(&out, uint32_t(record.objects.size()));
    for (uint32_t id : record.objects)
        PutU32(&out, id);
    out.insert(out.end(), record.stateFlags, record.stateFlags + kGlobalsStateCount);
    for (float value : record.heroine)
        PutU32(&out, FloatBits(value));
    return out;
}

// Every check comes before the first write to record, so a refused file leaves it untouched. Bytes
// beyond the needed size are ignored.
int DecodeSavedGame(const uint8_t* data, size_t size, SavedGame* record)
{
    if (!data || !record || size < 12)
        return SAVED_GAME_SHORT;
    const uint32_t count = GetU32(data + 8);
    // Sizes in 64 bits: a huge count cannot wrap around to a small size.
    const uint64_t needed = uint64_t(kSavedGameFixedSize) + 4 * uint64_t(count);
    // An excessive count is named as such even when the data is also too short. ReadSavedGame
    // depends on this, since for such a count it passes only the first 12 bytes.
    if (uint64_t(size) < needed)
        return count > kSavedGameMaxObjects ? SAVED_GAME_TOO_MANY : SAVED_GAME_SHORT;
    if (count > kSavedGameMaxObjects)
        return SAVED_GAME_TOO_MANY;
    // The flags follow the three header words and the object numbers: with 3 objects they start at
    // byte 24.
    const uint8_t* flags = data + 12 + 4 * size_t(count);
    for (int32_t i = 0; i < kGlobalsStateCount; ++i)
        if (flags[i] > 1)
            return SAVED_GAME_BAD_FLAG;
    const uint8_t* floats = flags + kGlobalsStateCount;

    record->sceneNumber = GetU32(data);
    record->skin = int32_t(GetU32(data + 4));
    record->objects.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        record->objects[i] = GetU32(data + 12 + 4 * size_t(i));
    memcpy(record->stateFlags, flags, kGlobalsStateCount);
    for (uint32_t i = 0; i < kSavedGameHeroineFloats; ++i)
        record->heroine[i] = GetFloat(floats + 4 * i);
    return SAVED_GAME_OK;
}

std::string GameFilesDirectory()
{
    return KitGameFilesDirectory(DataDirectory());
}

std::string SaveSlotName(uint32_t slot, const char* extension)
{
    char name[32];
    // Slot 7 with "sav" gives "SAVE/007.sav", a name relative to the game-files directory.
    snprintf(name, sizeof name, "SAVE/%03u.%s", unsigned(slot), extension ? extension : "");
    return name;
}

std::string SaveSlotPath(uint32_t slot, const char* extension)
{
    return GameFilesDirectory() + SaveSlotName(slot, extension);
}

bool Globals::WriteSavedGame(uint32_t slot, uint32_t sceneNumber, int32_t skin, const float* heroine,
                             const void* picture, uint32_t pictureSize)
{
    // The heroine's values are required here, while the picture is optional: without one, only the
    // save is written and a picture already in the slot stays.
    if (slot >= kSaveSlots || !heroine)
        return false;
    SavedGame record;
    CaptureSavedGame(sceneNumber, skin, heroine, &record);
    const std::vector<uint8_t> bytes = EncodeSavedGame(record);
    const std::string directory = GameFilesDirectory();
    if (directory.empty() || !KitMakeDirectories(directory))
        return false;
    // Both in full first; then the picture, and the save last.
    KitFileReplace pictureFile, saveFile;
    if (picture && !WriteReady(&pictureFile, directory, SaveSlotName(slot, "bmp"), picture, pictureSize))
        return false;
    // A failure up to this point returns before anything is committed, so the slot's old files are
    // both still in place.
    if (!WriteReady(&saveFile, directory, SaveSlotName(slot, "sav"), bytes.data(), uint32_t(bytes.size())))
        return false;
    // If the picture cannot be put in place the save is not committed either, and the old save
    // remains.
    if (picture && FileReplaceCommit(&pictureFile) != 0)
        return false;
    return FileReplaceCommit(&saveFile) == 0;
}

void Globals::CaptureSavedGame(uint32_t sceneNumber, int32_t skin, const float* heroine, SavedGame* record) const
{
    *record = SavedGame();
    record->sceneNumber = sceneNumber;
    record->skin = skin;
    // Objects are recorded in list order, starting with object 1. Without an inventory the list
    // stays empty, which still decodes as a usable save.
    if (Inventory* inventory = Inventory::Instance()) {
        const uint32_t count = inventory->Count();
        for (uint32_t i = 0; i < count; ++i)
            if (object_t* object = inventory->ObjectAt(i))
                record->objects.push_back(object->id);
    }
    memcpy(record->stateFlags, stateFlags, kGlobalsStateCount);
    if (heroine)
        memcpy(record->heroine, heroine, sizeof record->heroine);
}

int Globals::ReadSavedGame(uint32_t slot, SavedGame* record)
{
    if (slot >= kSaveSlots || !record)
        return SAVED_GAME_NO_FILE;
    KitFile file;
    if (FileOpenIn(&file, GameFilesDirectory().c_str(), SaveSlotName(slot, "sav").c_str(), KIT_FILE_READ) != 0)
        return SAVED_GAME_NO_FILE;
    // The count first, so that only the bytes it asks for are read (and a count
    // no inventory reaches reads nothing more).
    std::vector<uint8_t> bytes(12);
    uint32_t got = FileRead(&file, bytes.data(), 12);
    // With fewer than 12 bytes the count cannot be read; got then makes DecodeSavedGame report the
    // file as short.
    if (got == 12) {
        uint32_t count = GetU32(bytes.data() + 8);
        if (count <= kSavedGameMaxObjects) {
            // Resizing keeps the 12 bytes already read, and the rest is read in after them. If the
            // file ends early, got falls below the needed size and decoding refuses it.
            bytes.resize(kSavedGameFixedSize + 4 * size_t(count));
            got += FileRead(&file, bytes.data() + 12, uint32_t(bytes.size() - 12));
        }
    }
    FileClose(&file);
    int problem = DecodeSavedGame(bytes.data(), got, record);
    // The scene is checked after decoding, so for this problem the record has already been filled;
    // callers must go by the result and not by the record's contents.
    if (problem == SAVED_GAME_OK && !SceneExists(record->sceneNumber))
        problem = SAVED_GAME_NO_SCENE;
    // A slot whose file did not open has returned earlier, so only files that exist but cannot be
    // used are reported.
    if (problem != SAVED_GAME_OK)
        KitRefuseFileF(SaveSlotName(slot, "sav").c_str(), "not a saved game the game loads: %s",
                       SavedGameProblemText(problem));
    return problem;
}

void SavedGamePlacement(const SavedGame& record, CLevel* level, float placement[kSavedGameHeroineFloats])
{
    memcpy(placement, record.heroine, sizeof record.heroine);
    const float x = placement[0], y = placement[1];
    // Level space is the 320 x 240 screen scaled by 2.5, whatever the screen.
    const bool inside = std::isfinite(x) && std::isfinite(y) && x >= 0.0f && x <= kLevelSpaceWidth &&
                        y >= 0.0f && y <= kLevelSpaceHeight;
    // A saved x of 900 lies outside the 800 wide level space, and NaN fails the finite test. The
    // replacement is the "FirstSpawn.krv" arrival exit, else the first waypoint, else the centre
    // at (400, 300).
    if (!inside) {
        placement[0] = kLevelSpaceWidth / 2;
        placement[1] = kLevelSpaceHeight / 2;
        if (const LevelExit* arrival = level ? level->FindArrivalExit(L"FirstSpawn.krv") : nullptr) {
            placement[0] = arrival->x;
            placement[1] = arrival->y;
        } else if (level && level->waypointCount > 0) {
            placement[0] = level->waypoints[0].x;
            placement[1] = level->waypoints[0].y;
        }
    }
    if (level) {
        // With a level, the position alone is taken from the record; PlaceAt is given the other
        // six values to set for that spot.
        level->PlaceAt(UintOf(placement[0]), UintOf(placement[1]), &placement[2], &placement[3], &placement[4],
                       &placement[5], &placement[6], &placement[7]);
        return;
    }
    // Without a level the saved values are kept, except that those that are not finite become 0.
    // The loop starts at 2 because the position is already known to be finite.
    for (uint32_t i = 2; i < kSavedGameHeroineFloats; ++i)
        if (!std::isfinite(placement[i]))
            placement[i] = 0.0f;
}

// Call this only with a record that ReadSavedGame or DecodeSavedGame accepted, as nothing is
// checked again. Objects are added to those already carried, so the inventory must be reset first
// if it is to hold just the saved ones.
void Globals::RestoreSavedGame(const SavedGame& record)
{
    memcpy(stateFlags, record.stateFlags, kGlobalsStateCount);
    // The record holds no dialog, so one left from the game before must not carry over.
    currentDialog = kNoDialog;
    if (Inventory* inventory = Inventory::Instance())
        for (uint32_t id : record.objects)
            inventory->AddObject(id, false);
}
