#pragma once
// The front end's fixed layout: the scenes it starts by number, where the main
// menu and the options screen draw their pictures and what their taps hit,
// and where the loading icon goes. The application's screens draw and test
// taps with these; lint measures the front end's pictures against them, and
// the tools name the scenes with them, so that a change is made here alone.
//
// Coordinates are screen pixels of the 320 x 240 display; rectangles include
// their bounds.
#include <cstdint>

// Scene numbers with a fixed role.
constexpr uint32_t kIntroScene = 90000;     // the first scene of a run
constexpr uint32_t kNewGameScene = 90500;   // where a new game starts once the intro was seen
constexpr uint32_t kHelpScene = 90600;      // the help scene, opened over a parked game

// Where the loading icon is drawn while a scene loads.
constexpr int32_t kLoadingIconX = 296;
constexpr int32_t kLoadingIconY = 216;

struct FrontEndRect {
    int32_t left, top, right, bottom;
    constexpr bool Holds(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// --- The main menu -----------------------------------------------------------

// Main-menu buttons (GameApplication::pressedButton values).
enum : int32_t {
    MENU_NONE = 0,
    MENU_NEW_GAME = 1,
    MENU_RETURN,
    MENU_SAVE,
    MENU_LOAD,
    MENU_CREDITS,
    MENU_EXIT,
    MENU_OPTIONS,
    MENU_HELP,
    MENU_BUTTONS = 8,
};

struct MenuButton {
    FrontEndRect hit;      // a pen-down here presses it
    const char* picture;   // the pressed picture, shown while the pen is held
    int32_t x, y;          // where it is drawn
};

// Indexed by button number (1..8). The pressed Help picture is drawn level
// with its hit rectangle, as the menu backgrounds draw the Help button.
constexpr MenuButton kMenuButtons[MENU_BUTTONS + 1] = {
    {{0, 0, -1, -1}, nullptr, 0, 0},
    {{121, 57, 222, 67}, "button_down_new.png", 110, 50},
    {{121, 84, 222, 94}, "button_down_return.png", 110, 77},
    {{121, 112, 222, 122}, "button_down_save.png", 110, 105},
    {{121, 140, 222, 150}, "button_down_load.png", 110, 133},
    {{121, 168, 222, 178}, "button_down_credit.png", 110, 161},
    {{121, 196, 222, 206}, "button_down_exit.png", 110, 189},
    {{27, 34, 70, 44}, "button_down_option.png", 27, 34},
    {{27, 196, 70, 206}, "button_down_help.png", 27, 196},
};

// --- The options screen ------------------------------------------------------

// The two volume bars: music above, effects below, each kOptionsBarRows + 1
// rows from its top. A volume step is kOptionsPixelsPerStep pixels of the bar
// (76 / 64), so the knob's left edge runs from the bar's left end (volume 0)
// to kOptionsKnobTravel pixels right of it (volume 64).
constexpr double kOptionsPixelsPerStep = 1.1875;
constexpr int32_t kOptionsKnobTravel = 76;
constexpr int32_t kOptionsBarLeft = 168;
constexpr int32_t kOptionsBarRight = 248;
constexpr int32_t kOptionsMusicBarY = 62;
constexpr int32_t kOptionsSoundBarY = 113;
constexpr int32_t kOptionsBarRows = 16;
// The pen counts as on the knob this far right of its left edge.
constexpr int32_t kOptionsKnobWidth = 8;
static_assert(kOptionsKnobTravel == int32_t(64 * kOptionsPixelsPerStep), "the knob's travel is 64 steps");

// The buttons beside the bars.
constexpr FrontEndRect kOptionsMusicOff = {132, 70, 150, 79};
constexpr FrontEndRect kOptionsMusicDown = {153, 64, 160, 75};
constexpr FrontEndRect kOptionsMusicUp = {258, 64, 270, 75};
constexpr FrontEndRect kOptionsSoundOff = {132, 122, 150, 130};
constexpr FrontEndRect kOptionsSoundDown = {153, 115, 160, 126};
constexpr FrontEndRect kOptionsSoundUp = {258, 115, 270, 126};
// The left-handed box; its tick is drawn at the box's top-left corner.
constexpr FrontEndRect kOptionsLeftHandedBox = {216, 155, 242, 181};
constexpr int32_t kOptionsTickX = kOptionsLeftHandedBox.left;
constexpr int32_t kOptionsTickY = kOptionsLeftHandedBox.top;
// The picture that asks for a restart after a change of hand.
constexpr int32_t kOptionsRebootX = 36;
constexpr int32_t kOptionsRebootY = 187;
// The back button: 272 < x < 304 and 194 < y < 226.
constexpr FrontEndRect kOptionsBackButton = {273, 195, 303, 225};
