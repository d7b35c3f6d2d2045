/*
 * Reads one key and value of a scene description into a SceneEntry, and answers small questions
 * about zones. SceneEntryParse looks the key up in a table, then takes the fields in order from
 * one ValueScan, whose overflow state decides at the end whether the zone is kept. No game state
 * is touched; the caller applies the result.
 */
#include "game/scene/scenedescription.h"

#include "game/scene/valuescan.h"
#include "kit/text.h"

bool ZoneContains(const zone_t& zone, uint32_t x, uint32_t y)
{
    // A negative pen coordinate arrives as a huge number: -1 becomes 4294967295 and fails x <=
    // zone.x2 for a side such as 319.
    return x >= zone.x1 && x <= zone.x2 && y >= zone.y1 && y <= zone.y2;
}

bool ZoneIsAutomatic(const zone_t& zone)
{
    return zone.x1 == kZoneNone && zone.y1 == kZoneNone && zone.x2 == kZoneNone && zone.y2 == kZoneNone;
}

const char* ZoneTypeName(int32_t type)
{
    switch (type) {
    case ZONE_EXIT: return "Exit";
    case ZONE_OBJECT: return "Object";
    case ZONE_VIDEO: return "Video";
    case ZONE_SOUND: return "Sound";
    case ZONE_DIALOG: return "Dialog";
    case ZONE_DROP: return "Drop";
    case ZONE_REMOVEOBJ: return "RemoveObj";
    default: return "?";
    }
}

namespace {

struct KeyName {
    const char* name;
    SceneKey key;
};

// Searched by name in SceneEntryParse and by value in SceneKeyName. A SceneKey without a row here
// is never produced by the parser, whatever its switch handles.
const KeyName kKeys[] = {
    {"Music", SCENE_KEY_MUSIC},         {"VideoSound", SCENE_KEY_VIDEOSOUND},
    {"ResetStates", SCENE_KEY_RESETSTATES}, {"IsAVideo", SCENE_KEY_ISAVIDEO},
    {"SetStates", SCENE_KEY_SETSTATES}, {"ChangeSkin", SCENE_KEY_CHANGESKIN},
    {"RemoveObj", SCENE_KEY_REMOVEOBJ}, {"Exit", SCENE_KEY_EXIT},
    {"Object", SCENE_KEY_OBJECT},       {"Sound", SCENE_KEY_SOUND},
    {"Video", SCENE_KEY_VIDEO},         {"Drop", SCENE_KEY_DROP},
    {"Dialog", SCENE_KEY_DIALOG},
};

ZoneType ZoneTypeOf(SceneKey key)
{
    switch (key) {
    case SCENE_KEY_EXIT: return ZONE_EXIT;
    case SCENE_KEY_OBJECT: return ZONE_OBJECT;
    case SCENE_KEY_VIDEO: return ZONE_VIDEO;
    case SCENE_KEY_SOUND: return ZONE_SOUND;
    case SCENE_KEY_DIALOG: return ZONE_DIALOG;
    case SCENE_KEY_DROP: return ZONE_DROP;
    // Reached for RemoveObj alone: the keys without a zone return from SceneEntryParse before the
    // type is set.
    default: return ZONE_REMOVEOBJ;
    }
}

// The fields every zone key but RemoveObj starts with: "%u %u %u %u %u %s %s".
void ScanZoneHead(ValueScan& scan, zone_t& zone)
{
    scan.Unsigned(&zone.id);
    scan.Unsigned(&zone.x1);
    scan.Unsigned(&zone.y1);
    scan.Unsigned(&zone.x2);
    scan.Unsigned(&zone.y2);
    scan.Word(zone.condition, sizeof zone.condition);
    scan.Word(zone.states, sizeof zone.states);
}

} // namespace

const char* SceneKeyName(SceneKey key)
{
    for (const KeyName& k : kKeys)
        if (k.key == key)
            return k.name;
    return nullptr;
}

bool SceneEntryParse(const char* key, const char* value, SceneEntry* out)
{
    *out = SceneEntry();
    for (const KeyName& k : kKeys)
        if (StrEqual(key ? key : "", k.name, true))
            out->key = k.key;
    ValueScan scan(value);
    zone_t& zone = out->zone;
    switch (out->key) {
    case SCENE_KEY_UNKNOWN:
        return false;
    case SCENE_KEY_MUSIC:
    case SCENE_KEY_VIDEOSOUND:
        StrCopy(out->text, value, sizeof out->text);
        out->fields = value && *value ? 1 : 0;
        return true;
    case SCENE_KEY_RESETSTATES:
    case SCENE_KEY_ISAVIDEO:
    case SCENE_KEY_CHANGESKIN:
        scan.Unsigned(&out->number);
        out->fields = scan.Count();
        return true;
    case SCENE_KEY_SETSTATES:
        scan.Word(out->text, sizeof out->text); // a value holds 511 characters: every list fits
        out->fields = scan.Count();
        return true;
    case SCENE_KEY_REMOVEOBJ:
        // The value has no rectangle. Sides left at 0 would cover the pixel (0, 0); with
        // kZoneNone, ZoneIsAutomatic is true instead.
        zone.x1 = zone.y1 = zone.x2 = zone.y2 = kZoneNone;
        scan.Unsigned(&zone.id);
        scan.Word(zone.condition, sizeof zone.condition);
        break;
    case SCENE_KEY_EXIT:
    case SCENE_KEY_SOUND:
    case SCENE_KEY_DROP:
        ScanZoneHead(scan, zone);
        break;
    case SCENE_KEY_OBJECT:
        ScanZoneHead(scan, zone);
        scan.Unsigned(&zone.spriteX);
        scan.Unsigned(&zone.spriteY);
        break;
    case SCENE_KEY_VIDEO: {
        ScanZoneHead(scan, zone);
        scan.Unsigned(&zone.spriteX);
        scan.Unsigned(&zone.spriteY);
        uint32_t loops = 0;
        scan.Unsigned(&loops);
        // Just the lowest byte is kept: 256 gives 0, 257 gives 1.
        zone.loops = uint8_t(loops & 0xFFu);
        break;
    }
    case SCENE_KEY_DIALOG: {
        ScanZoneHead(scan, zone);
        // Stays in place when the field is missing, and the cast below turns 0xFFFFFFFF into -1.
        uint32_t topic = kZoneNone;
        scan.Unsigned(&topic);
        zone.topic = int32_t(topic);
        break;
    }
    }
    zone.type = ZoneTypeOf(out->key);
    out->fields = scan.Count();
    // Checked once all fields are read, since either list can overflow. The key stays set, which
    // tells a refused zone from an unknown key.
    if (scan.Overflowed()) {
        out->refused = true;
        out->zone = zone_t();
        return false;
    }
    out->hasZone = true;
    return true;
}
