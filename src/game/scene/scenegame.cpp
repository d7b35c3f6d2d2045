// SceneGame construction.
#include "game/scene/scenegame.h"

SceneGame::SceneGame(uint32_t number, KitIniReader* reader, QeRendererKit*, QeMeshKit**, bool enabled)
    : interfaceEnabled(enabled)
{
    sceneNumber = number;
    nextScene = number;
    if (reader)
        gameDescription = *reader;
}
