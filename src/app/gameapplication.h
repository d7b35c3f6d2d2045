#pragma once
// GameApplication: the one application object of the game.
//
// It is created by the program's factory (CreateApplication, below) and lives
// for the whole run. The kit drives the renderer, never this object: the
// renderer forwards every kit event to it through QeGameListener (display ready
// -> GameStartup, each frame -> GameFrame, pen events, suspend and resume, the
// end of the loop -> GameExit). The application decides the mode the game is
// in and dispatches frames and pen events on it:
//
//   Start, Playing    the game frame: scene update, the heroine, scene changes
//   MainMenu          the main menu and the credits (frontend/mainmenu.cpp)
//   Options           the options screen (frontend/options.cpp)
//   SaveLoad          the save/load screen (frontend/saveload.cpp)
//
// Ownership: the application owns the renderer (created in the constructor; the
// kit's entry point deletes it once GameRun has returned it), the current scene,
// a game scene parked while the help scene runs, the heroine's two meshes (freed
// through the renderer) and every front-end picture. `level` and `savedLevel`
// belong to the scenes. Scenes are destroyed with QeDelete.
//
// Invariants kept by every operation: `level` is the level of currentScene when
// that is a game scene and null otherwise (a video scene has none); while the
// help scene runs, savedLevel is the parked game's level. No path leaves the
// game in a game mode without a scene: a scene that cannot be built sends the
// player to the main menu.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend.h"
#include "game/walk/heroine.h"
#include "kit/app.h"
#include "kit/surface.h"
#include "qerendererkit/qegamelistener.h"

class CLevel;
class CScene;
struct LevelExit;
struct KitGameState;
struct SavedGame;
class QeMeshKit;
class QeRendererKit;
struct KitDisplay;

// Application modes (1 and 2 are not used).
enum AppMode : int32_t {
    APP_MODE_START = 0,
    APP_MODE_MAIN_MENU = 3,
    APP_MODE_SAVE_LOAD = 4,
    APP_MODE_OPTIONS = 5,
    APP_MODE_PLAYING = 6,
};

class GameApplication : public KitApplication, public QeGameListener {
public:
    // Records itself as the program's game listener, creates the renderer (a plain
    // allocation) and the Globals singleton. The launch configuration must
    // outlive the application.
    explicit GameApplication(KitLaunchConfig& launch);
    // Frees the front-end pictures; the subsystems were released by GameExit, and
    // the renderer belongs to the kit's entry point once GameRun has returned it.
    ~GameApplication() override;

    // Runs the kit's main loop on the renderer; returns the renderer (the kit
    // application to delete) once the loop has ended. When no display could be
    // opened, tells the player how to run the game without one.
    virtual KitApplication* GameRun();

    // QeGameListener, forwarded by the renderer.
    void GameStartup() override;
    void GameFrame(uint32_t elapsedMs) override;
    void GameExit() override;
    void GamePenUp() override;
    void GamePenDown() override;
    void GamePenMove() override;
    // Escape: skips a video scene (it ends as at the end of its stream) and, in
    // a game scene, opens the main menu when the bag's menu button could be
    // pressed. Other keys, and Escape anywhere else, do nothing.
    void GameKeyDown(uint32_t key) override;
    int OnSuspend() override;
    int OnResume() override;
    // Returns 0: the kit handles every message itself.
    intptr_t OnWindowMessage(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // The author's tools, forwarded by the renderer from the kit (console.cpp,
    // reload.cpp). GameState reports the scene played (or the front-end screen
    // over it), the flags, the objects carried, a dialog playing and where the
    // heroine stands; GameConsoleCommand runs one console command (`help`
    // lists them); GameDataChanged (--watch) reloads.
    int GameState(KitGameState* state) override;
    void GameConsoleCommand(const std::string& command, std::string* output) override;
    void GameDataChanged() override;

    // Start anywhere (--scene, startanywhere.cpp): the game starts in scene
    // `number` with the intro marked done and no menu, as a new game does but
    // elsewhere: the flags cleared and then `flags` applied (a state list), the
    // objects of `carry` carried (not announced), and she arrives as from the
    // level `at` (a level file name; empty: the level's first spawn). False,
    // with *problem, when the scene has no description or builds nothing: the
    // game is then as it was.
    bool StartAnywhere(uint32_t number, const std::string& flags, const std::vector<uint32_t>& carry,
                       const std::wstring& at, std::string* problem);
    // The console's `scene N`: scene `number` at once, in place of the one
    // played (or the menu), the flags and objects kept; she arrives as a scene
    // change from the current scene places her. False, with *problem, when the
    // scene has no description or builds nothing (the game then stays as it was).
    bool GoToScene(uint32_t number, std::string* problem);
    // Reloading (reload.cpp): the files the current scene reads are checked
    // first; when one is broken, *report holds what is wrong with it and
    // nothing changes (false). Otherwise the packages, the language table, the
    // font, the heroine's meshes and the front-end pictures are read again and
    // the current scene is rebuilt in place as a saved game kept in memory and
    // loaded at once would rebuild it: the scene, then the flags, the objects
    // and her placement as they were, then the description's load-time
    // effects. *report says what was done.
    bool Reload(std::string* report);

    // The heroine's 8 floats as a saved game keeps them (position, mesh
    // position, angles) and her skin (0 without models).
    void HeroinePlacement(float placement[8]) const;
    int32_t HeroineSkin() const;
    // Ends the running game and builds the game a saved-game record holds:
    // its scene, flags, objects (not announced), her placement and skin.
    // False when the scene builds nothing (the menu then shows).
    bool RebuildFromRecord(const SavedGame& record);

    // Back to the main menu: the menu music (looping), the game clock paused.
    void EnterMainMenu();
    // Ends the game being played: its scene destroyed, the flags reset, the
    // inventory emptied and every sound stopped. A parked game goes too.
    void EndRunningGame();
    // Starts the current scene's music, looping, when it is a game scene.
    void PlaySceneMusic();
    // Draws the loading icon at (296, 216) on the back buffer; presents at once
    // when asked (a blocking load follows).
    void ShowLoadingIcon(bool present);

    // The options file: volumes and left-handed play (frontend/options.cpp).
    // WriteOptions replaces the whole file in the game-files directory; false
    // when it could not be written (the old file then stays as it was).
    void ReadOptions();
    bool WriteOptions();

    // Front-end screens (frontend/). Each Init resets its screen and, unless
    // frontEndLoaded, loads its pictures onto `display`.
    void MainMenuInit();
    void MainMenuFrame();
    void MainMenuPenDown(int32_t x, int32_t y);
    void MainMenuPenMove(int32_t x, int32_t y);
    void MainMenuPenUp(int32_t x, int32_t y);
    void MainMenuRelease();
    void OptionsInit();
    void OptionsFrame();
    void OptionsPenDown(int32_t x, int32_t y);
    void OptionsPenMove(int32_t x, int32_t y);
    void OptionsPenUp(int32_t x, int32_t y);
    void OptionsRelease();
    void SaveLoadInit();
    void SaveLoadFrame();
    void SaveLoadPenUp(int32_t x, int32_t y);
    void SaveLoadRelease();

    // The null-terminated list of the heroine's models that loaded (missing
    // ones are left out), as scenes are built with it.
    QeMeshKit** Models();

    // Called by GameExit with the name of each singleton right after it is
    // destroyed ("Notebook", "Inventory", "DivineEye", "QeSound", "Globals",
    // "QeCore"); empty by default. For observers of the shutdown (tests).
    std::function<void(const char*)> onSingletonDestroyed;

    QeRendererKit* renderer = nullptr;   // owned until GameRun hands it to the kit
    KitDisplay* display = nullptr;       // the renderer's; set at the end of start-up
    int32_t mode = APP_MODE_START;
    int32_t pressedButton = MENU_NONE;
    CScene* currentScene = nullptr;      // owned
    CScene* savedScene = nullptr;        // owned: the game parked by Help
    CLevel* level = nullptr;             // currentScene's level; not owned
    CLevel* savedLevel = nullptr;        // savedScene's level; not owned
    std::wstring spawnName;              // names the arrival exit in the next level
    Heroine heroine;                     // position, placement, facing, walk and both models
    float worldScale = 2.5f;
    int32_t framesInScene = 0;
    // The last pen release in the current scene, screen pixels (-1: none yet);
    // only the author's view shows it.
    int32_t overlayTapX = -1, overlayTapY = -1;
    bool introDone = false;
    bool restartDone = false;
    bool sceneChangeArmed = false;
    bool startedOnce = false;            // packages, language table and models are loaded
    // The front-end pictures (menus, options, save/load with its slot pictures,
    // the divine eye's cursors) are decoded: the start-ups after the first keep
    // them. Whatever reloads the game's data clears it, so that the next
    // start-up decodes them again.
    bool frontEndLoaded = false;
    bool displayReady = false;           // GameStartup has run at least once

    // Pictures.
    KitSurface loadingSurface;
    KitAlphaSurface loadingIcon;
    KitSurface menuBackgrounds[3];
    KitSurface creditsPicture;
    KitSurface buttonPictures[MENU_BUTTONS + 1];   // index 1..8
    bool creditsShown = false;
    KitSurface optionsBackground;
    KitAlphaSurface sliderKnob;          // drawn on both volume bars
    KitSurface checkPicture;             // the left-handed box's tick
    KitSurface rebootPicture;            // asks for a restart
    KitSurface saveBackground;
    KitSurface loadBackground;
    KitSurface thumbnails[6];            // slot pictures; empty when a slot has none
    bool saveMode = false;
    bool leftHanded = false;
    bool rebootMessage = false;
    bool optionsPenDown = false;

private:
    // What the scene being left tells about her arrival in the next: its kind
    // (-1 for none, or a start), and for a game scene whether it has a level
    // (its name) and is marked IsAVideo.
    struct SceneDeparture {
        int32_t kind = -1;
        bool hasLevel = false;
        bool isVideo = false;
        std::wstring levelName;
    };
    SceneDeparture Departure();
    // The game frame of modes Start and Playing, and its two-frame scene change.
    void PlayFrame();
    void ChangeScene();
    // Makes fresh (a scene that was built) current in place of the current
    // one and, entering a game scene with a level, places her at its arrival
    // exit as a scene change from `from` does: from a scene that is not a game
    // scene (or from nowhere) the exit named spawnName, else the one named
    // after the level left; the level's first spawn when it has no such exit.
    // With neither, she keeps her position, or with anyExit (the author's
    // jumps, which the game's own exits never make) stands at the level's
    // first exit. True when she was placed.
    bool EnterScene(CScene* fresh, const SceneDeparture& from, bool anyExit = false);
    // Places her at exit (her position as it is when null) through the level.
    void PlaceAtExit(const LevelExit* exit);
    // What a finished intro leaves behind, for the author's jumps: the intro
    // seen, the start-up after it done, and no pause of the sound pending.
    void FinishIntro();
    // The pen release of modes Start and Playing, at screen pixel (x, y).
    void PlayPenUp(int32_t x, int32_t y);
    // A key press in modes Start and Playing.
    void PlayKeyDown(uint32_t key);
    // Builds scene `number` with the renderer and the model list.
    CScene* BuildScene(uint32_t number);
    // Makes `scene` current and sets level from it (null unless a game scene).
    void SetCurrentScene(CScene* scene);
    void DestroyScene(CScene*& scene);
    // Shows a full-screen loading picture from the graphics package.
    void ShowLoadingPicture(const char* name);
    // Ends the heroine's walk: not walking, no target, no route left, the
    // segment start at (0, 0).
    void StopHeroineWalk();
    // A scene built outside the game's own scene change (a load, the author's
    // jumps) starts as after one: no walk, no arrival pending, no change
    // armed, its frame count from 0 and no tap shown.
    void StartSceneAfresh();
    // Places each loaded model at the start-up placement.
    void PlaceModelsAtStart();
    // The console's `where`: the scene, her position, the nearest waypoint, the
    // flags set and the objects carried, a line each.
    std::string WhereText();
    // The save/load screen's slot taps (frontend/saveload.cpp).
    void SaveSlot(uint32_t slot);
    void LoadSlot(uint32_t slot);
    // The menu's pen-up actions that start or resume play.
    void StartNewGame();
    void OpenHelp();

    QeMeshKit* modelList[3] = {};
    bool newGameStartup = false;         // the start-up runs for New game (no intro of its own)
};

// The engine core's BasePath followed by name (name alone without a core).
std::wstring FromBase(const wchar_t* name);
// The music of the main menu, under the game's base path.
constexpr const wchar_t* kMainMenuMusic = L"MainMenu.wav";

// Loads a picture of the graphics package into surface (or alpha surface) on
// display; a missing picture leaves the surface as it was, one that cannot be
// decoded leaves it empty. True when the picture was found and decoded.
bool LoadGraphicsPicture(KitDisplay* display, const char* name, KitSurface* surface);
bool LoadGraphicsPicture(KitDisplay* display, const char* name, KitAlphaSurface* surface);

// The program's factory: creates the engine core, names the window, creates the
// application and runs it; returns the kit application the kit's entry point
// deletes.
KitApplication* CreateApplication(KitLaunchConfig& config);
