// The options file, read at every start-up and written when the player leaves
// the options screen, and the screen itself: two volume bars (music above,
// effects below) with a knob each, off and -4/+4 buttons beside them, the
// left-handed box and the back button. Coordinates are screen pixels; every
// range includes its bounds unless it says otherwise.
#include <cmath>
#include <cstdio>

#include "app/gameapplication.h"
#include "app/frontend/optionsfile.h"
#include "game/frontend.h"
#include "game/globals.h"
#include "game/sound.h"
#include "kit/display.h"
#include "kit/filereplace.h"
#include "kit/ini.h"
#include "kit/text.h"
#include "kit/gamefiles.h"
#include "qerendererkit/qerendererkit.h"

namespace {

bool OnBar(int32_t barY, int32_t y)
{
    return y >= barY && y <= barY + kOptionsBarRows;
}

// The knob's offset from the bar's left edge: the product in single precision,
// taken to double.
double KnobOffset(uint16_t volume)
{
    return double(float(volume) * float(kOptionsPixelsPerStep));
}

int32_t KnobX(uint16_t volume)
{
    return kOptionsBarLeft + int32_t(std::floor(KnobOffset(volume)));
}

// The volume a pen at x gives on a bar (unclamped; the setters clamp).
int32_t VolumeAt(int32_t x)
{
    return int32_t(std::floor(double(x - 170) / kOptionsPixelsPerStep));
}

// Whether the pen at x is on the knob of a bar at volume.
bool OnKnob(uint16_t volume, int32_t x)
{
    double offset = KnobOffset(volume);
    return double(x) >= std::floor(offset) + kOptionsBarLeft &&
           double(x) <= std::ceil(offset) + kOptionsBarLeft + kOptionsKnobWidth;
}

// A step of -4 or +4, computed on 16-bit signed values as the buttons do.
int32_t Stepped(uint16_t volume, int32_t step)
{
    return int16_t(int16_t(volume) + step);
}

// A pen on the music or the effects bar sets that bar's volume; elsewhere it
// changes nothing.
void SetVolumeOnBar(QeSound* sound, int32_t x, int32_t y)
{
    if (x < kOptionsBarLeft || x > kOptionsBarRight)
        return;
    if (OnBar(kOptionsMusicBarY, y))
        sound->SetMusicVolume(VolumeAt(x));
    else if (OnBar(kOptionsSoundBarY, y))
        sound->SetEffectsVolume(VolumeAt(x));
}

} // namespace

void ReadOptionsPairs(KitIniReader* reader, OptionsValues* values)
{
    char key[KIT_INI_TEXT_MAX + 1];
    char value[KIT_INI_TEXT_MAX + 1];
    while (IniReadPair(reader, key, sizeof key, value, sizeof value)) {
        if (StrEqual(key, "SoundVolume", true))
            values->soundVolume = StateNumber(value);
        else if (StrEqual(key, "MusicVolume", true))
            values->musicVolume = StateNumber(value);
        else if (StrEqual(key, "LeftWriter", true))
            values->leftHanded = !StrEqual(value, "0", false);
    }
}

// The file is the one in the game-files directory when the game has written
// one there, else the data directory's; without one, the volumes are 64. The
// hand stays as it was unless the file names it.
void GameApplication::ReadOptions()
{
    OptionsValues values;
    values.leftHanded = leftHanded;
    KitIniReader reader;
    std::string path = KitGameFileToRead(renderer->AppDirectory(), "Options.ini");
    if (IniOpen(&reader, path.c_str()) == 0) {
        ReadOptionsPairs(&reader, &values);
        IniClose(&reader);
    }
    if (QeSound* sound = QeSound::Instance()) {
        sound->SetMusicVolume(values.musicVolume);
        sound->SetEffectsVolume(values.soundVolume);
    }
    leftHanded = values.leftHanded;
    rebootMessage = false;
}

// The whole file, three lines, replaces the old one (or is created): an old,
// longer file leaves no tail behind whose last LeftWriter line would win. It is
// the game-files directory's own entry that is replaced, even when it is a
// link; with no game-files directory the options stay in memory only.
bool GameApplication::WriteOptions()
{
    const QeSound* sound = QeSound::Instance();
    char text[128];
    int length = snprintf(text, sizeof text, "SoundVolume = %d\r\nMusicVolume = %d\r\nLeftWriter = %d\r\n",
                          sound ? int(sound->effectsVolume) : 64, sound ? int(sound->musicVolume) : 64,
                          leftHanded ? 1 : 0);
    if (length <= 0 || size_t(length) >= sizeof text)
        return false;
    const std::string directory = KitGameFilesDirectory(renderer->AppDirectory());
    if (directory.empty() || !KitMakeDirectories(directory))
        return false;
    return FileReplaceWholeIn(directory.c_str(), "Options.ini", text, uint32_t(length), 0) == 0;
}

void GameApplication::OptionsInit()
{
    if (!frontEndLoaded) {
        LoadGraphicsPicture(display, "OptionsBackground.png", &optionsBackground);
        LoadGraphicsPicture(display, "OptionSlider.png", &sliderKnob);
        LoadGraphicsPicture(display, "button_check.png", &checkPicture);
        LoadGraphicsPicture(display, "message_reboot.png", &rebootPicture);
    }
    if (QeSound* sound = QeSound::Instance()) {
        sound->SetTestSound(FromBase(L"\\MUSIC\\TestSound.wav").c_str());
        sound->SetTestMusic(FromBase(L"\\MUSIC\\TestMusic.wav").c_str());
    }
    rebootMessage = false;
    optionsPenDown = false;
}

void GameApplication::OptionsFrame()
{
    if (!display)
        return;
    KitSurface* back = &display->backBuffer;
    SurfaceBlt(back, 0, 0, &optionsBackground, nullptr);
    const QeSound* sound = QeSound::Instance();
    const uint16_t music = sound ? sound->musicVolume : 64;
    const uint16_t effects = sound ? sound->effectsVolume : 64;
    SurfaceBltAlpha(back, KnobX(music), kOptionsMusicBarY, &sliderKnob, nullptr);
    SurfaceBltAlpha(back, KnobX(effects), kOptionsSoundBarY, &sliderKnob, nullptr);
    if (leftHanded)
        SurfaceBlt(back, kOptionsTickX, kOptionsTickY, &checkPicture, nullptr);
    if (rebootMessage)
        SurfaceBlt(back, kOptionsRebootX, kOptionsRebootY, &rebootPicture, nullptr);
}

// The buttons play their test sound from its start on every change (the test
// sounds set the mixer's master volume; leaving the screen sets it back).
void GameApplication::OptionsPenDown(int32_t x, int32_t y)
{
    optionsPenDown = true;
    QeSound* sound = QeSound::Instance();
    if (!sound) {
        if (kOptionsLeftHandedBox.Holds(x, y)) {
            leftHanded = !leftHanded;
            rebootMessage = !rebootMessage;
        }
        return;
    }
    if (kOptionsMusicOff.Holds(x, y)) {
        sound->SetMusicVolume(0);
        sound->PlayMusicTest();
    } else if (kOptionsMusicDown.Holds(x, y) || kOptionsMusicUp.Holds(x, y)) {
        sound->SetMusicVolume(Stepped(sound->musicVolume, kOptionsMusicUp.Holds(x, y) ? 4 : -4));
        sound->PlayMusicTest();
    } else if (kOptionsSoundOff.Holds(x, y)) {
        sound->SetEffectsVolume(0);
        sound->PlayEffectsTest();
    } else if (kOptionsSoundDown.Holds(x, y) || kOptionsSoundUp.Holds(x, y)) {
        sound->SetEffectsVolume(Stepped(sound->effectsVolume, kOptionsSoundUp.Holds(x, y) ? 4 : -4));
        sound->PlayEffectsTest();
    } else if (kOptionsLeftHandedBox.Holds(x, y)) {
        leftHanded = !leftHanded;
        rebootMessage = !rebootMessage;
    } else {
        // A tap on a bar sets its volume without a test sound.
        SetVolumeOnBar(sound, x, y);
    }
}

// Dragging a knob (which reaches a little past the bar's right end) or along a
// bar sets its volume.
void GameApplication::OptionsPenMove(int32_t x, int32_t y)
{
    QeSound* sound = QeSound::Instance();
    if (!optionsPenDown || !sound)
        return;
    if (OnKnob(sound->musicVolume, x) && OnBar(kOptionsMusicBarY, y)) {
        sound->SetMusicVolume(VolumeAt(x));
        return;
    }
    if (OnKnob(sound->effectsVolume, x) && OnBar(kOptionsSoundBarY, y)) {
        sound->SetEffectsVolume(VolumeAt(x));
        return;
    }
    SetVolumeOnBar(sound, x, y);
}

// Only the back button leaves; a release elsewhere ends a drag. Reopen closes
// the output when both volumes are 0 and gives an open one its master volume
// back, so the click and the game's sounds are heard again after a test sound.
void GameApplication::OptionsPenUp(int32_t x, int32_t y)
{
    optionsPenDown = false;
    if (!kOptionsBackButton.Holds(x, y))
        return;
    if (QeSound* sound = QeSound::Instance()) {
        sound->Reopen();
        sound->PlayClick();
    }
    WriteOptions();
    mode = APP_MODE_MAIN_MENU;
}

void GameApplication::OptionsRelease() {}
