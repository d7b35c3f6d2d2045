#pragma once
// CScene, the scene base, and CreateScene, the factory that builds a scene from
// its description in the scene package.
//
// Built on its own a CScene is the empty scene: it draws nothing, ignores input
// and reports the kind -1, which sends the application back to the main menu.
// SceneGame and SceneVideo derive from it. A scene signals the application
// through its plain fields (finished, stage, nextScene, menuRequested,
// inputConsumed); the application owns the current scene and destroys it with
// QeDelete.
//
// A description "%5u.ini" is key=value text read with the kit's KitIniReader. Its
// first entry must be SceneType; the value picks the class:
//   0  SceneGame, player interface enabled     kind 0
//   2  SceneVideo                              kind 2
//   4  SceneGame, player interface disabled    kind 0
//   anything else (1, 3, ...), a first key other than SceneType, no entry at all,
//   a missing or empty description: the empty scene, kind -1.
// The scene reads the rest of its description itself during construction, from
// the reader positioned just after the SceneType entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/ini.h"
#include "kit/surface.h"

class CLevel;
class QeMeshKit;
class QeRendererKit;

// The SceneType of the scene CreateScene built last, -1 for the empty scene. The
// base class's GetSceneType reports it.
extern int32_t lastCreatedSceneType;

class CScene {
public:
    // The empty scene. Closes the inventory and makes the sound object forget the
    // voice it last played, as every scene's construction does.
    CScene();
    // The same, keeping a copy of the reader (its text and position) in description.
    explicit CScene(const KitIniReader* reader);
    // Releases the description reader.
    virtual ~CScene();

    // Pen handlers; they read the pen position from the renderer. Nothing here.
    virtual void OnPenUp();
    virtual void OnPenMove();
    virtual void OnPenDown();
    // Once per frame: Update first, Draw after the heroine has been drawn. Nothing here.
    virtual void Update();
    virtual void Draw();
    // The scene's walk area, or null (here always null).
    virtual CLevel* GetLevel();
    // lastCreatedSceneType here; SceneGame always reports 0.
    virtual int32_t GetSceneType();

    uint32_t sceneNumber = 0;     // the scene's own number (set by the derived scenes)
    int32_t stage = 0;            // 0 when built; see SceneGame and SceneVideo
    uint32_t nextScene = 0;       // the scene to build once finished is set
    KitRect clipRect = {0, 0, 320, 240};
    KitIniReader description;     // the rest of the description (closed for the empty scene)
    bool finished = false;        // asks to be replaced by nextScene
    bool hasLevel = false;        // has a walk area and shows the heroine
    bool menuRequested = false;   // the player tapped the menu corner
    bool inputConsumed = false;   // a pen handler used up the current pen event

    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;
};

// Builds scene sceneNumber from "%5u.ini" of the scene package (Globals slot 0).
// reader is a fresh, unopened reader that the factory owns for the call and closes
// before returning; renderer is held by the scene for its life; models is the
// null-terminated list of the heroine's models (may be null). Returns the new
// scene, allocated through the tracked allocator; the empty scene (kind -1) when
// the description is missing or names no known class, or when the scene class
// cannot be allocated; null only when not even the empty scene can be.
CScene* CreateScene(uint32_t sceneNumber, KitIniReader* reader, QeRendererKit* renderer, QeMeshKit** models);

// The factory's work after the description is loaded: builds the scene from size
// bytes of description text (no terminating zero needed; null or empty text gives
// the empty scene), with reader, renderer and models as for CreateScene. For
// callers that hold a description themselves (tools, fuzzing).
CScene* CreateSceneFromText(uint32_t sceneNumber, const void* text, size_t size, KitIniReader* reader,
                            QeRendererKit* renderer, QeMeshKit** models);

// The name of scene sceneNumber's description in the scene package, "%5u.ini".
std::string SceneDescriptionName(uint32_t sceneNumber);
// Whether the scene package holds scene sceneNumber's description.
bool SceneExists(uint32_t sceneNumber);

// The kind of a scene as the application dispatches on it: GetSceneType, or -1
// for no scene (null).
int32_t SceneKind(CScene* scene);
