// The save/load screen: its save or load background, left by its back button.
// The six slots are not shown or handled yet.
#include "app/gameapplication.h"

#include "game/sound.h"
#include "kit/display.h"

namespace {

// The back button, bounds included.
bool OnBackButton(int32_t x, int32_t y)
{
    return x >= 272 && x <= 304 && y >= 194 && y <= 226;
}

} // namespace

void GameApplication::SaveLoadInit()
{
    LoadGraphicsPicture(display, "back_SaveLoadMenu_Save.png", &saveBackground);
    LoadGraphicsPicture(display, "back_SaveLoadMenu_Load.png", &loadBackground);
}

void GameApplication::SaveLoadFrame()
{
    if (display)
        SurfaceBlt(&display->backBuffer, 0, 0, saveMode ? &saveBackground : &loadBackground, nullptr);
}

void GameApplication::SaveLoadPenUp(int32_t x, int32_t y)
{
    if (!OnBackButton(x, y))
        return;
    if (QeSound* sound = QeSound::Instance())
        sound->PlayClick();
    mode = APP_MODE_MAIN_MENU;
}

void GameApplication::SaveLoadRelease() {}
