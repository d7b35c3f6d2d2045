// The options file, read at every start-up, and the options screen. The screen
// shows its background and leaves by its back button; its volume bars and the
// left-handed box are not drawn or handled yet.
#include "app/gameapplication.h"

#include "game/sound.h"
#include "kit/display.h"
#include "kit/ini.h"
#include "kit/text.h"
#include "qecore/qegamefiles.h"
#include "qerendererkit/qerendererkit.h"

namespace {

// The back button, bounds excluded.
bool OnBackButton(int32_t x, int32_t y)
{
    return x > 272 && x < 304 && y > 194 && y < 226;
}

} // namespace

// Both volumes 64 and right-handed play unless "Options.ini" says otherwise.
// The file is the one in the game-files directory when the game has written
// one there, else the data directory's.
void GameApplication::ReadOptions()
{
    QeSound* sound = QeSound::Instance();
    if (sound) {
        sound->SetMusicVolume(64);
        sound->SetEffectsVolume(64);
    }
    KitIniReader reader;
    std::string path = QeGameFileToRead(renderer->AppDirectory(), "Options.ini");
    if (IniOpen(&reader, path.c_str()) == 0) {
        char key[KIT_INI_TEXT_MAX + 1];
        char value[KIT_INI_TEXT_MAX + 1];
        while (IniReadPair(&reader, key, sizeof key, value, sizeof value)) {
            if (StrEqual(key, "SoundVolume", true)) {
                if (sound)
                    sound->SetEffectsVolume(StrToInt(value, 10));
            } else if (StrEqual(key, "MusicVolume", true)) {
                if (sound)
                    sound->SetMusicVolume(StrToInt(value, 10));
            } else if (StrEqual(key, "LeftWriter", true)) {
                leftHanded = !StrEqual(value, "0", false);
            }
        }
        IniClose(&reader);
    }
    rebootMessage = false;
}

void GameApplication::OptionsInit()
{
    LoadGraphicsPicture(display, "OptionsBackground.png", &optionsBackground);
    rebootMessage = false;
    optionsPenDown = false;
}

void GameApplication::OptionsFrame()
{
    if (display)
        SurfaceBlt(&display->backBuffer, 0, 0, &optionsBackground, nullptr);
}

void GameApplication::OptionsPenDown(int32_t, int32_t)
{
    optionsPenDown = true;
}

void GameApplication::OptionsPenMove(int32_t, int32_t) {}

void GameApplication::OptionsPenUp(int32_t x, int32_t y)
{
    optionsPenDown = false;
    if (!OnBackButton(x, y))
        return;
    if (QeSound* sound = QeSound::Instance()) {
        sound->Reopen();
        sound->PlayClick();
    }
    mode = APP_MODE_MAIN_MENU;
}

void GameApplication::OptionsRelease() {}
