// The game frame of modes Start and Playing: the scene's update, the heroine's
// walk, placement and drawing, the scene's draw, and the scene change spread over
// two frames so that the loading icon is on screen before the blocking load. Also
// the pen release of these modes, which starts the heroine's walks, and their
// keys: Escape skips a video or opens the menu, Tab held marks the usable zones.
#include "app/gameapplication.h"

#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/cscene.h"
#include "game/scene/overlay.h"
#include "game/scene/scenegame.h"
#include "game/scene/scenevideo.h"
#include "game/scene/usablezones.h"
#include "game/sound.h"
#include "game/walk/clevel.h"
#include "game/walk/walk_numbers.h"
#include "kit/app.h"
#include "kit/display.h"
#include "kit/keys.h"
#include "qecore/qecore.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"

namespace {

// The arrival name that stands for "the level's own first spawn".
const wchar_t kFirstSpawn[] = L"FirstSpawn.krv";

// Frames of a scene before the heroine is drawn (more than this) and before a
// tap starts a walk (at least this).
constexpr int32_t kFramesBeforeDrawing = 2;
constexpr int32_t kFramesBeforeWalking = 5;

float FrameSeconds()
{
    QeCore* core = QeCore::Instance();
    return core ? core->FrameSeconds() : 0.0f;
}

} // namespace

void GameApplication::PlayFrame()
{
    if (QeCore* core = QeCore::Instance())
        core->Tick();
    if (currentScene) {
        CScene* scene = currentScene;
        scene->Update();

        // The intro has ended (or could not be built at all): the menu opens. The
        // scene goes first, so that a video's sound stops before the menu music.
        if (!introDone && (scene->stage == 3 || SceneKind(scene) == -1)) {
            introDone = true;
            DestroyScene(currentScene);
            EnterMainMenu();
            return;
        }

        int32_t kind = SceneKind(scene);
        float dt = FrameSeconds();
        if (heroine.walking) {
            StepWalk(&heroine, dt);
            heroine.arrivalPending = true;
        } else if (kind == 0 && (heroine.arrivalPending || !scene->hasLevel)) {
            if (SceneGame* game = dynamic_cast<SceneGame*>(scene))
                game->ActivatePendingTap(IntOf(heroine.heroinePos[0] / worldScale),
                                         IntOf(heroine.heroinePos[1] / worldScale));
            heroine.arrivalPending = false;
        }
        if (scene->hasLevel && level) {
            PlaceHeroine(&heroine, dt);
            if (framesInScene > kFramesBeforeDrawing && (kind == 0 || kind == 3))
                DrawHeroine(renderer, &heroine);
        }
        scene->Draw();
        if (renderer->keyFlags[QE_KEY_TAB] && kind == 0 && display)
            if (const SceneGame* game = dynamic_cast<const SceneGame*>(scene))
                DrawUsableZones(&display->backBuffer, *game, worldScale);
        if (KitOverlayEnabled() && kind == 0 && display)
            if (const SceneGame* game = dynamic_cast<const SceneGame*>(scene))
                DrawSceneOverlay(&display->backBuffer, *game, scene->hasLevel ? &heroine : nullptr, overlayTapX,
                                 overlayTapY);
        if (scene->finished && (scene->stage == 2 || scene->stage == 3)) {
            if (!sceneChangeArmed) {
                sceneChangeArmed = true;
                ShowLoadingIcon(false);
            } else {
                ChangeScene();
                return;
            }
        }
    }
    ++framesInScene;
}

// What the scene being left decides about where she arrives in the next one.
GameApplication::SceneDeparture GameApplication::Departure()
{
    SceneDeparture from;
    CScene* old = currentScene;
    from.kind = SceneKind(old);
    if (from.kind != 0)
        return from;
    const SceneGame* game = dynamic_cast<SceneGame*>(old);
    from.hasLevel = old->hasLevel;
    from.isVideo = game && game->IsAVideo();
    if (old->hasLevel && level)
        from.levelName = level->FileName();
    return from;
}

// The second frame of a scene change: the blocking load of the next scene.
void GameApplication::ChangeScene()
{
    const SceneDeparture from = Departure();
    const uint32_t next = currentScene->nextScene;

    sceneChangeArmed = false;
    framesInScene = 0;
    overlayTapX = overlayTapY = -1;
    heroine.walking = false;
    // A scene that is not a game scene has no level, and a video stops every
    // sound channel when it goes: it goes before the next scene starts its music.
    if (from.kind != 0)
        DestroyScene(currentScene);

    CScene* fresh = BuildScene(next);
    if (SceneKind(fresh) == -1) {
        // Back to the parked game (none unless Help parked one), from the menu.
        DestroyScene(currentScene);
        DestroyScene(fresh);
        currentScene = savedScene;
        level = savedScene ? savedLevel : nullptr;
        heroine.level = level;
        savedScene = nullptr;
        savedLevel = nullptr;
        heroine.arrivalPending = false;
        EnterMainMenu();
        return;
    }
    EnterScene(fresh, from);
    // The load is not frame time, and taps made during it are stale.
    if (QeCore* core = QeCore::Instance())
        core->ResetTiming();
    InputClearEvents();
    ++framesInScene;
}

bool GameApplication::EnterScene(CScene* fresh, const SceneDeparture& from, bool anyExit)
{
    if (SceneKind(fresh) != 0 || !fresh->hasLevel) {
        DestroyScene(currentScene);
        SetCurrentScene(fresh);
        return false;
    }
    // The heroine enters a playable scene.
    std::wstring arrival;
    bool place;
    if (from.kind != 0) {
        arrival = spawnName;
        place = true;
    } else {
        arrival = from.levelName;
        place = from.isVideo || from.hasLevel;
    }
    DestroyScene(currentScene);
    SetCurrentScene(fresh);
    if (level)
        spawnName = level->FileName();
    if (!place || !level)
        return false;
    if (arrival.empty() || arrival == kFirstSpawn)
        arrival = spawnName;
    const LevelExit* exit = level->FindArrivalExit(arrival.c_str());
    if (!exit && anyExit && level->exitCount > 0)
        exit = &level->exits[0];
    PlaceAtExit(exit);
    return true;
}

void GameApplication::PlaceAtExit(const LevelExit* exit)
{
    if (exit) {
        heroine.heroinePos[0] = exit->x;
        heroine.heroinePos[1] = exit->y;
        ArrivalFacing(&heroine, level, exit);
    }
    level->PlaceAt(UintOf(heroine.heroinePos[0]), UintOf(heroine.heroinePos[1]), &heroine.heroine3d[0],
                   &heroine.heroine3d[1], &heroine.heroine3d[2], &heroine.heroineAngles[0], &heroine.heroineAngles[1],
                   &heroine.heroineAngles[2]);
    if (heroine.standModel)
        heroine.standModel->SetPosition(IntOf(heroine.heroine3d[0]), IntOf(heroine.heroine3d[1]),
                                        IntOf(heroine.heroine3d[2]));
}

void GameApplication::PlayPenUp(int32_t x, int32_t y)
{
    CScene* scene = currentScene;
    if (!scene)
        return;
    overlayTapX = x;
    overlayTapY = y;
    scene->OnPenUp();
    // A release that cut a dialog line short is used up by that alone. The flag
    // is taken here, on the release that set it, whatever the checks below
    // decide: left for a later release (in a scene without a level, where no
    // walk is tried), it would swallow the first walking tap of the next scene.
    QeSound* sound = QeSound::Instance();
    const bool skipped = sound && sound->skipHappened;
    if (sound)
        sound->skipHappened = false;
    if (scene->menuRequested) {
        EnterMainMenu();
        return;
    }
    Inventory* inventory = Inventory::Instance();
    if (inventory && inventory->justToggled) {
        inventory->justToggled = false;
        return;
    }
    Notebook* notebook = Notebook::Instance();
    if (notebook && notebook->justToggled) {
        notebook->justToggled = false;
        return;
    }
    if (framesInScene < kFramesBeforeWalking)
        return;
    if (!scene->hasLevel || (inventory && !inventory->IsClosed()) || (notebook && !notebook->IsClosed()) ||
        (sound && !sound->IsLineFinished()))
        return;
    if (skipped)
        return;
    if (scene->inputConsumed)
        return;
    StartWalk(&heroine, IntOf(heroine.heroinePos[0]), IntOf(heroine.heroinePos[1]), IntOf(float(x) * worldScale),
              IntOf(float(y) * worldScale));
}

void GameApplication::PlayKeyDown(uint32_t key)
{
    if (key != KIT_KEY_ESCAPE)
        return;
    if (SceneVideo* video = dynamic_cast<SceneVideo*>(currentScene)) {
        video->Skip();
    } else if (SceneGame* game = dynamic_cast<SceneGame*>(currentScene)) {
        if (game->PressMenuKey())
            EnterMainMenu();
    }
}
