#pragma once
// SceneGame: the playable scene. A pre-rendered background with a foreground
// overlay, sprites shown under conditions, an optional walk area on which the
// heroine moves, and hot zones (zone_t) that react to taps or fire by
// themselves when the game-state flags allow.
//
// Built completely by its constructor, inside CreateScene: the description's
// entries are read in file order and their effects (music, states, objects
// given or taken, automatic animations, dialogs and notebook topics) happen
// then, before the scene is first shown. Entries of a description, and their
// formats, are listed in scenedescription.h.
//
// Frame order (the application calls Update, draws the heroine, calls Draw):
//   Update  background, sprites whose condition holds, the animation playing
//   Draw    foreground; then, unless a one-shot animation plays: the subtitle
//           box, the notebook, the inventory bar (interface enabled), the
//           dragged object with its cursor, and the divine eye last.
// Nothing is drawn and no pen press is taken before the second update (stage 2).
//
// Pen routing, zone reactions and the automatic zones are described with the
// handlers below. Zones and sprites are tracked records ("zone_t", "sprite_t")
// kept in description order and owned by the scene; one that cannot be
// allocated is skipped and the scene is built without it.
#include <cstdint>

#include "game/scene/cscene.h"
#include "game/scene/mpegplayer.h"
#include "game/scene/scenedescription.h"
#include "kit/alpha_spans.h"
#include "kit/file.h"
#include "kit/surface.h"

struct KitDisplay;
struct LevelExit;
struct object_t;
class CLevel;
class Inventory;
class QeRendererKit;
class QeMeshKit;
struct SceneRoute;

class SceneGame : public CScene {
public:
    // Longest music path kept, in characters (the buffer holds one more).
    static constexpr uint32_t kMusicPathMax = 511;

    // reader is positioned after the SceneType entry (the scene keeps its own
    // copy); models is the null-terminated list of the heroine's models that
    // ChangeSkin dresses (may be null); interfaceEnabled is false for SceneType 4
    // (no inventory bar, divine eye or object handling).
    SceneGame(uint32_t sceneNumber, KitIniReader* reader, QeRendererKit* renderer, QeMeshKit** models,
              bool interfaceEnabled);
    // Frees the zones, sprites and their pictures, the level and an animation
    // still playing, and stops the voice.
    ~SceneGame() override;

    // Pen press: the divine eye while it is on; otherwise (stage 2, no one-shot
    // animation, no dialog) the open notebook's rows or its outside (the
    // farewell, topic 99), the bar button (x >= 300, y <= 20), the open bar
    // (y <= 32: menu, divine eye, scroll, object slots to drag from), and the
    // play area: route check, the tap becomes pending, the topics are cleared.
    void OnPenDown() override;
    // Pen move: the divine eye's cursor while pointing; the dragged object and
    // the drop feedback over the Drop zones while dragging.
    void OnPenMove() override;
    // Pen release: skips the voice over the subtitle box; hands the release to
    // the divine eye; drops a dragged object on the first Drop zone that takes
    // it (then runs the automatic zones and handles the release as a press).
    void OnPenUp() override;
    void Update() override;
    void Draw() override;
    // The walk area, also when its file did not load (hasLevel tells); null only
    // when it could not be allocated.
    CLevel* GetLevel() override { return level; }
    // Always 0, whichever SceneType built it.
    int32_t GetSceneType() override { return 0; }
    bool IsAVideo() const { return isAVideo; }

    // The heroine has arrived at (hx, hy), screen pixels (every frame in a scene
    // without a level): the zones under the pending tap react once, in order,
    // then the level's exits at her position are examined.
    void ActivatePendingTap(int32_t hx, int32_t hy);
    // The zones whose rectangle is all -1 and whose condition holds, in order;
    // after a drop, and when an animation or a dialog ends.
    void RunAutomaticZones();
    // True when the level sends the heroine through its exits once she has
    // arrived: a level with waypoints.
    bool LevelExitsWork() const;

    // True while a tap on the play area would reach the zones: stage 2, the
    // divine eye off, the notebook closed, no dialog and no one-shot animation.
    bool TapsReachZones() const;
    // Escape: the bag's menu button, pressed from the keyboard (menuRequested
    // set, the click, the bar closed) when a press on it would be taken now: the
    // interface enabled, taps reaching the zones, no object dragged. True when
    // it was pressed; the application then opens the main menu.
    bool PressMenuKey();

    // The object being dragged, looked up by its number in the inventory at each
    // use: null when none is dragged or when it is no longer carried (which ends
    // the drag).
    object_t* DraggedObject();
    // No object is dragged any more, nor over a Drop zone.
    void EndDrag();

    // --- Animations and dialogs inside the scene --------------------------------
    // Starts animation `number` at (x, y): "GFX\QVGA\ANIMATION\%03u.krv" below
    // BasePath. True when the stream opened (the same number already playing is
    // left alone). The caller sets animEndStates and animLoops.
    bool StartAnimation(uint32_t number, uint32_t x, uint32_t y);
    void UpdateAnimation();
    // The subtitle box and the conversation loop while dialogId >= 0.
    void DrawDialog();

    bool interfaceEnabled = true;
    bool isAVideo = false;
    CLevel* level = nullptr;
    QeRendererKit* renderer = nullptr;
    KitDisplay* display = nullptr;
    KitIniReader gameDescription;     // the scene's own copy of its description
    KitSurface background;
    KitAlphaSurface foreground;
    KitAlphaSpans foregroundSpans;    // where the foreground shows, found at load
    uint64_t spritePixels = 0;        // pixels of the sprites' pictures together (game/scene/picture.h)
    zone_t* zones = nullptr;          // description order
    sprite_t* sprites = nullptr;      // description order
    uint32_t pendingExit = 0;         // set by an automatic Exit at load, 0 none
    int32_t pendingTapX = -1;         // last press not used by the interface; -1 none
    int32_t pendingTapY = -1;
    bool dragging = false;            // an object is being dragged: draggedObject names it
    uint32_t draggedObject = 0;       // number of the object dragged (0 is an object too); 0 when none
    int32_t dragX = 0, dragY = 0;     // top-left of the dragged icon: pen - 16
    bool dropHover = false;           // over a usable Drop zone
    bool dropMatch = false;           // over one that takes the dragged object
    bool routeFound = false;          // result of the last route check
    int32_t pendingEffect = 0;        // effect slot to start at the next update
    wchar_t musicPath[kMusicPathMax + 1] = {};
    int32_t dialogId = -1;            // running dialog, -1 none
    char dialogText[8192] = {};       // current subtitle line
    const char* dialogEndStates = nullptr; // a zone's states, applied when the dialog ends
    bool notebookCloseDialog = false; // the running dialog is the notebook's farewell
    KitRect skipRect = {0, 0, 0, 0};  // the subtitle box, inclusive
    // The last release was used up by itself: it skipped a dialog line or the
    // divine eye took it. Its inputConsumed is meant for that release alone (no
    // walk, no zone): the next press is a tap of its own.
    bool consumedByRelease = false;

    // Animation playing inside the scene.
    uint32_t animNumber = 0;
    uint32_t animX = 0, animY = 0;
    bool animPlaying = false;
    bool animLoops = false;
    const char* animEndStates = nullptr;
    MpegPlayer animPlayer;            // the stream, its decoder and its pacing

    // The scene's own walk fields for its route check: a position that stays at
    // (0, 0) and a route nothing walks; routeFound above is its result. Owned,
    // created with the level (null when either could not be allocated).
    SceneRoute* walkRoute = nullptr;

private:
    // Build steps.
    void LoadLevel();
    void ReadDescription(QeMeshKit** models);
    void ApplyEntry(const SceneEntry& entry, QeMeshKit** models);
    void SetMusic(const char* name);
    zone_t* AddZone(const zone_t& zone);
    void AddSprite(const zone_t& zone);
    void FreeZones();
    void FreeLevel();

    // Zone reactions shared by taps and the automatic run.
    void ReactVideo(const zone_t& zone);
    void ReactSound(const zone_t& zone);
    void StartDialogZone(const zone_t& zone);
    void OfferTopic(const zone_t& zone);
    void CloseBar();

    // Input steps.
    bool PressNotebook(int32_t x, int32_t y);
    bool PressBar(int32_t x, int32_t y);
    void PressMenuButton(Inventory* inventory);
    // Pen presses are taken: stage 2, no one-shot animation, no dialog.
    bool TakesPresses() const { return stage == 2 && !OneShotAnimation() && dialogId < 0; }
    void PenPosition(int32_t* x, int32_t* y);
    // The level's route check for a press at (x, y), screen pixels.
    void CheckSceneRoute(int32_t x, int32_t y);
    // The level's exits at the heroine's position (hx, hy) once a tap is done.
    void TakeLevelExit(int32_t hx, int32_t hy);
    // True when a level exit at (x, y) has a condition that holds (the divine
    // eye's exit cursor).
    bool ActiveLevelExitAt(int32_t x, int32_t y);
    bool OneShotAnimation() const { return animPlaying && !animLoops; }
};

// The scene a level exit leads to: the leading digits of its target ("10010.krv"
// is scene 10010), saturated; 0 for an arrival point that leads nowhere
// ("FirstSpawn.krv").
uint32_t LevelExitScene(const LevelExit& exit);
