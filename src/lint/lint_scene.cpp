// Lint of scene descriptions: each entry read by the game scene's own parser
// (or the video scene's keys), so that what is checked is what the game builds.
#include <cstdlib>
#include <string>
#include <vector>

#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/scenedescription.h"
#include "kit/text.h"
#include "lint/lint_checker.h"
#include "qerendererkit/qemeshkit.h"

namespace {

// The keys of a video scene, as its constructor compares them.
const std::vector<std::string> kVideoKeys = {"Next", "Dialog", "ResetStates", "SetStates"};

// Called by CheckVideoScene after Next and Dialog have been handled, so in practice it lets
// ResetStates and SetStates through without a report. The same list is what UnknownKey searches
// for the nearest key.
bool IsVideoKey(const std::string& key)
{
    for (const std::string& k : kVideoKeys)
        if (StrEqual(key.c_str(), k.c_str(), true))
            return true;
    return false;
}

// Each row gives a key, how many leading fields it needs and their names in reading order.
// CheckFields indexes the names from the count read up to the count needed, so a row's number must
// not exceed its names. Dialog's topic is not listed, so an entry without one draws no warning.
const LintKeyFields kKeyFields[] = {
    {SCENE_KEY_MUSIC, 1, {"file name"}},
    {SCENE_KEY_VIDEOSOUND, 1, {"file name"}},
    {SCENE_KEY_RESETSTATES, 1, {"value"}},
    {SCENE_KEY_ISAVIDEO, 1, {"value"}},
    {SCENE_KEY_SETSTATES, 1, {"states"}},
    {SCENE_KEY_CHANGESKIN, 1, {"skin"}},
    {SCENE_KEY_REMOVEOBJ, 1, {"object"}},
    {SCENE_KEY_EXIT, 5, {"scene", "x1", "y1", "x2", "y2"}},
    {SCENE_KEY_OBJECT, 9, {"object", "x1", "y1", "x2", "y2", "condition", "states", "spriteX", "spriteY"}},
    {SCENE_KEY_SOUND, 5, {"effect", "x1", "y1", "x2", "y2"}},
    {SCENE_KEY_VIDEO, 9, {"animation", "x1", "y1", "x2", "y2", "condition", "states", "x", "y"}},
    {SCENE_KEY_DROP, 5, {"object", "x1", "y1", "x2", "y2"}},
    {SCENE_KEY_DIALOG, 5, {"dialog", "x1", "y1", "x2", "y2"}},
};

} // namespace

// True for the name of a scene description exactly as "%5u.ini" writes it: the
// number right-aligned in five characters, space-padded, wider when it has more
// digits (scene 123456 is "123456.ini"), then ".ini" in any case.
bool LintDescriptionNumber(const std::string& name, uint32_t* number)
{
    // Nine characters is the five-wide number plus ".ini"; fourteen is the ten digits of the
    // largest 32-bit number plus ".ini". The lower bound is tested first, so the size minus 4
    // cannot wrap.
    if (name.size() < 9 || name.size() > 14 || StrLower(name.substr(name.size() - 4)) != ".ini")
        return false;
    size_t end = name.size() - 4;
    size_t i = 0;
    while (i < end && name[i] == ' ')
        ++i;
    // Only spaces stood before the extension, so there is no number to read.
    if (i == end)
        return false;
    // At most ten digits get here, so the sum stays below 10,000,000,000 and fits 64 bits; the
    // 32-bit range can then be tested once, after the loop.
    uint64_t value = 0;
    for (; i < end; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        value = value * 10 + uint64_t(name[i] - '0');
    }
    // Writing the number back and comparing rejects every other spelling: "00012.ini" also reads
    // as 12, but 12 is written "   12.ini". The output is set only when both tests pass.
    if (value > 0xFFFFFFFFu || StrLower(name) != LintFormatNumber("%5u.ini", unsigned(value)))
        return false;
    *number = uint32_t(value);
    return true;
}

// The intendedMissing mark comes from LintReadPairs, which looks for the words in the whole line,
// so it covers every pair standing on that line.
void LintChecker::CheckSceneTarget(const std::string& where, const LintPair& pair, uint32_t scene, const char* what)
{
    if (scenes.count(scene) || pair.intendedMissing)
        return;
    Error(where, pair.line,
          std::string(what) + " names scene " + std::to_string(scene) +
              ", which has no description (mark an intended one with a comment \"; no such scene\")");
}

void LintChecker::CheckGraphic(const std::string& where, uint32_t line, const std::string& name,
                               const LintPictureUse& use)
{
    if (!Has(graphics, name))
        Error(where, line, "picture " + name + " is not in " + graphics.where);
    else
        NeedPicture(name, use);
}

// The bag draws an object's picture's top-left corner in its slot and in the
// announcement.
LintPictureUse LintChecker::BagPicture(unsigned object)
{
    return LintPictureUse{LINT_FIT_PART, Inventory::kIconSize, Inventory::kIconSize, true, true, false,
                          "the bag's picture of object " + std::to_string(object), &kBagPictureLimit};
}

// Expects pairs[0] to be the SceneType entry that CheckDescription has already tested, so the loop
// starts at 1. interfaceEnabled is true for type 0 and false for type 4, and decides whether
// objects need a bag picture.
void LintChecker::CheckGameScene(const std::string& where, uint32_t number, bool interfaceEnabled,
                                 const std::vector<LintPair>& pairs)
{
    const std::string scene = "scene " + std::to_string(number) + "'s ";
    CheckGraphic(where, 0, LintFormatNumber("back_%05u.png", number),
                 LintPictureUse{LINT_FIT_SCREEN, 0, 0, false, false, false, scene + "background"});
    // Unlike the background, a foreground is optional: its absence is not reported, and its use is
    // noted only when the picture exists.
    const std::string fore = LintFormatNumber("fore_%05u.png", number);
    if (Has(graphics, fore))
        NeedPicture(fore, LintPictureUse{LINT_FIT_SCREEN, 0, 0, true, false, false, scene + "foreground"});
    interfaceScenes = interfaceScenes || interfaceEnabled;
    std::vector<std::string> sprites;   // in the order the scene loads them

    // Each entry is read by the game scene's own parser.
    for (size_t i = 1; i < pairs.size(); ++i) {
        const LintPair& p = pairs[i];
        SceneEntry entry;
        if (!SceneEntryParse(p.key.c_str(), p.value.c_str(), &entry)) {
            // The entry is looked at even though parsing failed: refused separates an overlong
            // list from a key the parser did not accept.
            if (entry.refused)
                Error(where, p.line,
                      p.key + ": a condition or states list is longer than " + std::to_string(kZoneListSize - 1) +
                          " characters; the game ignores the whole entry");
            else if (StrEqual(p.key.c_str(), "SceneType", true))
                Error(where, p.line, "SceneType is read only as the first entry: here the game ignores it");
            else
                UnknownKey(where, p, LintKeyNames(SCENE_KEY_MUSIC, SCENE_KEY_DIALOG, SceneKeyName), "a game scene");
            continue;
        }
        // Missing fields give only a warning, and the entry goes on to the checks below. An Exit
        // with three fields read is told that x2 and y2 are missing.
        if (const LintKeyFields* f = LintFieldsOf(kKeyFields, entry.key))
            CheckFields(where, p.line, p.key, entry.fields, f->needed, f->names);
        const zone_t& zone = entry.zone;
        if (entry.hasZone && entry.key != SCENE_KEY_REMOVEOBJ)
            CheckRectangle(where, p.line, p.key, zone.x1, zone.y1, zone.x2, zone.y2);
        switch (entry.key) {
        case SCENE_KEY_MUSIC:
        case SCENE_KEY_VIDEOSOUND:
            if (!p.value.empty() && CheckLooseName(where, p.line, "MUSIC", p.value, "music")) {
                CheckLoose(where, p.line, "MUSIC/" + p.value, "music");
                NeedSample("MUSIC/" + p.value);
            }
            break;
        case SCENE_KEY_CHANGESKIN:
            // Every skin but 0 dresses the heroine's meshes in the second skin.
            if (entry.number != 0)
                CheckLoose(where, p.line, kQeMeshSkinTexture, "skin picture");
            break;
        case SCENE_KEY_EXIT:
            CheckSceneTarget(where, p, zone.id, "Exit");
            break;
        case SCENE_KEY_OBJECT:
            // The sprite is skipped only when both coordinates are kZoneNone; one of them being
            // set is enough to require the picture.
            if (!(zone.spriteX == kZoneNone && zone.spriteY == kZoneNone)) {
                const std::string sprite = LintFormatNumber("spt_%03u.png", zone.id);
                CheckGraphic(where, p.line, sprite,
                             LintPictureUse{LINT_FIT_ANY, 0, 0, false, false, true,
                                            "the scene sprite of object " + std::to_string(zone.id)});
                // CheckGraphic returns nothing, so presence is asked again: a missing sprite stays
                // out of the set. An object entered twice is listed twice.
                if (Has(graphics, sprite))
                    sprites.push_back(sprite);
            }
            if (interfaceEnabled) {
                CheckGraphic(where, p.line, LintFormatNumber("inv_%03u.png", zone.id), BagPicture(zone.id));
                objects.insert(zone.id);
            }
            break;
        case SCENE_KEY_SOUND:
            // The number is padded to three digits but not cut: effect 7 is MUSIC/007.wav and
            // effect 1234 is MUSIC/1234.wav.
            CheckLoose(where, p.line, LintFormatNumber("MUSIC/%03u.wav", zone.id), "sound");
            NeedSample(LintFormatNumber("MUSIC/%03u.wav", zone.id));
            break;
        case SCENE_KEY_VIDEO:
            CheckLoose(where, p.line, LintFormatNumber("GFX/QVGA/ANIMATION/%03u.krv", zone.id), "animation");
            break;
        case SCENE_KEY_DIALOG:
            CheckDialog(where, p.line, zone.id);
            // A topic of -1 stands for none. Any other negative becomes a huge unsigned number and
            // fails the range test, so -2 is reported as 4294967294.
            if (zone.topic != -1) {
                if (uint32_t(zone.topic) >= Notebook::kTopics) {
                    Error(where, p.line, "topic " + std::to_string(uint32_t(zone.topic)) + " is outside 0-127");
                } else {
                    topicsOffered = true;
                    CheckGraphic(where, p.line, LintFormatNumber("note_%03u.png", unsigned(zone.topic)),
                                 LintPictureUse{LINT_FIT_PART, Notebook::kTitleWidth, Notebook::kTitleHeight, true,
                                                true, false,
                                                "the notebook's title of topic " + std::to_string(zone.topic),
                                                &kTitlePictureLimit});
                }
            }
            break;
        // The remaining keys, such as Drop and SetStates, get no more than the field and rectangle
        // checks above.
        default:
            break;
        }
    }
    if (!sprites.empty())
        spriteSets.emplace_back(where, sprites);
}

// Compares the keys directly, because a video scene does not go through the game scene's parser.
// That parser is used only to choose the message for a key that a video scene ignores.
void LintChecker::CheckVideoScene(const std::string& where, uint32_t number, const std::vector<LintPair>& pairs)
{
    CheckLoose(where, pairs.front().line, LintFormatNumber("DATA/%05u.krv", number), "video");
    bool hasNext = false;
    for (size_t i = 1; i < pairs.size(); ++i) {
        const LintPair& p = pairs[i];
        const int32_t value = StrToInt(p.value.c_str(), 10);
        if (StrEqual(p.key.c_str(), "Next", true)) {
            hasNext = true;
            // A zero is ambiguous: the text "0" really names scene 0 and goes to CheckSceneTarget,
            // while any other text that converts to 0 gets the warning instead.
            if (value == 0 && p.value != "0")
                Warning(where, p.line,
                        "Next: \"" + p.value + "\" is not a scene number: the game reads 0, and the video plays again");
            else
                CheckSceneTarget(where, p, uint32_t(value), "Next");
        } else if (StrEqual(p.key.c_str(), "Dialog", true)) {
            CheckDialog(where, p.line, unsigned(value));
        } else if (!IsVideoKey(p.key)) {
            SceneEntry entry;
            // The parser's result is not needed: entry.key alone tells a game scene's key from one
            // that neither kind of scene knows.
            SceneEntryParse(p.key.c_str(), p.value.c_str(), &entry);
            if (entry.key != SCENE_KEY_UNKNOWN)
                Error(where, p.line, p.key + " is a key of game scenes: a video scene ignores it");
            else
                UnknownKey(where, p, kVideoKeys, "a video scene");
        }
    }
    // hasNext is set by the key alone, so a Next with a bad value is not reported a second time
    // here.
    if (!hasNext)
        Warning(where, pairs.front().line, "has no Next: the video plays again when it ends");
}

// Stops at the first problem that leaves nothing to interpret: an unreadable file, no entries, or
// a first entry other than SceneType. Only then does the type choose between the two scene checks.
void LintChecker::CheckDescription(const std::string& name, uint32_t number)
{
    std::string where = sceneData.where + "/" + name;
    std::string text;
    if (!Read(sceneData, name, &text, kDescriptionLimit))
        return;
    // Runs before the entries are read, so a lone carriage return that joins lines is reported
    // ahead of the errors it causes further on.
    CheckLineEnds(where, text);
    std::vector<LintPair> pairs = LintReadPairs(text);
    // Past this test pairs.front() exists, which the code below and CheckVideoScene rely on.
    if (pairs.empty()) {
        Error(where, 0, "is empty: it must start with SceneType");
        return;
    }
    if (!StrEqual(pairs.front().key.c_str(), "SceneType", true)) {
        Error(where, pairs.front().line, "the first entry must be SceneType, not \"" + pairs.front().key + "\"");
        return;
    }
    int type = StrToInt(pairs.front().value.c_str(), 10);
    switch (type) {
    case 0:
    case 4:
        CheckGameScene(where, number, type == 0, pairs);
        break;
    case 2:
        CheckVideoScene(where, number, pairs);
        break;
    default:
        Error(where, pairs.front().line, "SceneType " + pairs.front().value + " builds an empty scene");
    }
}

// The dialogs must have been read by ReadDialogs before this runs, or each Dialog entry would be
// reported as having no lines; likewise scenes must be filled for CheckSceneTarget.
void LintChecker::CheckDescriptions()
{
    for (const auto& d : descriptions)
        CheckDescription(d.first, d.second);
    // Every level in the package is checked, used or not.
    for (const std::string& name : sceneData.names) {
        const std::string lower = StrLower(name);
        // A name must be longer than the extension itself, which also keeps the subtraction from
        // wrapping on short names.
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".krv") == 0)
            CheckLevel(name);
    }
}
