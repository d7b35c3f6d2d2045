/*
 * Parses one expectation from a script's text, checks it against the running game and words the
 * failure. KitExpectParseText fills a KitExpectation, KitExpectEvaluate compares it with the
 * state, frame or sound level in the context, and KitExpectMessage joins the description of what
 * was wanted with the text the evaluation left in *got. The wording on both sides is made to fit
 * that one sentence, so a change to one phrase has to be read together with its partner.
 * KitScriptDirectory gives a directory ending in a slash, the form that relative picture names are
 * appended to.
 */
#include "kit/expect.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit/file.h"
#include "kit/gamestate.h"
#include "kit/image.h"
#include "kit/surface.h"
#include "kit/text.h"

namespace {

constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 240;
// The largest distance `expect at` takes: the screen's diagonal, rounded up.
constexpr int64_t kMaxRadius = 400;
constexpr uint32_t kMaxPictureBytes = 16u << 20;

bool Number(const std::string& word, int64_t low, int64_t high, int64_t* value)
{
    return StrToWholeNumber(word.c_str(), low, high, value);
}

// Widens a 5-6-5 pixel to eight bits a channel by repeating each channel's top bits below it, so
// full intensity becomes FF and not F8. For example 0x8410 has red 16, green 32 and blue 16: 16 <<
// 3 | 16 >> 2 is 132, 32 << 2 | 32 >> 4 is 130, giving "#848284". The buffer holds exactly those
// seven characters and the zero.
std::string Hex(uint16_t pixel)
{
    const uint32_t r5 = pixel >> 11, g6 = (pixel >> 5) & 63, b5 = pixel & 31;
    char text[8];
    snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(r5 << 3 | r5 >> 2), unsigned(g6 << 2 | g6 >> 4),
             unsigned(b5 << 3 | b5 >> 2));
    return text;
}

std::string Position(float x, float y)
{
    char text[64];
    snprintf(text, sizeof text, "(%.1f, %.1f)", double(x), double(y));
    return text;
}

// Gives "object 7 carried" for one entry and "objects 3, 7 carried" for more, to stand after "got"
// in the message.
std::string CarriedList(const KitGameState& state)
{
    if (state.carried.empty())
        return "nothing carried";
    std::string text = state.carried.size() == 1 ? "object " : "objects ";
    for (size_t i = 0; i < state.carried.size(); ++i)
        text += (i ? ", " : "") + std::to_string(state.carried[i]);
    return text + " carried";
}

// The parser limits object numbers to 0..UINT32_MAX, so the cast keeps the value.
bool IsCarried(const KitGameState& state, int64_t object)
{
    return std::find(state.carried.begin(), state.carried.end(), uint32_t(object)) != state.carried.end();
}

// Compares the frame with the PNG; *got says how they differ.
bool SamePicture(const KitExpectation& expectation, const KitExpectContext& context, std::string* got)
{
    if (!context.frame || !context.frame->pixels) {
        *got = "no frame shown yet";
        return false;
    }
    // The directory and the name are joined without a separator, so pictureDirectory has to end in
    // a slash when it is not empty. An absolute name is used as it stands.
    std::string path = expectation.file;
    if (!path.empty() && path[0] != '/')
        path = context.pictureDirectory + path;
    void* data = nullptr;
    uint32_t size = 0;
    if (FileReadWhole(path.c_str(), kMaxPictureBytes, &data, &size) != 0) {
        *got = "no picture: '" + path + "' cannot be read";
        return false;
    }
    KitSurface picture;
    const int status = ImageDecodePng(static_cast<const uint8_t*>(data), size, &picture, nullptr);
    // Released before the status is looked at, so both outcomes free the file's bytes.
    MemFree(data);
    if (status != 0) {
        *got = "no picture: '" + path + "' is not a PNG picture the kit reads";
        return false;
    }
    const KitSurface& frame = *context.frame;
    // From here the result is collected in same instead of returned early, so that every outcome
    // reaches SurfaceFree below.
    bool same = true;
    if (picture.width != frame.width || picture.height != frame.height) {
        *got = "a " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + " picture for the " +
               std::to_string(frame.width) + " x " + std::to_string(frame.height) + " frame";
        same = false;
    } else {
        uint64_t differ = 0;
        int32_t firstX = -1, firstY = -1;
        uint16_t framePixel = 0, picturePixel = 0;
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x) {
                // Rows are pitch elements apart, which may differ between the two surfaces, so
                // each index uses its own pitch. Elements beyond the width are not compared.
                const uint16_t f = frame.pixels[size_t(y) * size_t(frame.pitch) + size_t(x)];
                const uint16_t p = picture.pixels[size_t(y) * size_t(picture.pitch) + size_t(x)];
                if (f == p)
                    continue;
                // The count goes up for each differing pixel, but only the first one, going along
                // the rows from the top, is remembered for the message.
                if (differ++ == 0) {
                    firstX = x;
                    firstY = y;
                    framePixel = f;
                    picturePixel = p;
                }
            }
        if (differ) {
            *got = std::to_string(differ) + (differ == 1 ? " pixel" : " pixels") + " different, the first at (" +
                   std::to_string(firstX) + ", " + std::to_string(firstY) + "): " + Hex(framePixel) +
                   " where the picture has " + Hex(picturePixel);
            same = false;
        }
    }
    SurfaceFree(&picture);
    return same;
}

} // namespace

// Returns an empty string on success, else the message to show. After a message *expectation may
// be partly filled, with its kind set and some numbers missing, so it must not be evaluated.
std::string KitExpectParseText(const std::string& text, KitExpectation* expectation)
{
    std::vector<std::string> words;
    std::string rest;   // the text after the first word, blanks trimmed: a picture's name
    const char* blanks = " \t\r\v\f";
    // Each round starts at a word's first character and leaves pos at the blank after it, or at
    // the end of the text. "at 160 120 20" gives four words.
    for (size_t pos = text.find_first_not_of(blanks); pos != std::string::npos;
         pos = text.find_first_not_of(blanks, pos)) {
        const size_t end = std::min(text.find_first_of(blanks, pos), text.size());
        // True just once, when the second word is reached. The remainder is taken whole so that a
        // file name may contain blanks: "picture my shot.png " gives "my shot.png".
        if (words.size() == 1)
            rest = text.substr(pos, text.find_last_not_of(blanks) + 1 - pos);
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    static const char kKinds[] = "scene, flag, carried, not-carried, dialog, at, picture or sound";
    if (words.empty())
        return std::string("expect takes ") + kKinds;
    const std::string& kind = words[0];
    const size_t arguments = words.size() - 1;
    auto is = [&](const char* name) { return StrEqual(kind.c_str(), name, true); };
    *expectation = KitExpectation();

    if (is("scene")) {
        expectation->kind = KitExpectKind::Scene;
        // The count is tested first, so words[1] is read only when it exists; the kinds below rely
        // on the same order.
        if (arguments != 1 || !Number(words[1], 0, UINT32_MAX, &expectation->a))
            return "expect scene takes a scene number";
        return std::string();
    }
    if (is("flag")) {
        expectation->kind = KitExpectKind::Flag;
        if (arguments != 2 || !Number(words[1], 0, 999, &expectation->a) ||
            !Number(words[2], 0, 1, &expectation->b))
            return "expect flag takes a flag number 0..999 and its value 0 or 1";
        return std::string();
    }
    if (is("carried") || is("not-carried")) {
        expectation->kind = is("carried") ? KitExpectKind::Carried : KitExpectKind::NotCarried;
        if (arguments != 1 || !Number(words[1], 0, UINT32_MAX, &expectation->a))
            return "expect " + kind + " takes an object number";
        return std::string();
    }
    if (is("dialog") || is("sound")) {
        expectation->kind = is("dialog") ? KitExpectKind::Dialog : KitExpectKind::Sound;
        if (arguments != 0)
            return "expect " + kind + " takes nothing more";
        return std::string();
    }
    if (is("at")) {
        expectation->kind = KitExpectKind::At;
        if (arguments != 3 || !Number(words[1], 0, kScreenWidth - 1, &expectation->a) ||
            !Number(words[2], 0, kScreenHeight - 1, &expectation->b) ||
            !Number(words[3], 0, kMaxRadius, &expectation->c))
            return "expect at takes a pixel X Y of the 320 x 240 screen and a distance R up to 400";
        return std::string();
    }
    if (is("picture")) {
        expectation->kind = KitExpectKind::Picture;
        if (arguments == 0)
            return "expect picture takes a file name";
        expectation->file = rest;
        return std::string();
    }
    return "expect takes " + std::string(kKinds) + ", not '" + kind + "'";
}

bool KitExpectEvaluate(const KitExpectation& expectation, const KitExpectContext& context, std::string* got)
{
    got->clear();
    // Pictures and sound are judged before the state is asked for, so they work with an
    // application that provides none.
    if (expectation.kind == KitExpectKind::Picture)
        return SamePicture(expectation, context, got);
    if (expectation.kind == KitExpectKind::Sound) {
        // Exactly KIT_EXPECT_SILENCE still counts as silence. A negative value stands for no
        // output at all and gets its own wording.
        if (context.loudestSample > KIT_EXPECT_SILENCE)
            return true;
        *got = context.loudestSample < 0 ? "no sound output" : "silence";
        return false;
    }
    if (!context.state) {
        *got = "no game state from the application";
        return false;
    }
    const KitGameState& state = *context.state;
    switch (expectation.kind) {
    case KitExpectKind::Scene:
        // A screen shown over the scene makes the check fail even when the scene number matches.
        // With a screen called "map" over scene 12, *got becomes "map (over scene 12)".
        if (state.screen.empty() && state.scene == uint32_t(expectation.a))
            return true;
        if (!state.screen.empty())
            *got = state.screen + (state.scene ? " (over scene " + std::to_string(state.scene) + ")" : "");
        else
            *got = state.scene ? "scene " + std::to_string(state.scene) : "no scene";
        return false;
    case KitExpectKind::Flag: {
        // The parser admits flags up to 999, but the state may hold fewer, so the index is checked
        // before use.
        if (size_t(expectation.a) >= state.flags.size()) {
            *got = "no flag " + std::to_string(expectation.a);
            return false;
        }
        const int value = state.flags[size_t(expectation.a)] ? 1 : 0;
        if (value == expectation.b)
            return true;
        *got = std::to_string(value);
        return false;
    }
    case KitExpectKind::Carried:
        if (IsCarried(state, expectation.a))
            return true;
        *got = CarriedList(state);
        return false;
    // The failure text completes the description: "expected object 5 not carried, got it carried".
    case KitExpectKind::NotCarried:
        if (!IsCarried(state, expectation.a))
            return true;
        *got = "it carried";
        return false;
    case KitExpectKind::Dialog:
        if (state.dialog)
            return true;
        *got = "none";
        return false;
    case KitExpectKind::At: {
        if (!state.heroine) {
            *got = "no heroine in this scene";
            return false;
        }
        const double dx = double(state.heroineX) - double(expectation.a);
        const double dy = double(state.heroineY) - double(expectation.b);
        const double distance = std::sqrt(dx * dx + dy * dy);
        // The edge of the circle counts as inside. For "at 160 120 5", a heroine at (163, 124) is
        // 3 and 4 pixels off, at distance 5, and passes; at (166, 128) the distance is 10 and *got
        // reads "her at (166.0, 128.0), 10.0 pixels away".
        if (distance <= double(expectation.c))
            return true;
        char away[48];
        // Rounded for display only: at a distance of 5.04 with a limit of 5 the check fails,
        // though the text says 5.0.
        snprintf(away, sizeof away, ", %.1f pixels away", distance);
        *got = "her at " + Position(state.heroineX, state.heroineY) + away;
        return false;
    }
    // Picture and Sound have returned above, so no listed kind gets here.
    default:
        return false;
    }
}

// Each phrase has to read on from "expected " in KitExpectMessage.
std::string KitExpectDescribe(const KitExpectation& expectation)
{
    switch (expectation.kind) {
    case KitExpectKind::Scene:
        return "scene " + std::to_string(expectation.a);
    case KitExpectKind::Flag:
        return "flag " + std::to_string(expectation.a) + " to be " + std::to_string(expectation.b);
    case KitExpectKind::Carried:
        return "object " + std::to_string(expectation.a) + " carried";
    case KitExpectKind::NotCarried:
        return "object " + std::to_string(expectation.a) + " not carried";
    case KitExpectKind::Dialog:
        return "a dialog playing";
    case KitExpectKind::At:
        return "the heroine within " + std::to_string(expectation.c) + " pixels of (" +
               std::to_string(expectation.a) + ", " + std::to_string(expectation.b) + ")";
    case KitExpectKind::Picture:
        return "the frame to equal '" + expectation.file + "'";
    case KitExpectKind::Sound:
        return "sound in the last second";
    }
    return std::string();
}

std::string KitExpectMessage(const std::string& script, int32_t line, const KitExpectation& expectation,
                             const std::string& got)
{
    return script + ":" + std::to_string(line) + ": expected " + KitExpectDescribe(expectation) + ", got " + got;
}

// Uses the directory of the regular file the path leads to, with links resolved, so a script
// reached through a link finds the pictures beside the real file. Anything else, such as a pipe or
// a missing file, falls back to the current directory, and the result is empty when that cannot be
// had either.
std::string KitScriptDirectory(const std::string& scriptPath)
{
    struct stat st;
    char resolved[PATH_MAX];
    std::string directory;
    if (stat(scriptPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && realpath(scriptPath.c_str(), resolved)) {
        directory = resolved;
        // A resolved path is absolute, so a slash is found, and the + 1 keeps it:
        // "/tests/a/run.txt" becomes "/tests/a/".
        directory.resize(directory.rfind('/') + 1);
        return directory;
    }
    if (getcwd(resolved, sizeof resolved)) {
        directory = resolved;
        // The root directory already ends in a slash and must not get a second one.
        if (directory.back() != '/')
            directory += '/';
    }
    return directory;
}
