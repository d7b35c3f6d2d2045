// Starting anywhere: the game begun directly in a scene (--scene, with
// --flags, --carry and --at), and the console's jump to a scene. Both skip the
// intro and the menu as a finished intro does, and build the scene as a scene
// change would.
#include <string>

#include "app/gameapplication.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/cscene.h"
#include "game/sound.h"
#include "qecore/qecore.h"

namespace {

// Why scene number cannot be gone to, or empty when it can be tried.
std::string MissingScene(uint32_t number)
{
    if (SceneExists(number))
        return std::string();
    return "no scene " + std::to_string(number) + ": the scene package holds no description '" +
           SceneDescriptionName(number) + "'";
}

std::string BuildsNothing(uint32_t number)
{
    return "scene " + std::to_string(number) + " builds nothing: its description's first entry is not a SceneType "
           "of 0, 2 or 4";
}

} // namespace

void GameApplication::FinishIntro()
{
    introDone = true;
    restartDone = true;
    // The sound's construction times a pause to the end of the program's
    // first second, in which no walk starts; a played intro is long past it.
    if (QeSound* sound = QeSound::Instance())
        sound->EndPause();
}

bool GameApplication::StartAnywhere(uint32_t number, const std::string& flags, const std::vector<uint32_t>& carry,
                                    const std::wstring& at, std::string* problem)
{
    *problem = MissingScene(number);
    if (!problem->empty())
        return false;
    // As a new game starts: no game running, the flags cleared, nothing carried.
    EndRunningGame();
    if (Globals* globals = Globals::Instance())
        globals->ApplyStates(flags.c_str());
    if (Inventory* inventory = Inventory::Instance())
        for (uint32_t object : carry)
            inventory->AddObject(object, false);
    FinishIntro();
    StartSceneAfresh();
    // She comes from no scene: the arrival exit is the one named after `at`.
    spawnName = at.empty() ? std::wstring(L"FirstSpawn.krv") : at;
    CScene* fresh = BuildScene(number);
    if (SceneKind(fresh) == -1) {
        DestroyScene(fresh);
        *problem = BuildsNothing(number);
        return false;
    }
    EnterScene(fresh, SceneDeparture(), true);
    if (QeCore* core = QeCore::Instance())
        core->ResetTiming();
    mode = APP_MODE_PLAYING;
    return true;
}

bool GameApplication::GoToScene(uint32_t number, std::string* problem)
{
    *problem = MissingScene(number);
    if (!problem->empty())
        return false;
    const SceneDeparture from = Departure();
    // A scene that is not a game scene goes before the next one starts its
    // music, as in a scene change; a game scene stays until the next one built.
    // Once the old scene has gone, a new one that builds nothing leaves the menu showing.
    const bool leftFirst = from.kind != 0;
    if (leftFirst)
        DestroyScene(currentScene);
    CScene* fresh = BuildScene(number);
    if (SceneKind(fresh) == -1) {
        DestroyScene(fresh);
        *problem = BuildsNothing(number);
        if (leftFirst && (mode == APP_MODE_START || mode == APP_MODE_PLAYING))
            EnterMainMenu();
        return false;
    }
    FinishIntro();
    StartSceneAfresh();
    EnterScene(fresh, from, true);
    if (QeCore* core = QeCore::Instance())
        core->ResetTiming();
    if (Globals* globals = Globals::Instance())
        TimerResume(&globals->gameClock);
    mode = APP_MODE_PLAYING;
    return true;
}
