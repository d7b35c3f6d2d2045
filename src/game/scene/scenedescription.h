#pragma once
// The game scene's description records: the zones (zone_t) and sprites
// (sprite_t) a SceneGame keeps, and the reading of one description entry into
// what it asks for, without doing any of it.
//
// SceneGame builds itself from these records and performs their effects in file
// order; `korvane2-tool scene zones` and lint read descriptions through the
// same parser, so what the tool prints is what the game builds.
//
// Value formats, per key (fields missing at the end take 0 for numbers, the
// empty text for state lists, -1 for a Dialog's topic):
//   Music, VideoSound   the whole value, a WAV file name below MUSIC
//   ResetStates, IsAVideo, ChangeSkin   "%u"
//   SetStates           "%s"    a state list
//   RemoveObj           "%u %s"                     object, condition
//   Exit, Sound, Drop   "%u %u %u %u %u %s %s"      id, x1 y1 x2 y2, condition, states
//   Object              the same, then "%u %u"      sprite position
//   Video               the same, then "%u %u %u"   position, loops (its lowest byte)
//   Dialog              the same, then "%u"         notebook topic
// A zone's condition and states hold 63 characters. An entry whose condition or
// states list is longer builds no zone and has no effect at all: it is refused
// whole rather than cut into a list the author did not write.
#include <cstdint>

#include "kit/surface.h"

enum ZoneType : int32_t {
    ZONE_EXIT = 0,
    ZONE_OBJECT = 1,
    ZONE_VIDEO = 2,
    ZONE_SOUND = 3,
    ZONE_DIALOG = 4,
    ZONE_DROP = 5,
    ZONE_REMOVEOBJ = 6,
};

// Capacity of a zone's condition and states, terminator included.
constexpr uint32_t kZoneListSize = 64;
// The value of a rectangle side or sprite coordinate that means "none".
constexpr uint32_t kZoneNone = 0xFFFFFFFFu;

// One hot zone, in description order. Allocated under "zone_t".
struct zone_t {
    int32_t type = ZONE_EXIT;
    uint32_t id = 0;                  // target scene, object, animation, sound or dialog number
    char condition[kZoneListSize] = {};
    char states[kZoneListSize] = {};
    uint32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // inclusive, screen pixels, compared unsigned
    int32_t topic = -1;               // Dialog: notebook topic 0-127, -1 starts directly
    uint32_t spriteX = 0, spriteY = 0; // Object: sprite position; Video: animation position
    uint8_t loops = 0;                // Video: the animation restarts when it ends
    zone_t* next = nullptr;
};

// A picture of an Object zone, shown while the zone's condition holds.
// Allocated under "sprite_t"; owns its image.
struct sprite_t {
    uint32_t x = 0, y = 0;
    const char* condition = nullptr;  // the owning zone's condition
    KitSurface image;
    sprite_t* next = nullptr;
};

// True when (x, y) lies in the zone's rectangle, all sides included, compared as
// unsigned numbers: a side of -1 contains no tap.
bool ZoneContains(const zone_t& zone, uint32_t x, uint32_t y);
// True when all four sides are -1: the zone fires by itself, never from a tap.
bool ZoneIsAutomatic(const zone_t& zone);
// The kind's name as a description writes its key ("Exit", "Object"...).
const char* ZoneTypeName(int32_t type);

enum SceneKey : int32_t {
    SCENE_KEY_UNKNOWN = -1,
    SCENE_KEY_MUSIC,
    SCENE_KEY_VIDEOSOUND,
    SCENE_KEY_RESETSTATES,
    SCENE_KEY_ISAVIDEO,
    SCENE_KEY_SETSTATES,
    SCENE_KEY_CHANGESKIN,
    SCENE_KEY_REMOVEOBJ,
    SCENE_KEY_EXIT,
    SCENE_KEY_OBJECT,
    SCENE_KEY_SOUND,
    SCENE_KEY_VIDEO,
    SCENE_KEY_DROP,
    SCENE_KEY_DIALOG,
};

// What one description entry asks for.
struct SceneEntry {
    SceneKey key = SCENE_KEY_UNKNOWN;
    uint32_t number = 0;     // ResetStates, IsAVideo, ChangeSkin
    char text[512] = {};     // Music, VideoSound: the file name; SetStates: the state list
    bool hasZone = false;    // the entry builds `zone` (zone keys that are not refused)
    bool refused = false;    // a zone key whose condition or states list is too long
    int fields = 0;          // fields of the value read before the first missing or malformed one
    zone_t zone;
};

// The key as descriptions write it ("Music", "Exit"...); null for SCENE_KEY_UNKNOWN.
const char* SceneKeyName(SceneKey key);

// Reads one entry (key compared without regard to ASCII case). Returns false for
// a key the game scene does not know (out->key is then SCENE_KEY_UNKNOWN) and
// for a refused zone entry; true otherwise. key and value may be null (empty).
bool SceneEntryParse(const char* key, const char* value, SceneEntry* out);
