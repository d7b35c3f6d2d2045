// The author's console (F3 in the window, `console` lines of a headless
// script) and the game's state as a script's expectations read it.
//
//   scene N      go to scene N now (flags and objects kept)
//   flag N [V]   show flag N, or set it to V (0 or 1)
//   carry N      carry object N (not announced)
//   drop N       stop carrying object N
//   where        the scene, where she stands, the nearest waypoint, the flags set
//   zones        the scene's zones, exits and waypoints: the author's view as text
//   reload       read the data again and rebuild the scene in place
//   help         this list
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/gameapplication.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/cscene.h"
#include "game/scene/overlay.h"
#include "game/scene/scenegame.h"
#include "game/scene/scenevideo.h"
#include "game/walk/clevel.h"
#include "kit/gamestate.h"
#include "kit/path.h"
#include "kit/text.h"

namespace {

// Printed whole by the help command. The list and the branches of GameConsoleCommand are matched
// by hand, so a new command needs a line here too. The 0..999 is typed out both here and in the
// flag command's error text, while the check itself uses kGlobalsStateCount; a change of that
// count must reach both texts.
const char kHelp[] =
    "scene N      go to scene N now (flags and objects kept; she arrives as from here)\n"
    "flag N [V]   show flag N (0..999), or set it to V (0 or 1)\n"
    "carry N      carry object N (not announced)\n"
    "drop N       stop carrying object N\n"
    "where        the scene, where she stands, the nearest waypoint, the flags set\n"
    "zones        the scene's zones, exits and waypoints (the F2 view as text)\n"
    "reload       read the data again and rebuild the scene in place\n"
    "help         this list\n";

// Fails when there is no word at that index, so a caller may ask for a word before it knows the
// command has one. A word that is there must read as a whole number from 0 to high.
bool Number(const std::vector<std::string>& words, size_t at, int64_t high, int64_t* value)
{
    return at < words.size() && StrToWholeNumber(words[at].c_str(), 0, high, value);
}

std::string Point(float x, float y)
{
    char text[48];
    // One decimal each, so 12.34 and 5 give "12.3,5.0". snprintf stops at the buffer's size, so
    // huge coordinates are cut short rather than written past its end.
    snprintf(text, sizeof text, "%.1f,%.1f", double(x), double(y));
    return text;
}

// The screen shown instead of a played scene, or empty.
std::string ScreenName(int32_t mode, bool creditsShown, bool saveMode)
{
    switch (mode) {
    case APP_MODE_MAIN_MENU:
        return creditsShown ? "the credits" : "the main menu";
    case APP_MODE_OPTIONS:
        return "the options screen";
    case APP_MODE_SAVE_LOAD:
        return saveMode ? "the save screen" : "the load screen";
    default:
        return std::string();
    }
}

std::string SceneKindName(CScene* scene)
{
    switch (SceneKind(scene)) {
    case 0: return "game scene";
    case 2: return "video scene";
    default: return "empty scene";
    }
}

} // namespace

// Fills the state for a script's expectations. Carried objects are appended, and the heroine
// fields are written only when she stands in a level, so the caller should pass a fresh state or
// old values stay in it.
int GameApplication::GameState(KitGameState* state)
{
    state->screen = ScreenName(mode, creditsShown, saveMode);
    state->scene = currentScene ? currentScene->sceneNumber : 0;
    if (Globals* globals = Globals::Instance())
        state->flags.assign(globals->stateFlags, globals->stateFlags + kGlobalsStateCount);
    if (Inventory* inventory = Inventory::Instance())
        for (uint32_t i = 0, count = inventory->Count(); i < count; ++i)
            if (const object_t* object = inventory->ObjectAt(i))
                state->carried.push_back(object->id);
    // A dialog id of 0 is a dialog like any other; only a negative id means none is open. Game and
    // video scenes each hold their own id, hence the two casts.
    if (const SceneGame* game = dynamic_cast<const SceneGame*>(currentScene))
        state->dialog = game->dialogId >= 0;
    else if (const SceneVideo* video = dynamic_cast<const SceneVideo*>(currentScene))
        state->dialog = video->dialogId >= 0;
    // Stricter than WhereText, which asks only for a level: here a video scene never reports a
    // heroine. Dividing by worldScale turns level units into pixels, so with a scale of 2 a
    // position of 300 reads as 150.
    if (SceneKind(currentScene) == 0 && currentScene->hasLevel && level) {
        state->heroine = true;
        state->heroineX = heroine.heroinePos[0] / worldScale;
        state->heroineY = heroine.heroinePos[1] / worldScale;
    }
    return 0;
}

// The first word picks the branch, in any letter case, and the answer replaces whatever output
// held. A blank command leaves output empty.
void GameApplication::GameConsoleCommand(const std::string& command, std::string* output)
{
    const std::vector<std::string> words = StrWords(command);
    output->clear();
    if (words.empty())
        return;
    auto is = [&](const char* name) { return StrEqual(words[0].c_str(), name, true); };
    Globals* globals = Globals::Instance();
    Inventory* inventory = Inventory::Instance();
    int64_t number = 0, value = 0;

    if (is("help")) {
        *output = kHelp;
    } else if (is("scene")) {
        std::string problem;
        // The upper bound makes the later cast to uint32_t lossless: a larger number is refused
        // here instead of wrapping round to some other scene.
        if (words.size() != 2 || !Number(words, 1, UINT32_MAX, &number))
            *output = "scene takes a scene number\n";
        else if (!GoToScene(uint32_t(number), &problem))
            *output = problem + "\n";
        else
            *output = "scene " + std::to_string(number) + "\n";
    } else if (is("flag")) {
        // Both numbers are checked before anything is written, so "flag 5 2" changes nothing. The
        // bound on the first is also what keeps the index into stateFlags inside the array.
        if (words.size() < 2 || words.size() > 3 || !Number(words, 1, kGlobalsStateCount - 1, &number) ||
            (words.size() == 3 && !Number(words, 2, 1, &value)))
            *output = "flag takes a flag number 0..999 and, to set it, 0 or 1\n";
        else if (globals) {
            if (words.size() == 3)
                globals->stateFlags[number] = uint8_t(value);
            *output = "flag " + std::to_string(number) + " is " + std::to_string(globals->stateFlags[number]) + "\n";
        }
    } else if (is("carry") || is("drop")) {
        const bool carry = is("carry");
        if (words.size() != 2 || !Number(words, 1, UINT32_MAX, &number))
            *output = words[0] + " takes an object number\n";
        else if (!inventory)
            *output = "no inventory\n";
        else if (carry) {
            // Looked up before the add, since afterwards the object would be found either way and
            // the answer could not tell the two cases apart.
            const bool already = inventory->Find(uint32_t(number)) != nullptr;
            inventory->AddObject(uint32_t(number), false);
            *output = "object " + std::to_string(number) + (already ? " is carried already\n" : " carried\n");
        } else if (number == 1) {
            *output = "object 1 is always carried\n";
        } else if (!inventory->Find(uint32_t(number))) {
            *output = "object " + std::to_string(number) + " is not carried\n";
        } else {
            // Reached only for an object that was found and is not number 1, which is refused
            // before the lookup.
            inventory->RemoveObject(uint32_t(number));
            *output = "object " + std::to_string(number) + " dropped\n";
        }
    } else if (is("where")) {
        *output = WhereText();
    } else if (is("zones")) {
        // The cast of a null scene gives null, so having no scene also lands in the else branch,
        // which tells the two cases apart.
        if (const SceneGame* game = dynamic_cast<const SceneGame*>(currentScene))
            *output = SceneOverlayText(*game, game->hasLevel ? &heroine : nullptr);
        else
            *output = currentScene ? "scene " + std::to_string(currentScene->sceneNumber) + " is a " +
                                         SceneKindName(currentScene) + ": it has no zones\n"
                                   : std::string("no scene\n");
    } else if (is("reload")) {
        Reload(output);
    } else {
        *output = "unknown command '" + words[0] + "' (help lists the commands)\n";
    }
}

// Builds the answer from the scene line, then her position and nearest waypoint if there is a
// level, then the flags and the carried objects, which are listed even without a scene.
std::string GameApplication::WhereText()
{
    std::string text;
    const std::string screen = ScreenName(mode, creditsShown, saveMode);
    if (!currentScene)
        text = "no scene";
    else
        text = "scene " + std::to_string(currentScene->sceneNumber) + " (" + SceneKindName(currentScene) +
               (level && currentScene->hasLevel ? ", level " + KitNarrow(level->FileName().c_str()) : "") + ")";
    text += screen.empty() ? "\n" : ", under " + screen + "\n";
    if (currentScene && currentScene->hasLevel && level) {
        const float x = heroine.heroinePos[0], y = heroine.heroinePos[1];
        text += "at " + Point(x / worldScale, y / worldScale) + " (level " + Point(x, y) + ")" +
                (heroine.walking ? ", walking\n" : "\n");
        // The nearest waypoint, in level units.
        int32_t nearest = -1;
        double best = 0.0;
        for (uint32_t i = 0; i < level->waypointCount; ++i) {
            const double dx = double(level->waypoints[i].x) - x, dy = double(level->waypoints[i].y) - y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // The first waypoint is taken whatever its distance. The strict comparison keeps the
            // lower number on a tie: distances 5, 3, 3 give waypoint 1.
            if (nearest < 0 || distance < best) {
                nearest = int32_t(i);
                best = distance;
            }
        }
        if (nearest >= 0) {
            const LevelWaypoint& waypoint = level->waypoints[nearest];
            char away[48];
            // The search ran in level units; the division brings the result to pixels, so 30 units
            // at a scale of 2 print as 15.0.
            snprintf(away, sizeof away, ", %.1f pixels away\n", best / double(worldScale));
            text += "nearest waypoint " + std::to_string(nearest) + " at " +
                    Point(waypoint.x / worldScale, waypoint.y / worldScale) + away;
        } else {
            text += "no waypoint\n";
        }
    }
    // Each number brings its own leading space, so flags 3 and 17 read "flags set: 3 17".
    std::string flags;
    if (const Globals* globals = Globals::Instance())
        for (int32_t i = 0; i < kGlobalsStateCount; ++i)
            if (globals->stateFlags[i])
                flags += " " + std::to_string(i);
    text += "flags set:" + (flags.empty() ? std::string(" none") : flags) + "\n";
    std::string carried;
    if (Inventory* inventory = Inventory::Instance())
        for (uint32_t i = 0, count = inventory->Count(); i < count; ++i)
            if (const object_t* object = inventory->ObjectAt(i))
                carried += " " + std::to_string(object->id);
    text += "carried:" + carried + "\n";
    return text;
}
