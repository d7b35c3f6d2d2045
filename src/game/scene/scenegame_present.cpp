// Animations and dialogs inside a game scene: the scene's side. The playing
// and the subtitles are in animation.cpp and dialog.cpp.
#include "game/scene/animation.h"
#include "game/scene/dialog.h"
#include "game/scene/scenegame.h"
#include "kit/display.h"

namespace {

AnimationFields Animation(SceneGame* scene)
{
    return {&scene->animNumber, &scene->animX, &scene->animY, &scene->animPlaying, &scene->animEndStates,
            &scene->animPlayer};
}

} // namespace

bool SceneGame::StartAnimation(uint32_t number, uint32_t x, uint32_t y)
{
    return StartSceneAnimation(Animation(this), number, x, y);
}

void SceneGame::UpdateAnimation()
{
    if (!UpdateSceneAnimation(Animation(this), animLoops && !isAVideo, display ? &display->backBuffer : nullptr))
        return;
    inputConsumed = false;
    if (pendingExit != 0)
        nextScene = pendingExit;
    RunAutomaticZones();
}

void SceneGame::DrawDialog()
{
    DialogFields dialog = {&dialogId, dialogText, sizeof dialogText, &dialogEndStates, &notebookCloseDialog, &skipRect};
    if (display && DrawDialogFrame(dialog, &display->backBuffer))
        RunAutomaticZones();
}
