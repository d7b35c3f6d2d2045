// GameApplication: construction, start-up, the mode dispatch of frames and pen
// events, suspend and resume, exit, and the operations the screens share. The
// game frame and the scene changes are in gameframe.cpp, the screens in
// frontend/.
#include "app/gameapplication.h"
#include "app/gameicon.h"

#include <cstdio>

#include "game/globals.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/cscene.h"
#include "game/scene/picture.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "kit/display.h"
#include "kit/framestats.h"
#include "kit/path.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"

namespace {

// The heroine's placement in mesh units until a playable scene places her.
constexpr int32_t kStartRotation[3] = {2144, 1876, 0};
// Each component is a whole multiple of 65535: -3, 1 and 30 times.
constexpr int32_t kStartPosition[3] = {-196605, 65535, 1966050};

} // namespace

// The two parts are joined exactly as given, with no separator added, so the base path and the
// name must fit together as they stand.
std::wstring FromBase(const wchar_t* name)
{
    const QeCore* core = QeCore::Instance();
    return std::wstring(core ? core->BasePath() : L"") + name;
}

// The two overloads differ only in the surface type, which selects the matching PictureLoad. The
// display argument is not used; both apply the same size limit as scene pictures.
bool LoadGraphicsPicture(KitDisplay*, const char* name, KitSurface* surface)
{
    return PictureLoad(name, surface, kScenePictureLimit, DATA_NEEDED);
}

bool LoadGraphicsPicture(KitDisplay*, const char* name, KitAlphaSurface* surface)
{
    return PictureLoad(name, surface, kScenePictureLimit, DATA_NEEDED);
}

// --- Program entry -------------------------------------------------------------

KitApplication* CreateApplication(KitLaunchConfig& config)
{
    // The core comes first because start-up builds its file paths through FromBase, which asks the
    // core for the base path.
    QeCore::Create();
    config.title = "Korvane 2";
    config.iconResource = 101;
    config.iconPng = kGameIconPng;
    config.iconPngSize = kGameIconPngSize;
    GameApplication* application = new GameApplication(config);
    // This call blocks until the main loop is over. It returns the renderer, a separate object, so
    // the pointer stays valid after the application is deleted below.
    KitApplication* kitApplication = application->GameRun();
    // GameExit has released every subsystem; only the pictures are left.
    delete application;
    return kitApplication;
}

GameApplication::GameApplication(KitLaunchConfig& launch) : KitApplication(launch)
{
    QeSetGameListener(this);
    renderer = new QeRendererKit(launch);
    Globals::Instance();
    // EnterScene looks for an exit of this name when she arrives from a scene that is not a game
    // scene, such as the intro, or from nowhere.
    spawnName = L"FirstSpawn.krv";
    pressedButton = MENU_NONE;
}

GameApplication::~GameApplication()
{
    // The registration is cleared only while it is still this object's, so a listener set later by
    // someone else is left in place.
    if (QeGetGameListener() == this)
        QeSetGameListener(nullptr);
    SurfaceFree(&loadingSurface);
    AlphaSurfaceFree(&loadingIcon);
    for (KitSurface& picture : menuBackgrounds)
        SurfaceFree(&picture);
    SurfaceFree(&creditsPicture);
    for (KitSurface& picture : buttonPictures)
        SurfaceFree(&picture);
    SurfaceFree(&optionsBackground);
    AlphaSurfaceFree(&sliderKnob);
    SurfaceFree(&checkPicture);
    SurfaceFree(&rebootPicture);
    SurfaceFree(&saveBackground);
    SurfaceFree(&loadBackground);
    for (KitSurface& picture : thumbnails)
        SurfaceFree(&picture);
}

KitApplication* GameApplication::GameRun()
{
    renderer->Run();
    const KitLaunchConfig& launch = renderer->Launch();
    // GameStartup sets displayReady as its first step, so false here means that no start-up ever
    // ran.
    if (!displayReady) {
        // The loop never started, so the kit did not end it: release what the
        // constructor and the factory made.
        if (!launch.options.headless)
            fprintf(stderr, "korvane2: the game needs a display for its window. To play without one, run it "
                            "with --headless (korvane2 --help lists the options).\n");
        GameExit();
    }
    return renderer;
}

// --- Start-up --------------------------------------------------------------------

void GameApplication::ShowLoadingPicture(const char* name)
{
    // The picture is presented at once because the caller goes on to a blocking load and no frame
    // is drawn meanwhile. When the named picture is missing, loadingSurface keeps the previous
    // one, which is then shown again. Without a display the step is skipped and start-up
    // continues.
    KitDisplay* screen = renderer->Display();
    if (!screen)
        return;
    LoadGraphicsPicture(screen, name, &loadingSurface);
    SurfaceBlt(&screen->backBuffer, 0, 0, &loadingSurface, nullptr);
    DisplayPresent(screen);
}

void GameApplication::StopHeroineWalk()
{
    heroine.walking = false;
    heroine.walkTarget = nullptr;
    heroine.walkPath.Clear();
    heroine.segmentStart[0] = heroine.segmentStart[1] = 0.0f;
}

void GameApplication::StartSceneAfresh()
{
    StopHeroineWalk();
    heroine.arrivalPending = false;
    sceneChangeArmed = false;
    framesInScene = 0;
    overlayTapX = overlayTapY = -1;
}

void GameApplication::PlaceModelsAtStart()
{
    for (QeMeshKit* model : {heroine.walkModel, heroine.standModel}) {
        if (!model)
            continue;
        model->SetRotation(kStartRotation[0], kStartRotation[1], kStartRotation[2]);
        model->SetPosition(kStartPosition[0], kStartPosition[1], kStartPosition[2]);
    }
}

// Packs the loaded models to the front and fills the rest with null. With only standModel loaded
// the list is {standModel, null, null}; with both, the third entry still ends it. The list is a
// member that the next call overwrites, so adding a model means enlarging both modelList and the
// bound of 3.
QeMeshKit** GameApplication::Models()
{
    int n = 0;
    for (QeMeshKit* model : {heroine.walkModel, heroine.standModel})
        if (model)
            modelList[n++] = model;
    while (n < 3)
        modelList[n++] = nullptr;
    return modelList;
}

// Runs more than once: at the first display, from GameFrame after the intro, and for New game. The
// flags introDone, restartDone, newGameStartup and startedOnce select which parts run, so a change
// here has to be checked against each of these cases.
void GameApplication::GameStartup()
{
    displayReady = true;
    ReadOptions();
    QeSound* sound = QeSound::Instance();
    if (sound)
        sound->Reopen();
    framesInScene = 0;
    // No scene is alive here: the first start-up has none yet, the others run
    // after the intro was destroyed or after EndRunningGame.
    SetCurrentScene(nullptr);

    // The scale maps the screen width to 800 world units: 320 pixels give 2.5, 640 give 1.25. The
    // heroine and Globals hold copies, so all three are set together.
    int32_t screenWidth = 320;
    renderer->GetScreenSize(&screenWidth, nullptr);
    worldScale = 800.0f / float(screenWidth);
    heroine.worldScale = worldScale;
    Globals* globals = Globals::Instance();
    if (globals)
        globals->worldScale = worldScale;

    // Packages, the language table and the models are loaded once per run, even
    // when New game is chosen before the intro has ended.
    if (!introDone && !startedOnce && globals) {
        // Set before the loading starts, so these loads are tried once per run even if one of them
        // fails.
        startedOnce = true;
        // The graphics package has to be mounted before the first loading picture, which is read
        // from it. In the same way the language package is mounted before its table is read.
        globals->MountPackage(GLOBALS_SLOT_GRAPHICS);
        ShowLoadingPicture("back_loading_scenes.png");
        globals->MountPackage(GLOBALS_SLOT_SCENE);
        ShowLoadingPicture("back_loading_dialog.png");
        globals->MountPackage(GLOBALS_SLOT_LANG);
        globals->ReadLanguageTable();
        ShowLoadingPicture("back_loading_first_model.png");
        // A mesh that does not load leaves a null pointer, which Models and PlaceModelsAtStart
        // skip.
        heroine.walkModel = renderer->LoadMesh("Maren_anim.Qem");
        ShowLoadingPicture("back_loading_second_model.png");
        heroine.standModel = renderer->LoadMesh("Maren_3.Qem");
        if (sound) {
            sound->SetClickSound(FromBase(L"\\MUSIC\\click.wav").c_str());
            // The main menu's music is kept for the whole run: the menu opens,
            // after the intro and after every game, without loading it.
            sound->PrepareMusic(FromBase(kMainMenuMusic).c_str());
        }
        LoadGraphicsPicture(renderer->Display(), "back_icone_loading.png", &loadingIcon);
        if (Notebook* notebook = Notebook::Instance())
            notebook->LoadPictures();
        globals->LoadFont(renderer->Display());
        // The last loading picture has been shown, so its memory is given back; loadingIcon stays,
        // since ShowLoadingIcon draws it during later loads.
        SurfaceFree(&loadingSurface);
    }
    // Both flags are still false at the first start-up, so the menu is not entered then. GameFrame
    // sets restartDone before it calls here after the intro, which lets that run through.
    if (introDone && restartDone)
        EnterMainMenu();
    PlaceModelsAtStart();
    StopHeroineWalk();

    // --scene starts the game there instead of the intro.
    const KitOptions& options = renderer->Launch().options;
    // The intro is built only when it has not been seen, New game did not ask for this start-up
    // and no start scene was given. A startScene of 0 means none was given.
    const bool startAnywhere = !introDone && !newGameStartup && options.startScene != 0;
    if (!introDone && !newGameStartup && !startAnywhere)
        SetCurrentScene(BuildScene(kIntroScene));
    // The display is stored before the Init calls because they load their pictures onto it.
    display = renderer->Display();
    MainMenuInit();
    OptionsInit();
    SaveLoadInit();
    if (!frontEndLoaded)
        if (DivineEye* eye = DivineEye::Instance())
            eye->LoadCursors(renderer);
    // Set only after the Init calls and the cursors, because each of them loads its pictures only
    // while this is false.
    frontEndLoaded = true;
    std::string problem;
    // This comes last because it places her at her arrival; PlaceModelsAtStart and
    // StopHeroineWalk, run after it, would undo that. The && keeps StartAnywhere from being called
    // at all in an ordinary start.
    if (startAnywhere && !StartAnywhere(options.startScene, options.startFlags, options.startCarry,
                                        KitWiden(options.startAt.c_str()), &problem)) {
        // A start the command line asked for and the data cannot give is a bad
        // command line.
        fprintf(stderr, "korvane2: --scene %u: %s\n", unsigned(options.startScene), problem.c_str());
        renderer->AppQuit(2);
    }
}

// --- Dispatch --------------------------------------------------------------------

void GameApplication::GameFrame(uint32_t elapsedMs)
{
    if (Globals* globals = Globals::Instance())
        globals->frameTime = int32_t(elapsedMs);
    // This branch is taken once, in the first frame after the intro is done, because restartDone
    // is set straight away. That frame ends here whether or not the start-up runs; the mode is
    // dispatched again from the next one.
    if (introDone && !restartDone) {
        restartDone = true;
        // The short start-up after the intro enters the menu again. A menu
        // action the player took before this frame (a press and release in the
        // frame the intro ended) wins: New game has run that start-up itself,
        // and Help, Options, Load or the credits need nothing of it.
        if (mode == APP_MODE_MAIN_MENU && !currentScene && !creditsShown)
            GameStartup();
        return;
    }
    switch (mode) {
    case APP_MODE_MAIN_MENU:
        MainMenuFrame();
        break;
    case APP_MODE_SAVE_LOAD:
        SaveLoadFrame();
        break;
    case APP_MODE_OPTIONS:
        OptionsFrame();
        break;
    default:
        PlayFrame();
        break;
    }
}

// Pen events arrive without coordinates, so the position is read from the renderer. The save/load
// screen ignores press and movement and acts on release alone.
void GameApplication::GamePenDown()
{
    int32_t x = 0, y = 0;
    renderer->GetPenPosition(&x, &y);
    switch (mode) {
    case APP_MODE_MAIN_MENU:
        MainMenuPenDown(x, y);
        break;
    case APP_MODE_SAVE_LOAD:
        break;
    case APP_MODE_OPTIONS:
        OptionsPenDown(x, y);
        break;
    default:
        if (currentScene)
            currentScene->OnPenDown();
        break;
    }
}

void GameApplication::GamePenMove()
{
    int32_t x = 0, y = 0;
    renderer->GetPenPosition(&x, &y);
    switch (mode) {
    case APP_MODE_MAIN_MENU:
        MainMenuPenMove(x, y);
        break;
    case APP_MODE_SAVE_LOAD:
        break;
    case APP_MODE_OPTIONS:
        OptionsPenMove(x, y);
        break;
    default:
        if (currentScene)
            currentScene->OnPenMove();
        break;
    }
}

void GameApplication::GamePenUp()
{
    int32_t x = 0, y = 0;
    renderer->GetPenPosition(&x, &y);
    switch (mode) {
    case APP_MODE_MAIN_MENU:
        MainMenuPenUp(x, y);
        break;
    case APP_MODE_SAVE_LOAD:
        SaveLoadPenUp(x, y);
        // The mode was save/load on entry to this case, so finding it playing now means that
        // SaveLoadPenUp has just returned the player to a game. It must therefore be tested after
        // the call, and currentScene read afresh. The scene's music is started here only when the
        // screen was open for saving.
        if (mode == APP_MODE_PLAYING && currentScene) {
            if (saveMode)
                PlaySceneMusic();
            currentScene->menuRequested = false;
        }
        break;
    case APP_MODE_OPTIONS:
        OptionsPenUp(x, y);
        break;
    default:
        PlayPenUp(x, y);
        break;
    }
}

void GameApplication::GameKeyDown(uint32_t key)
{
    if (mode == APP_MODE_START || mode == APP_MODE_PLAYING)
        PlayKeyDown(key);
}

int GameApplication::OnSuspend()
{
    if (QeSound* sound = QeSound::Instance())
        sound->Suspend();
    if (Globals* globals = Globals::Instance())
        TimerPause(&globals->gameClock);
    return 0;
}

int GameApplication::OnResume()
{
    if (QeSound* sound = QeSound::Instance())
        sound->Resume();
    if (Globals* globals = Globals::Instance())
        TimerResume(&globals->gameClock);
    return 0;
}

intptr_t GameApplication::OnWindowMessage(void*, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

// --- Exit ------------------------------------------------------------------------

void GameApplication::GameExit()
{
    // The screens, meshes and scenes go before the singletons. The meshes are freed through the
    // renderer, which outlives this call.
    MainMenuRelease();
    SaveLoadRelease();
    OptionsRelease();
    renderer->FreeMesh(heroine.walkModel);
    heroine.walkModel = nullptr;
    renderer->FreeMesh(heroine.standModel);
    heroine.standModel = nullptr;
    DestroyScene(currentScene);
    DestroyScene(savedScene);
    // DestroyScene clears level only for the current scene and never touches savedLevel, so every
    // pointer into the destroyed scenes is cleared here.
    level = savedLevel = heroine.level = nullptr;

    // The test is needed because calling an empty std::function throws, and the callback is empty
    // unless an observer sets it.
    auto destroyed = [this](const char* name) {
        if (onSingletonDestroyed)
            onSingletonDestroyed(name);
    };
    Notebook::Destroy();
    destroyed("Notebook");
    Inventory::Destroy();
    destroyed("Inventory");
    DivineEye::Destroy();
    destroyed("DivineEye");
    QeSound::Destroy();
    destroyed("QeSound");
    Globals::Destroy();
    destroyed("Globals");
    // The core was made first, in CreateApplication, and goes last. The application's destructor
    // runs after this, so it must not rely on any of these singletons.
    QeCore::Destroy();
    destroyed("QeCore");
}

// --- Shared operations -----------------------------------------------------------

void GameApplication::EnterMainMenu()
{
    // The path is the one GameStartup gave to PrepareMusic, so the two must stay the same for the
    // menu to open without loading.
    if (QeSound* sound = QeSound::Instance())
        sound->PlayMusic(FromBase(kMainMenuMusic).c_str(), true);
    if (Globals* globals = Globals::Instance())
        TimerPause(&globals->gameClock);
    // Only the mode changes; currentScene is left alone, so a game can stay alive beneath the
    // menu. A caller that wants it gone uses EndRunningGame.
    mode = APP_MODE_MAIN_MENU;
}

// The mode is not changed here, so the caller has to choose what follows, such as the menu or a
// new scene.
void GameApplication::EndRunningGame()
{
    DestroyScene(currentScene);
    DestroyScene(savedScene);
    SetCurrentScene(nullptr);
    savedLevel = nullptr;
    if (Globals* globals = Globals::Instance())
        globals->ResetStates();
    if (Inventory* inventory = Inventory::Instance())
        inventory->Reset();
    if (QeSound* sound = QeSound::Instance())
        sound->StopAll();
}

void GameApplication::PlaySceneMusic()
{
    if (SceneKind(currentScene) != 0)
        return;
    // A scene of kind 0 that is not a SceneGame gives null here and stays without music.
    SceneGame* game = dynamic_cast<SceneGame*>(currentScene);
    QeSound* sound = QeSound::Instance();
    if (game && sound)
        sound->PlayMusic(game->musicPath, true);
}

void GameApplication::ShowLoadingIcon(bool present)
{
    KitDisplay* screen = renderer->Display();
    if (!screen)
        return;
    SurfaceBltAlpha(&screen->backBuffer, kLoadingIconX, kLoadingIconY, &loadingIcon, nullptr);
    if (present)
        DisplayPresent(screen);
}

// --- Scenes ----------------------------------------------------------------------

CScene* GameApplication::BuildScene(uint32_t number)
{
    // The reader lives only for this call, so a scene must take what it needs from it while being
    // built. The result may be null and is not yet current; the caller checks it and passes it on.
    KitFrameNoteLoad(KitLoadKind::Scene, std::to_string(number).c_str());
    KitIniReader reader;
    return CreateScene(number, &reader, renderer, Models());
}

// The scene that was current is not deleted, so the caller must destroy or park it first or it is
// lost. For a video scene both level and heroine.level become null.
void GameApplication::SetCurrentScene(CScene* scene)
{
    currentScene = scene;
    level = (scene && SceneKind(scene) == 0) ? scene->GetLevel() : nullptr;
    heroine.level = level;
}

void GameApplication::DestroyScene(CScene*& scene)
{
    // The argument may be currentScene itself, so the comparison has to come before the pointer is
    // nulled. The level pointers are cleared before the scene that owns the level is deleted;
    // destroying a parked scene leaves them alone.
    if (scene == currentScene && scene) {
        level = nullptr;
        heroine.level = nullptr;
    }
    QeDelete(scene);
    scene = nullptr;
}
