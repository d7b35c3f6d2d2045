#pragma once
// Expectations: the `expect` lines of a headless script, which turn a script
// into a test of the game.
//
//   expect scene N          scene N is being played (not a menu over it)
//   expect flag N V         game-state flag N (0..999) is V (0 or 1)
//   expect carried OBJ      object OBJ is carried
//   expect not-carried OBJ  object OBJ is not carried
//   expect dialog           a dialog is playing (a conversation or a video's narration)
//   expect at X Y R         the heroine stands within R screen pixels of (X, Y)
//   expect picture FILE     the last presented frame equals the PNG FILE, pixel
//                           for pixel (a relative name starts at the script's
//                           directory; the rest of the line is the name)
//   expect sound            the sound output of the last second is not silent
//
// The kit evaluates what it sees itself (the frame, the sound) and asks the
// application for the rest (KitApplication::OnGameState, kit/gamestate.h). A
// failed expectation is one line on stderr, "SCRIPT:LINE: expected WHAT, got
// WHAT" (KitExpectMessage).
#include <cstdint>
#include <string>

struct KitGameState;
struct KitSurface;

enum class KitExpectKind { Scene, Flag, Carried, NotCarried, Dialog, At, Picture, Sound };

struct KitExpectation {
    KitExpectKind kind = KitExpectKind::Scene;
    int64_t a = 0;           // scene, flag, object; at: X
    int64_t b = 0;           // flag: value; at: Y
    int64_t c = 0;           // at: R
    std::string file;        // picture: the name as the script gives it
};

// The loudest sample counted as silence: output whose every sample of the last
// second lies within this of zero (1/1000 of full scale) is silent.
constexpr int32_t KIT_EXPECT_SILENCE = 32;

// Parses an expectation: a script line's text after the word "expect".
// Returns what is wrong, or an empty text with *expectation filled.
std::string KitExpectParseText(const std::string& text, KitExpectation* expectation);

// What an evaluation looks at.
struct KitExpectContext {
    const KitGameState* state = nullptr;   // null: the application reported no game state
    const KitSurface* frame = nullptr;     // the last presented frame; null: none yet
    std::string pictureDirectory;          // where relative picture names start, '/'-ended; "" the working directory
    int32_t loudestSample = -1;            // the last second's loudest |sample|; -1: no sound output
};

// True when the expectation holds; otherwise *got says what was found instead
// ("scene 10100", "the main menu", "silence").
bool KitExpectEvaluate(const KitExpectation& expectation, const KitExpectContext& context, std::string* got);

// What the expectation asks for, as its failure message says it ("scene 10200",
// "flag 70 to be 1").
std::string KitExpectDescribe(const KitExpectation& expectation);

// "SCRIPT:LINE: expected DESCRIBE, got GOT".
std::string KitExpectMessage(const std::string& script, int32_t line, const KitExpectation& expectation,
                             const std::string& got);

// The directory a script's relative picture names start at: the directory of
// the script when it is a regular file, else the working directory (a script
// from a pipe); '/'-ended, or "" when neither can be found.
std::string KitScriptDirectory(const std::string& scriptPath);
