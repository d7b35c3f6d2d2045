// SceneGame's walk area: loading the level, the route check on a press and the
// level's exits.
#include <cstdio>

#include "game/globals.h"
#include "game/scene/scenegame.h"
#include "game/walk/clevel.h"
#include "game/walk/heroine.h"
#include "game/walk/pathfinder.h"
#include "kit/path.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qerendererkit.h"

// Level and route object exist together or not at all: if either allocation fails, the other is
// released as well. The file name is the scene number padded to five digits, so scene 42 loads
// "00042.krv".
void SceneGame::LoadLevel()
{
    level = QE_NEW(CLevel)(renderer);
    walkRoute = QE_NEW(SceneRoute)();
    if (!level || !walkRoute) {
        FreeLevel(); // no walk area: hasLevel stays false
        return;
    }
    char name[32];
    snprintf(name, sizeof name, "%05d.krv", int32_t(sceneNumber));
    hasLevel = level->Load(KitWiden(name).c_str());
}

// Both pointers are cleared because the other methods here test them for null to learn whether
// there is a walk area.
void SceneGame::FreeLevel()
{
    QeDelete(level);
    level = nullptr;
    QeDelete(walkRoute);
    walkRoute = nullptr;
}

void SceneGame::CheckSceneRoute(int32_t x, int32_t y)
{
    int32_t width = 320, height = 240;
    if (renderer)
        renderer->GetScreenSize(&width, &height);
    Globals* globals = Globals::Instance();
    if (!walkRoute)
        return;
    // The free function works on the route object, so the scene's flag is copied in before the
    // call and the result copied back after it.
    walkRoute->routeFound = routeFound;
    ::CheckSceneRoute(walkRoute, level, width, height, globals ? globals->worldScale : 2.5f, x, y);
    routeFound = walkRoute->routeFound;
}

bool SceneGame::ActiveLevelExitAt(int32_t x, int32_t y)
{
    Globals* globals = Globals::Instance();
    if (!level || !globals)
        return false;
    // The level keeps the search position in exitCursor, so it must go back to 0 before each new
    // search. The loop passes over exits whose condition does not hold, so a closed exit does not
    // hide an open one at the same point.
    level->exitCursor = 0;
    while (LevelExit* exit = level->NextExitAt(x, y, globals->worldScale))
        if (globals->TestState(exit->condition))
            return true;
    return false;
}

uint32_t LevelExitScene(const LevelExit& exit)
{
    return uint32_t(StateNumber(exit.target.CStr()));
}

bool SceneGame::LevelExitsWork() const
{
    // Precisely: the level's last route search started below the waypoint count.
    if (!level)
        return false;
    const CLevelPathfinder* finder = level->pathfinder;
    // Without a pathfinder or start node the index counts as 0, which passes whenever the level
    // has at least one waypoint; a level with none always fails.
    uint32_t start = finder && finder->startNode ? finder->startNode->index : 0;
    return start < level->waypointCount;
}

void SceneGame::TakeLevelExit(int32_t hx, int32_t hy)
{
    Globals* globals = Globals::Instance();
    if (!globals || !LevelExitsWork())
        return;
    level->exitCursor = 0;
    while (LevelExit* exit = level->NextExitAt(hx, hy, globals->worldScale)) {
        if (!globals->TestState(exit->condition))
            continue;
        nextScene = LevelExitScene(*exit);
        // A target that gives scene 0 does not finish the scene; the search goes on with the next
        // exit at the point.
        if (nextScene != 0) {
            finished = true;
            return;
        }
    }
}
