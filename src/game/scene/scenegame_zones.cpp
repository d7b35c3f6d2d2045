// SceneGame's zone reactions: the pending tap once the heroine has arrived, and
// the automatic zones.
#include <cstdio>

#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"
#include "game/scene/scenepath.h"
#include "game/sound.h"
#include "qerendererkit/qerendererkit.h"

void SceneGame::CloseBar()
{
    if (!interfaceEnabled)
        return;
    if (Inventory* inventory = Inventory::Instance())
        inventory->Close();
}

// The zone's states are not applied here; UpdateAnimation applies them from animEndStates when the
// animation ends.
void SceneGame::ReactVideo(const zone_t& zone)
{
    animEndStates = zone.states;
    animLoops = zone.loops != 0;
    animPlaying = StartAnimation(zone.id, zone.spriteX, zone.spriteY);
    CloseBar();
}

void SceneGame::ReactSound(const zone_t& zone)
{
    wchar_t relative[32];
    swprintf(relative, sizeof relative / sizeof relative[0], L"\\MUSIC\\%03u.wav", zone.id);
    wchar_t path[kMusicPathMax + 1];
    QeSound* sound = QeSound::Instance();
    // Cleared first, so a path that does not fit leaves no older effect queued. Update plays the
    // effect on a later frame; another sound zone in the same pass replaces it.
    pendingEffect = 0;
    if (sound && ScenePath(path, sizeof path / sizeof path[0], relative))
        pendingEffect = sound->LoadEffect(path);
    if (Globals* globals = Globals::Instance())
        globals->ApplyStates(zone.states);
}

void SceneGame::StartDialogZone(const zone_t& zone)
{
    dialogId = int32_t(zone.id);
    // An empty text makes DrawDialog fetch the first line at once, even while the sound reports
    // the previous line unfinished.
    dialogText[0] = 0;
    dialogEndStates = zone.states;
    CloseBar();
}

// No dialog starts here: the topic goes to the notebook, and PressNotebook starts the dialog once
// its row is pressed.
void SceneGame::OfferTopic(const zone_t& zone)
{
    CloseBar();
    if (Notebook* notebook = Notebook::Instance()) {
        notebook->Open();
        notebook->Offer(uint32_t(zone.topic));
    }
}

void SceneGame::ActivatePendingTap(int32_t hx, int32_t hy)
{
    routeFound = false;
    int32_t width = 320, height = 240;
    if (renderer)
        renderer->GetScreenSize(&width, &height);
    // A used tap leaves -1 in both, which as unsigned is 4294967295 and beyond a width of 320, so
    // one tap cannot react twice.
    if (uint32_t(pendingTapX) > uint32_t(width) || uint32_t(pendingTapY) > uint32_t(height))
        return;
    const uint32_t tx = uint32_t(pendingTapX), ty = uint32_t(pendingTapY);
    pendingTapX = pendingTapY = -1;

    Globals* globals = Globals::Instance();
    Inventory* inventory = Inventory::Instance();
    if (!globals)
        return;
    // The loop does not stop at the first match. Conditions are tested in turn, so states applied
    // by one zone can switch a later one on or off.
    for (zone_t* z = zones; z; z = z->next) {
        if (!ZoneContains(*z, tx, ty) || !globals->TestStates(z->condition))
            continue;
        switch (z->type) {
        case ZONE_EXIT:
            // With a level loaded the tapped exit zone does nothing; TakeLevelExit below decides
            // by hx and hy, not by the tap.
            if (!hasLevel) {
                finished = true;
                nextScene = z->id;
                globals->ApplyStates(z->states);
            }
            break;
        case ZONE_OBJECT:
            if (interfaceEnabled && inventory)
                inventory->AddObject(z->id, true);
            globals->ApplyStates(z->states);
            break;
        case ZONE_VIDEO:
            ReactVideo(*z);
            break;
        case ZONE_SOUND:
            ReactSound(*z);
            break;
        case ZONE_DIALOG:
            if (z->topic == -1)
                StartDialogZone(*z);
            else
                OfferTopic(*z);
            break;
        default:
            break; // Drop and RemoveObj zones do not answer taps
        }
    }
    // While an animation plays, the exit is left to UpdateAnimation, which sets nextScene at its
    // end.
    if (pendingExit != 0 && !animPlaying)
        nextScene = pendingExit;
    TakeLevelExit(hx, hy);
}

// Walks the zones in list order. An exit, a taken object or a started dialog ends the pass, and
// the zones behind it wait for another call; the other kinds let it go on.
void SceneGame::RunAutomaticZones()
{
    Globals* globals = Globals::Instance();
    Inventory* inventory = Inventory::Instance();
    if (!globals)
        return;
    for (zone_t* z = zones; z; z = z->next) {
        if (!ZoneIsAutomatic(*z) || !globals->TestStates(z->condition))
            continue;
        switch (z->type) {
        case ZONE_EXIT:
            finished = true;
            nextScene = z->id;
            globals->ApplyStates(z->states);
            return;
        case ZONE_OBJECT:
            // An object with either sprite coordinate set is left for a tap.
            if (z->spriteX != kZoneNone || z->spriteY != kZoneNone)
                break;
            if (interfaceEnabled && inventory)
                inventory->AddObject(z->id, true);
            globals->ApplyStates(z->states);
            return;
        case ZONE_VIDEO:
            ReactVideo(*z);
            break;
        case ZONE_DIALOG:
            if (z->topic != -1) {
                OfferTopic(*z);
                break;
            }
            StartDialogZone(*z);
            globals->ApplyStates(z->states); // applied again when the dialog ends
            return;
        case ZONE_SOUND:
            ReactSound(*z);
            break;
        case ZONE_REMOVEOBJ:
            // If this object is being dragged, DraggedObject no longer finds it and ends the drag.
            if (interfaceEnabled && inventory)
                inventory->RemoveObject(z->id);
            break;
        default:
            break;
        }
    }
}
