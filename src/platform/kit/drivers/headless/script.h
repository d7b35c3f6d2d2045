#pragma once
// Headless input scripts: one command per line, '#' starts a comment, blank
// lines are ignored, coordinates are screen pixels of the 320 x 240 screen.
//
//   wait N            run N frames
//   down X Y          pen press, delivered before the next frame
//   move X Y          pen move
//   up X Y            pen release
//   tap X Y           down, one frame, up, one frame
//   key NAME down|up  a key event (names as KitKeyFromName takes them); the
//                     arrow keys move the pointer, SPACE and RETURN tap with it,
//                     F2 toggles the author's view, F12 writes a screenshot
//                     (kit/app.h, kit/pointer.h)
//   button NAME down|up  a game controller's button (A, B, X, Y, START, BACK,
//                     PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT; KitButtonFromName)
//   stick X Y         the controller's left stick now stands at X Y, each
//                     -32768..32767, 0 0 centred, y down (it stays until the next)
//   shot FILE.png     write the last presented frame (the rest of the line is the name)
//   suspend / resume  as when the window loses or regains focus
//   quit              ask the application to quit
//   expect ...        a test of the game's state, the frame or the sound (kit/expect.h)
//   console COMMAND   a console command, as typed in the window's console (F3)
//                     and entered (while the console is open its line empties
//                     and the command joins its history); what it prints goes
//                     to stdout
//   text "TEXT"       text typed into the open console's line (what is between
//                     the first and the last double quote; the console keeps
//                     printable ASCII but '#'); nothing while it is closed
//
// expect, console and text lines take no frame: each runs after the frames and
// the input before it, in script order. A failed expectation does not stop the
// run; the run then ends with status 3.
//
// A recording (--record) writes what the console did as `key F3`, the keys that
// change it (Escape, Backspace, Up, Down, a Return that gave no command),
// `text` and `console` lines, so that its replay runs the same commands on the
// same frames and shows the console as the window showed it.
//
// Command words, key states and expectation kinds are taken in any letter case.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/expect.h"

enum class KitScriptOp {
    Wait, Down, Move, Up, Tap, Key, Button, Stick, Shot, Suspend, Resume, Quit, Expect, Console, Text
};

struct KitScriptCommand {
    KitScriptOp op = KitScriptOp::Wait;
    int32_t line = 0;        // 1-based line in the script
    int64_t count = 0;       // wait: frames
    int32_t x = 0;           // down, move, up, tap: screen pixels; stick: its position
    int32_t y = 0;
    uint32_t key = 0;        // key: kit key code; button: KIT_BUTTON_*
    bool keyDown = false;    // key, button: down or up
    std::string file;        // shot: host path of the PNG
    // expect: the expectation, and the line's text after "expect" (what the
    // loop evaluates); console: the command in text; text: the text typed.
    KitExpectation expectation;
    std::string text;
};

// The largest frame count one wait takes.
constexpr int64_t KIT_SCRIPT_MAX_WAIT = 1000000000;

// Parses a script's text. On the first bad line returns false with
// "<name>:<line>: <what is wrong>" in *error.
bool KitScriptParse(const std::string& text, const std::string& name,
                    std::vector<KitScriptCommand>* commands, std::string* error);

// The largest script KitScriptRead takes: a played hour is a few hundred kilobytes.
constexpr size_t KIT_SCRIPT_MAX_BYTES = 16u << 20;

// Reads a script's text once, from whatever the path names: a file, a pipe or a
// FIFO (waiting for its writer, as the player asked for it), /dev/stdin, a
// process substitution such as <(...). Reading stops after
// KIT_SCRIPT_MAX_BYTES: a longer script (or an endless source such as
// /dev/zero) is refused. False with a one-line message in *error.
bool KitScriptRead(const std::string& path, std::string* text, std::string* error);

// Reads (KitScriptRead) and parses a script file; an unreadable file is an
// error too.
bool KitScriptLoad(const std::string& path, std::vector<KitScriptCommand>* commands, std::string* error);
