// The main menu and the credits: three backgrounds, eight buttons whose pressed
// pictures show while the pen is held, and the actions a release triggers. All
// coordinates are screen pixels; hit rectangles include their bounds.
#include "app/gameapplication.h"

#include "game/globals.h"
#include "game/scene/cscene.h"
#include "game/sound.h"
#include "kit/display.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

namespace {

struct MenuButton {
    int32_t left, top, right, bottom;   // hit rectangle, inclusive
    const char* picture;                // pressed picture
    int32_t x, y;                       // where it is drawn
};

// Indexed by button number (1..8).
const MenuButton kButtons[MENU_BUTTONS + 1] = {
    {0, 0, -1, -1, nullptr, 0, 0},
    {121, 57, 222, 67, "button_down_new.png", 110, 50},
    {121, 84, 222, 94, "button_down_return.png", 110, 77},
    {121, 112, 222, 122, "button_down_save.png", 110, 105},
    {121, 140, 222, 150, "button_down_load.png", 110, 133},
    {121, 168, 222, 178, "button_down_credit.png", 110, 161},
    {121, 196, 222, 206, "button_down_exit.png", 110, 189},
    {27, 34, 70, 44, "button_down_option.png", 27, 34},
    // Level with its hit rectangle, as the menu backgrounds draw the Help button.
    {27, 196, 70, 206, "button_down_help.png", 27, 196},
};

const char* const kBackgrounds[3] = {
    "back_MainMenuBackground.png",
    "back_MainMenuBackground2.png",
    "back_MainMenuBackground3.png",
};

bool Inside(const MenuButton& button, int32_t x, int32_t y)
{
    return x >= button.left && x <= button.right && y >= button.top && y <= button.bottom;
}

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
        LoadGraphicsPicture(display, kButtons[i].picture, &buttonPictures[i]);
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
        const MenuButton& button = kButtons[pressedButton];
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
        if (Inside(kButtons[i], x, y))
            pressedButton = i;
    if (x < kButtons[MENU_NEW_GAME].left || x > kButtons[MENU_NEW_GAME].right)
        return;
    for (int i = MENU_NEW_GAME; i <= MENU_EXIT; ++i) {
        if (!Inside(kButtons[i], x, y))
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
            SurfaceBlt(&display->backBuffer, kButtons[MENU_EXIT].x, kButtons[MENU_EXIT].y,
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
