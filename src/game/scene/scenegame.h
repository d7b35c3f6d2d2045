#pragma once
// SceneGame: a playable scene (background, sprites, hot zones, walk area and the
// heroine). This version keeps what the factory gives it and reports kind 0; its
// description keys are not read yet, so it shows nothing and never finishes.
#include <cstdint>

#include "game/scene/cscene.h"

class SceneGame : public CScene {
public:
    // reader is positioned after the SceneType entry; interfaceEnabled is false
    // for SceneType 4 (no inventory bar, divine eye or object handling).
    SceneGame(uint32_t sceneNumber, KitIniReader* reader, QeRendererKit* renderer, QeMeshKit** models,
              bool interfaceEnabled);

    // Always 0, whichever SceneType built it.
    int32_t GetSceneType() override { return 0; }

    bool interfaceEnabled = true;
    KitIniReader gameDescription;   // the scene's own copy of its description
};
