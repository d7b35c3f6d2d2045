// Lint of the front end: the files the application, the menus, the options and
// save screens, the bag, the notebook and the divine eye load by fixed names,
// the scenes the front end starts, the default options and the window's icon.
#include <cstring>
#include <string>
#include <vector>

#include "game/frontend.h"
#include "game/globals.h"
#include "kit/drivers/window_icon.h"
#include "kit/ini.h"
#include "kit/text.h"
#include "lint/lint_checker.h"

namespace {

// When a picture is needed.
enum Need : int32_t {
    NEED_ALWAYS,      // the application and the front-end screens
    NEED_INTERFACE,   // a game scene shows the bag (and with it the divine eye)
    NEED_TOPICS,      // a Dialog zone offers a notebook topic
};

struct FrontEndPicture {
    const char* name;
    LintFit fit;
    int32_t a, b;          // the fit's size or position
    bool alpha;            // decoded with alpha
    bool smallerWarns;
    Need need;
    const char* what;      // what it is, for a message about its size
    const char* without;   // what the game shows without it
};

// A pressed main-menu button's picture, where the menu draws it.
constexpr FrontEndPicture PressedButton(int32_t button, const char* what, const char* without)
{
    return {kMenuButtons[button].picture, LINT_FIT_AT, kMenuButtons[button].x, kMenuButtons[button].y, false, false,
            NEED_ALWAYS, what, without};
}

// Sizes and positions as the screens draw them: the application's start-up and
// loading icon, the main menu's pressed buttons, the options screen's knob at its
// rightmost and lowest, its tick and restart message, the bag's bar (clipped to
// 320 x 39) and its cursors, the notebook (clipped to 94 x 180).
const FrontEndPicture kPictures[] = {
    {"back_loading_scenes.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS, "the first loading picture",
     "the screen stays black while the scenes load"},
    {"back_loading_dialog.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS, "a loading picture",
     "the picture before it stays while the dialogues load"},
    {"back_loading_first_model.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS, "a loading picture",
     "the picture before it stays while the walking heroine loads"},
    {"back_loading_second_model.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS, "a loading picture",
     "the picture before it stays while the standing heroine loads"},
    {"back_icone_loading.png", LINT_FIT_AT, kLoadingIconX, kLoadingIconY, true, false, NEED_ALWAYS, "the loading icon",
     "no icon shows while a scene loads"},
    {"back_MainMenuBackground.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS,
     "the main menu's background while a game with a walk area (or a video) runs", "that menu is black"},
    {"back_MainMenuBackground2.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS,
     "the main menu's background while a game scene without a walk area runs", "that menu is black"},
    {"back_MainMenuBackground3.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS,
     "the main menu's background when no game runs", "the first menu is black"},
    {"back_CreditBackground.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS, "the credits",
     "Credits shows the menu unchanged"},
    PressedButton(MENU_NEW_GAME, "the pressed New game button", "New game shows no press"),
    PressedButton(MENU_RETURN, "the pressed Return button", "Return shows no press"),
    PressedButton(MENU_SAVE, "the pressed Save button", "Save shows no press"),
    PressedButton(MENU_LOAD, "the pressed Load button", "Load shows no press"),
    PressedButton(MENU_CREDITS, "the pressed Credits button", "Credits shows no press"),
    PressedButton(MENU_EXIT, "the pressed Exit button", "Exit shows no press"),
    PressedButton(MENU_OPTIONS, "the pressed Options button", "Options shows no press"),
    PressedButton(MENU_HELP, "the pressed Help button", "Help shows no press"),
    {"OptionsBackground.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS, "the options screen",
     "the options screen is black"},
    {"OptionSlider.png", LINT_FIT_AT, kOptionsBarLeft + kOptionsKnobTravel, kOptionsSoundBarY, true, false, NEED_ALWAYS, "the volume knob at its rightmost",
     "the volume bars show no knob"},
    {"button_check.png", LINT_FIT_AT, kOptionsTickX, kOptionsTickY, false, false, NEED_ALWAYS, "the left-handed tick",
     "left-handed play shows no tick"},
    {"message_reboot.png", LINT_FIT_AT, kOptionsRebootX, kOptionsRebootY, false, false, NEED_ALWAYS, "the restart message",
     "a change of hand shows no restart message"},
    {"back_SaveLoadMenu_Save.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS, "the save screen",
     "the save screen is black"},
    {"back_SaveLoadMenu_Load.png", LINT_FIT_SCREEN, 0, 0, false, false, NEED_ALWAYS, "the load screen",
     "the load screen is black"},
    {"inv_inv_fond.png", LINT_FIT_PART, 320, 39, true, true, NEED_INTERFACE, "the open bag",
     "the open bag shows its objects straight on the scene"},
    {"inv_inv_open_button.png", LINT_FIT_AT, 0, 0, true, false, NEED_INTERFACE, "the bag's open button",
     "the closed bag shows no button"},
    {"inv_broken_cursor.png", LINT_FIT_PART, 320, 39, true, false, NEED_INTERFACE, "the cursor of a refused drop",
     "a refused drop shows no cursor"},
    {"inv_action_cursor.png", LINT_FIT_EXACT, 128, 32, true, false, NEED_INTERFACE,
     "the action cursor (4 frames of 32 x 32: the drop cursor, and the divine eye's over videos, sounds and drops)",
     "drops show no cursor, and the divine eye draws none of its cursors"},
    {"inv_cursor_eye.png", LINT_FIT_STRIP, 0, 0, true, false, NEED_INTERFACE, "the divine eye's cursor over nothing",
     "the divine eye draws none of its cursors"},
    {"inv_cursor_exit.png", LINT_FIT_STRIP, 0, 0, true, false, NEED_INTERFACE, "the divine eye's cursor over an exit",
     "the divine eye draws none of its cursors"},
    {"inv_cursor_hand.png", LINT_FIT_STRIP, 0, 0, true, false, NEED_INTERFACE,
     "the divine eye's cursor over an object", "the divine eye draws none of its cursors"},
    {"inv_cursor_diag.png", LINT_FIT_STRIP, 0, 0, true, false, NEED_INTERFACE, "the divine eye's cursor over a dialog",
     "the divine eye draws none of its cursors"},
    {"note_notebook.png", LINT_FIT_PART, 94, 180, true, true, NEED_TOPICS, "the notebook",
     "the notebook shows its titles straight on the scene"},
};

struct FrontEndSound {
    const char* relative;
    const char* without;
};

const FrontEndSound kSounds[] = {
    {"MainMenu.wav", "the main menu is silent"},
    {"MUSIC/click.wav", "the buttons make no click"},
    {"MUSIC/TestSound.wav", "the options screen plays no effects test"},
    {"MUSIC/TestMusic.wav", "the options screen plays no music test"},
};

// Scenes the front end starts by itself.
const struct {
    uint32_t number;
    const char* role;
} kScenes[] = {{kIntroScene, "the intro, at start-up"}, {kNewGameScene, "New game"}, {kHelpScene, "Help"}};

const std::vector<std::string> kOptionKeys = {"SoundVolume", "MusicVolume", "LeftWriter"};

} // namespace

void LintChecker::CheckFrontEnd()
{
    if (Usable(graphics)) {
        for (const FrontEndPicture& p : kPictures) {
            if ((p.need == NEED_INTERFACE && !interfaceScenes) || (p.need == NEED_TOPICS && !topicsOffered))
                continue;
            if (!Has(graphics, p.name))
                Error(GraphicPath(p.name), 0, std::string("is missing: ") + p.without);
            else
                NeedPicture(p.name, LintPictureUse{p.fit, p.a, p.b, p.alpha, p.smallerWarns, false, p.what,
                                                   strstr(p.name, "cursor") ? &kCursorStripLimit : nullptr});
        }
    }
    if (Usable(sceneData))
        for (const auto& s : kScenes)
            if (!scenes.count(s.number))
                Error(sceneData.where, 0,
                      "scene " + std::to_string(s.number) + " has no description (the front end starts it: " + s.role + ")");
    for (const FrontEndSound& s : kSounds) {
        if (!LooseExists(s.relative))
            Error(s.relative, 0, std::string("is missing: ") + s.without);
        else
            NeedSample(s.relative);
    }
    CheckOptions();
    CheckIcon();
}

// The window's icon, when the game ships one: read as the window reads it.
void LintChecker::CheckIcon()
{
    const std::string where = "icon.png";
    if (!LooseExists(where) || !Wanted(where))
        return;
    std::string bytes;
    const KitSizeLimit limit = {uint32_t(KIT_ICON_MAX_BYTES), "the window's icon"};
    if (!ReadLoose(where, &bytes, limit))
        return;
    KitIcon icon;
    if (!KitDecodeIcon(bytes.data(), bytes.size(), &icon))
        Error(where, 0, "not a PNG picture of at most 512 x 512 pixels: the window shows the program's own icon");
}

// The options the data directory gives: read as the game reads Options.ini.
void LintChecker::CheckOptions()
{
    const std::string where = "Options.ini";
    if (!LooseExists(where)) {
        if (LooseUsable(where))
            Warning(where, 0, "is missing: the game starts with both volumes at 64, right-handed");
        return;
    }
    std::string text;
    const KitSizeLimit limit = {KIT_INI_MAX_FILE_BYTES, "an options file"};
    if (!Wanted(where) || !ReadLoose(where, &text, limit))
        return;
    CheckLineEnds(where, text);
    for (const LintPair& p : LintReadPairs(text)) {
        const bool volume = StrEqual(p.key.c_str(), "SoundVolume", true) || StrEqual(p.key.c_str(), "MusicVolume", true);
        if (volume) {
            // Read as the C library reads a decimal: blanks, a sign, the digits.
            const int32_t value = StateNumber(p.value.c_str());
            const size_t digit = p.value.find_first_not_of(" \t+-");
            if (digit == std::string::npos || p.value[digit] < '0' || p.value[digit] > '9')
                Warning(where, p.line, p.key + ": \"" + p.value + "\" is not a number: the game reads 0, which is silence");
            else if (value < 0 || value > 64)
                Warning(where, p.line, p.key + ": " + p.value + " is outside 0-64: the game takes " +
                                           (value < 0 ? "0" : "64"));
        } else if (StrEqual(p.key.c_str(), "LeftWriter", true)) {
            if (p.value != "0" && p.value != "1")
                Warning(where, p.line, "LeftWriter: \"" + p.value + "\" means left-handed: only \"0\" is right-handed");
        } else {
            UnknownKey(where, p, kOptionKeys, "the options file", LINT_WARNING);
        }
    }
}
