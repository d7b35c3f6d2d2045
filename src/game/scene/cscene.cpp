// CScene, the empty scene, and CreateScene with its table of scene types.
#include "game/scene/cscene.h"

#include <cstdio>

#include "game/datafile.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/scenegame.h"
#include "game/scene/scenevideo.h"
#include "game/sound.h"
#include "kit/text.h"
#include "qecore/qeallocator.h"

int32_t lastCreatedSceneType = -1;

namespace {

// What every scene's construction does besides its own fields: the inventory bar
// is closed and the sound object forgets the voice it last played.
void PrepareSceneStart()
{
    if (Inventory* inventory = Inventory::Instance())
        inventory->Close();
    if (QeSound* sound = QeSound::Instance())
        sound->ForgetVoice();
}

} // namespace

CScene::CScene()
{
    PrepareSceneStart();
}

CScene::CScene(const KitIniReader* reader)
{
    if (reader)
        description = *reader;
    PrepareSceneStart();
}

CScene::~CScene()
{
    IniClose(&description);
}

void CScene::OnPenUp() {}
void CScene::OnPenMove() {}
void CScene::OnPenDown() {}
void CScene::Update() {}
void CScene::Draw() {}

CLevel* CScene::GetLevel()
{
    return nullptr;
}

int32_t CScene::GetSceneType()
{
    return lastCreatedSceneType;
}

int32_t SceneKind(CScene* scene)
{
    return scene ? scene->GetSceneType() : -1;
}

// --- The factory ---------------------------------------------------------------

namespace {

using SceneBuilder = CScene* (*)(uint32_t number, KitIniReader* reader, QeRendererKit* renderer,
                                 QeMeshKit** models);

CScene* BuildGame(uint32_t number, KitIniReader* reader, QeRendererKit* renderer, QeMeshKit** models)
{
    return QE_NEW(SceneGame)(number, reader, renderer, models, true);
}

CScene* BuildGameWithoutInterface(uint32_t number, KitIniReader* reader, QeRendererKit* renderer,
                                  QeMeshKit** models)
{
    return QE_NEW(SceneGame)(number, reader, renderer, models, false);
}

CScene* BuildVideoScene(uint32_t number, KitIniReader* reader, QeRendererKit* renderer, QeMeshKit** models)
{
    return QE_NEW(SceneVideo)(number, reader, renderer, models);
}

// The scene classes by SceneType. A type without a row, and a row without a
// builder, yields the empty scene of kind -1 (SceneType 1 and 3 name no class).
struct SceneTypeRow {
    int32_t type;
    SceneBuilder build;
};

const SceneTypeRow kSceneTypes[] = {
    {0, BuildGame},
    {2, BuildVideoScene},
    {4, BuildGameWithoutInterface},
};

SceneBuilder FindBuilder(int32_t type)
{
    for (const SceneTypeRow& row : kSceneTypes)
        if (row.type == type)
            return row.build;
    return nullptr;
}

// The empty scene; lastCreatedSceneType -1. Null only when out of memory.
CScene* BuildEmpty()
{
    lastCreatedSceneType = -1;
    return QE_NEW(CScene)();
}

} // namespace

CScene* CreateSceneFromText(uint32_t sceneNumber, const void* text, size_t size, KitIniReader* reader,
                            QeRendererKit* renderer, QeMeshKit** models)
{
    KitIniReader fallback;
    if (!reader)
        reader = &fallback;
    CScene* scene = nullptr;
    if (text && IniOpenMemory(reader, text, size) == 0) {
        char key[KIT_INI_TEXT_MAX + 1];
        char value[KIT_INI_TEXT_MAX + 1];
        if (IniReadPair(reader, key, sizeof key, value, sizeof value)) {
            int32_t type = StrEqual(key, "SceneType", true) ? StrToInt(value, 10) : -1;
            if (SceneBuilder build = FindBuilder(type)) {
                lastCreatedSceneType = type;
                scene = build(sceneNumber, reader, renderer, models);
            }
        }
    }
    // No description, no known class, or no memory for it: the empty scene.
    if (!scene)
        scene = BuildEmpty();
    IniClose(reader);
    return scene;
}

std::string SceneDescriptionName(uint32_t sceneNumber)
{
    char name[32];
    snprintf(name, sizeof name, "%5u.ini", unsigned(sceneNumber));
    return name;
}

bool SceneExists(uint32_t sceneNumber)
{
    Globals* globals = Globals::Instance();
    if (!globals || !globals->LoadEntry(SceneDescriptionName(sceneNumber).c_str(), GLOBALS_SLOT_SCENE, kDescriptionLimit,
                                         DATA_PROBED))
        return false;
    globals->ReleaseEntry(GLOBALS_SLOT_SCENE);
    return true;
}

CScene* CreateScene(uint32_t sceneNumber, KitIniReader* reader, QeRendererKit* renderer, QeMeshKit** models)
{
    const std::string description = SceneDescriptionName(sceneNumber);
    const char* name = description.c_str();
    Globals* globals = Globals::Instance();
    // A scene without a description is the documented way back to the main
    // menu: its absence is silent.
    if (!globals || !globals->LoadEntry(name, GLOBALS_SLOT_SCENE, kDescriptionLimit, DATA_PROBED))
        return CreateSceneFromText(sceneNumber, nullptr, 0, reader, renderer, models);
    const PackageSlot& slot = globals->packages[GLOBALS_SLOT_SCENE];
    CScene* scene = CreateSceneFromText(sceneNumber, slot.data, slot.size, reader, renderer, models);
    globals->ReleaseEntry(GLOBALS_SLOT_SCENE);
    return scene;
}
