// SceneGame construction from its description, and destruction.
#include "game/scene/scenegame.h"

#include <cstdio>

#include "game/datafile.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/picture.h"
#include "game/scene/scenepath.h"
#include "game/sound.h"
#include "kit/refusal.h"
#include "kit/text.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"

// ReadDescription comes last because its entries act at once: an automatic Exit looks at hasLevel,
// so the level must be loaded, and notebook topics offered there would be lost if the notebook
// were cleared afterwards.
SceneGame::SceneGame(uint32_t number, KitIniReader* reader, QeRendererKit* kit, QeMeshKit** models,
                     bool enabled)
    : interfaceEnabled(enabled), renderer(kit)
{
    sceneNumber = number;
    nextScene = number;
    display = kit ? kit->Display() : nullptr;
    if (reader)
        gameDescription = *reader;
    if (Notebook* notebook = Notebook::Instance())
        notebook->Clear();
    LoadLevel();
    Globals* globals = Globals::Instance();
    if (globals)
        globals->videoFrameRate = 30;

    char name[32];
    // Zero-padded to five digits: scene 42 loads back_00042.png and fore_00042.png.
    snprintf(name, sizeof name, "back_%05u.png", number);
    PictureLoad(name, &background, kScenePictureLimit, DATA_NEEDED);
    snprintf(name, sizeof name, "fore_%05u.png", number);
    PictureLoad(name, &foreground, kScenePictureLimit, DATA_PROBED);
    // Derived from the foreground's pixels, so it has to follow the load and be redone if that
    // picture changes.
    AlphaSpansMake(&foregroundSpans, &foreground);

    ReadDescription(models);
}

SceneGame::~SceneGame()
{
    FreeZones();
    FreeLevel();
    animPlayer.Close();
    if (QeSound* sound = QeSound::Instance())
        sound->StopVoice();
    IniClose(&gameDescription);
    SurfaceFree(&background);
    AlphaSurfaceFree(&foreground);
    AlphaSpansFree(&foregroundSpans);
}

// Sprites go first because each one's condition points into a zone. Animation and dialog end
// states can point there too, so none of them may be read after this.
void SceneGame::FreeZones()
{
    for (sprite_t* s = sprites; s;) {
        sprite_t* next = s->next;
        SurfaceFree(&s->image);
        QeDelete(s);
        s = next;
    }
    sprites = nullptr;
    for (zone_t* z = zones; z;) {
        zone_t* next = z->next;
        QeDelete(z);
        z = next;
    }
    zones = nullptr;
}

void SceneGame::ReadDescription(QeMeshKit** models)
{
    char key[KIT_INI_TEXT_MAX + 1], value[KIT_INI_TEXT_MAX + 1];
    while (IniReadPair(&gameDescription, key, sizeof key, value, sizeof value)) {
        SceneEntry entry;
        // False has two meanings: an unknown key, passed over without a message, and a refused
        // zone, reported below.
        if (SceneEntryParse(key, value, &entry)) {
            ApplyEntry(entry, models);
        } else if (entry.refused) {
            char name[32];
            // Padded with spaces, not zeros: scene 42 becomes three spaces and 42.ini.
            snprintf(name, sizeof name, "%5u.ini", unsigned(sceneNumber));
            KitRefuseFileF(EntryFileName(GLOBALS_SLOT_SCENE, name).c_str(),
                           "an entry dropped: a state list longer than %u characters in \"%s = %s\"",
                           unsigned(kZoneListSize - 1), key, value);
        }
    }
}

// Appends a copy at the tail, which keeps file order for the handlers that stop at the first
// match. The record does not move until FreeZones, so pointers to its condition and states stay
// valid for as long as the scene holds it.
zone_t* SceneGame::AddZone(const zone_t& read)
{
    zone_t* zone = QE_NEW(zone_t)(read);
    if (!zone)
        return nullptr;
    zone->next = nullptr;
    zone_t** link = &zones;
    while (*link)
        link = &(*link)->next;
    *link = zone;
    return zone;
}

// Takes the listed record from AddZone, not the parsed entry: the sprite keeps a pointer to the
// zone's condition, and the entry is gone after one round of ReadDescription's loop.
void SceneGame::AddSprite(const zone_t& zone)
{
    if (zone.spriteX == kZoneNone && zone.spriteY == kZoneNone)
        return; // an object that is not shown in the scene
    sprite_t* sprite = QE_NEW(sprite_t)();
    if (!sprite)
        return;
    sprite->x = zone.spriteX;
    sprite->y = zone.spriteY;
    sprite->condition = zone.condition;
    char name[32];
    snprintf(name, sizeof name, "spt_%03u.png", zone.id);
    // The sprite is listed even when its picture is missing or over the budget; its image is then
    // empty.
    if (PictureLoad(name, &sprite->image, kScenePictureLimit, DATA_NEEDED))
        SpriteWithinBudget(name, &sprite->image, &spritePixels);
    sprite_t** link = &sprites;
    while (*link)
        link = &(*link)->next;
    *link = sprite;
}

void SceneGame::SetMusic(const char* name)
{
    QeSound* sound = QeSound::Instance();
    wchar_t path[kMusicPathMax + 1];
    if (!SceneMusicPath(path, sizeof path / sizeof path[0], name)) {
        // A name leading out of the data directory, or a path too long to keep,
        // is a file that cannot be loaded: as PlayMusic does for one, every
        // channel stops and nothing plays.
        musicPath[0] = 0;
        if (sound && sound->musicVolume > 0) {
            sound->StopAll();
            sound->currentMusic.clear();
        }
        return;
    }
    // isAVideo is read now, so an IsAVideo entry affects the Music entries that follow it in the
    // file and not those before.
    if (sound)
        sound->PlayMusic(path, !isAVideo);
    StrCopyW(musicPath, path, sizeof musicPath / sizeof musicPath[0]);
}

void SceneGame::ApplyEntry(const SceneEntry& entry, QeMeshKit** models)
{
    Globals* globals = Globals::Instance();
    if (!globals)
        return;
    Inventory* inventory = Inventory::Instance();
    switch (entry.key) {
    case SCENE_KEY_MUSIC:
        SetMusic(entry.text);
        return;
    case SCENE_KEY_VIDEOSOUND: {
        wchar_t path[kMusicPathMax + 1];
        QeSound* sound = QeSound::Instance();
        if (!sound)
            return;
        if (SceneMusicPath(path, sizeof path / sizeof path[0], entry.text))
            sound->PlayVideoSound(path);
        else if (sound->effectsVolume > 0)
            sound->StopAll(); // as for a file that cannot be loaded
        return;
    }
    case SCENE_KEY_RESETSTATES:
        if (entry.number)
            globals->ResetStates();
        return;
    case SCENE_KEY_ISAVIDEO:
        if (entry.number)
            isAVideo = true;
        return;
    case SCENE_KEY_SETSTATES:
        globals->ApplyStates(entry.text);
        return;
    case SCENE_KEY_CHANGESKIN:
        for (QeMeshKit** model = models; model && *model; ++model)
            (*model)->SetSkin(int32_t(entry.number));
        return;
    default:
        break;
    }

    // The zone keys. A zone that cannot be allocated is skipped with its effects
    // (the animation and dialog end states live in the zone).
    zone_t* zone = AddZone(entry.zone);
    if (!zone)
        return;
    // Tested once, before this zone changes anything, but after the effects of the entries above
    // it: a SetStates earlier in the file can make this condition hold.
    const bool holds = globals->TestStates(zone->condition);
    // Looser than ZoneIsAutomatic: one far side of kZoneNone, read as -1, is enough. x2 =
    // 0xFFFFFFFF with y2 = 100 counts.
    const bool offScreen = int32_t(zone->x2) < 0 || int32_t(zone->y2) < 0;
    switch (zone->type) {
    case ZONE_REMOVEOBJ:
        if (interfaceEnabled && holds && inventory)
            inventory->RemoveObject(zone->id);
        break;
    case ZONE_EXIT:
        // Each such exit overwrites pendingExit, so the last one that holds decides the target,
        // while the states of all of them are applied.
        if (!hasLevel && holds && ZoneIsAutomatic(*zone)) {
            pendingExit = zone->id;
            globals->ApplyStates(zone->states);
        }
        break;
    case ZONE_OBJECT:
        AddSprite(*zone);
        // An object without a position goes straight to the inventory. Its states are applied even
        // when the interface is off and nothing is given.
        if (holds && zone->spriteX == kZoneNone && zone->spriteY == kZoneNone) {
            if (interfaceEnabled && inventory)
                inventory->AddObject(zone->id, true);
            globals->ApplyStates(zone->states);
        }
        break;
    case ZONE_VIDEO:
        if (holds && offScreen)
            ReactVideo(*zone);
        break;
    case ZONE_DIALOG:
        if (holds && offScreen) {
            if (zone->topic == -1)
                StartDialogZone(*zone);
            else
                OfferTopic(*zone);
        }
        break;
    default:
        break;
    }
}
