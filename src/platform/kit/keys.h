#pragma once
// Key codes and the named keys of the kit.
//
// A key code is the key's value on the handheld's keyboard layer: letters are
// their upper-case ASCII value ('A'..'Z'), digits '0'..'9', the rest the values
// below. Drivers translate their own keys into these codes; keys without a code
// are not reported.
#include <cstdint>

enum : uint32_t {
    KIT_KEY_NONE = 0x00,
    KIT_KEY_BACKSPACE = 0x08,
    KIT_KEY_TAB = 0x09,
    KIT_KEY_RETURN = 0x0D,
    KIT_KEY_ESCAPE = 0x1B,
    KIT_KEY_SPACE = 0x20,
    KIT_KEY_LEFT = 0x25,
    KIT_KEY_UP = 0x26,
    KIT_KEY_RIGHT = 0x27,
    KIT_KEY_DOWN = 0x28,
    KIT_KEY_F1 = 0x70,           // F1..F12 are consecutive
    KIT_KEY_F12 = 0x7B,
};

// The handheld's named buttons, as key codes: every key callback receives this map
// so that an application can compare a code with "the up key" or "the A button".
struct KitKeyMap {
    uint32_t up, down, left, right;
    uint32_t a, b, c;
    uint32_t start;
};

// Arrows for the direction pad, Z, X and S for the A, B and C buttons, Return for start.
KitKeyMap KitDefaultKeyMap();

// The code of a key name as scripts write it: a letter or digit, or LEFT, RIGHT, UP,
// DOWN, RETURN (or ENTER), ESCAPE (or ESC), SPACE, TAB, BACKSPACE, F1..F12; any case.
// KIT_KEY_NONE for anything else.
uint32_t KitKeyFromName(const char* name);

// The script name of a code ("V", "LEFT", "F3"), or null for a code without one.
// The text lives in static storage.
const char* KitKeyName(uint32_t key);

// A game controller's buttons, as the kit reports them (SDL's game-controller
// layout: A at the bottom of the four face buttons, B right, X left, Y top; the
// pad's four directions; Start and Back). What the kit makes of them is in
// kit/pointer.h; other buttons are not reported.
enum : uint32_t {
    KIT_BUTTON_NONE = 0,
    KIT_BUTTON_A,
    KIT_BUTTON_B,
    KIT_BUTTON_X,
    KIT_BUTTON_Y,
    KIT_BUTTON_START,
    KIT_BUTTON_BACK,
    KIT_BUTTON_PAD_UP,
    KIT_BUTTON_PAD_DOWN,
    KIT_BUTTON_PAD_LEFT,
    KIT_BUTTON_PAD_RIGHT,
    KIT_BUTTON_COUNT,
};

// Button names as scripts write them: A, B, X, Y, START, BACK, and PAD_UP,
// PAD_DOWN, PAD_LEFT, PAD_RIGHT for the pad; any case. KitButtonName gives the
// upper-case name (static storage), or null for a code without one.
uint32_t KitButtonFromName(const char* name);
const char* KitButtonName(uint32_t button);
