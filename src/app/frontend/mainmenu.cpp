// The main menu and the credits: three backgrounds, eight buttons whose pressed
// pictures show while the pen is held, and the actions a release triggers. All
// coordinates are screen pixels; hit rectangles include their bounds.
#include "app/gameapplication.h"

#include "game/frontend.h"
#include "game/globals.h"
#include "game/scene/cscene.h"
#include "game/sound.h"
#include "kit/display.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

namespace {

const char* const kBackgrounds[3] = {
    "back_MainMenuBackground.png",
    "back_MainMenuBackground2.png",
    "back_MainMenuBackground3.png",
};

void PlayClick()
{
    if (QeSound* sound = QeSound::Instance())
        sound->PlayClick();
}

void ResetTiming()
{
    if (QeCore* core = QeCore::Instance())
        core->ResetTiming();
}

} // namespace

void GameApplication::MainMenuInit()
{
    creditsShown = false;
    if (frontEndLoaded)
        return;
    for (int i = 0; i < 3; ++i)
        LoadGraphicsPicture(display, kBackgrounds[i], &menuBackgrounds[i]);
    LoadGraphicsPicture(display, "back_CreditBackground.png", &creditsPicture);
    for (int i = 1; i <= MENU_BUTTONS; ++i)
        LoadGraphicsPicture(display, kMenuButtons[i].picture, &buttonPictures[i]);
}

void GameApplication::MainMenuFrame()
{
    if (!display)
        return;
    KitSurface* back = &display->backBuffer;
    const KitSurface* background;
    if (creditsShown)
        background = &creditsPicture;
    else if (!currentScene)
        background = &menuBackgrounds[2];
    else if (SceneKind(currentScene) != 0 || currentScene->hasLevel)
        background = &menuBackgrounds[0];
    else
        background = &menuBackgrounds[1];
    SurfaceBlt(back, 0, 0, background, nullptr);
    if (pressedButton >= 1 && pressedButton <= MENU_BUTTONS) {
        const MenuButton& button = kMenuButtons[pressedButton];
        SurfaceBlt(back, button.x, button.y, &buttonPictures[pressedButton], nullptr);
    }
}

void GameApplication::MainMenuPenDown(int32_t x, int32_t y)
{
    if (creditsShown) {
        PlayClick();
        creditsShown = false;
        return;
    }
    for (int i = MENU_OPTIONS; i <= MENU_HELP; ++i)
        if (kMenuButtons[i].hit.Holds(x, y))
            pressedButton = i;
    if (x < kMenuButtons[MENU_NEW_GAME].hit.left || x > kMenuButtons[MENU_NEW_GAME].hit.right)
        return;
    for (int i = MENU_NEW_GAME; i <= MENU_EXIT; ++i) {
        if (!kMenuButtons[i].hit.Holds(x, y))
            continue;
        // Return needs a game to return to, Save a game scene with a walk area;
        // neither works on the ferry where a new game starts.
        bool game = currentScene && currentScene->sceneNumber != kNewGameScene;
        if (i == MENU_RETURN && !game)
            return;
        if (i == MENU_SAVE && !(game && SceneKind(currentScene) == 0 && currentScene->hasLevel))
            return;
        pressedButton = i;
        return;
    }
}

void GameApplication::MainMenuPenMove(int32_t, int32_t) {}

void GameApplication::MainMenuPenUp(int32_t, int32_t)
{
    const int32_t button = pressedButton;
    pressedButton = MENU_NONE;
    if (button == MENU_NONE)
        return;
    Globals* globals = Globals::Instance();
    if (button == MENU_EXIT) {
        PlayClick();
        if (display) {
            SurfaceBlt(&display->backBuffer, kMenuButtons[MENU_EXIT].x, kMenuButtons[MENU_EXIT].y,
                       &buttonPictures[MENU_EXIT], nullptr);
            DisplayPresent(display);
        }
        renderer->AppQuit();
        return;
    }
    PlayClick();
    ShowLoadingIcon(true);
    switch (button) {
    case MENU_NEW_GAME:
        StartNewGame();
        break;
    case MENU_RETURN:
        if (!currentScene)
            break;
        currentScene->menuRequested = false;
        ResetTiming();
        PlaySceneMusic();
        if (globals)
            TimerResume(&globals->gameClock);
        mode = APP_MODE_PLAYING;
        break;
    case MENU_SAVE:
    case MENU_LOAD:
        saveMode = button == MENU_SAVE;
        if (globals)
            TimerResume(&globals->gameClock);
        mode = APP_MODE_SAVE_LOAD;
        break;
    case MENU_CREDITS:
        creditsShown = true;
        break;
    case MENU_OPTIONS:
        mode = APP_MODE_OPTIONS;
        break;
    case MENU_HELP:
        OpenHelp();
        break;
    default:
        break;
    }
}

void GameApplication::MainMenuRelease() {}

// New game: the running game (and a parked one) ends, the short start-up runs
// and the first scene of a game is built. When it cannot be built the player
// stays in the menu.
void GameApplication::StartNewGame()
{
    EndRunningGame();
    // A new game's first walkable scene places her at its first spawn.
    spawnName = L"FirstSpawn.krv";
    newGameStartup = true;
    GameStartup();
    newGameStartup = false;
    CScene* scene = BuildScene(introDone ? kNewGameScene : kIntroScene);
    if (SceneKind(scene) == -1) {
        DestroyScene(scene);
        return;
    }
    SetCurrentScene(scene);
    ResetTiming();
    mode = APP_MODE_PLAYING;
}

// Help: the help scene runs while the game waits, parked. A game parked already
// stays parked (the scene being left is then a help scene and goes). When the
// help scene cannot be built nothing changes.
void GameApplication::OpenHelp()
{
    CScene* help = BuildScene(kHelpScene);
    if (SceneKind(help) == -1) {
        DestroyScene(help);
        return;
    }
    if (!savedScene) {
        savedScene = currentScene;
        savedLevel = level;
        currentScene = nullptr;
    } else {
        DestroyScene(currentScene);
    }
    SetCurrentScene(help);
    ResetTiming();
    mode = APP_MODE_PLAYING;
}
