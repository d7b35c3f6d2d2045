// Lint of help pages: each line read by the game's own page reader, so that
// what is checked is what the divine eye shows.
#include <string>
#include <vector>

#include "game/scene/helpdocument.h"
#include "game/scene/valuescan.h"
#include "kit/text.h"
#include "lint/lint_checker.h"

namespace {

// An area's condition and states, and a sprite's condition, may be left out.
const LintKeyFields kKeyFields[] = {
    {HELP_KEY_BACKGROUND, 1, {"picture"}},
    {HELP_KEY_SPRITE, 3, {"picture", "x", "y"}},
    {HELP_KEY_CLICK, 4, {"x1", "y1", "x2", "y2"}},
    {HELP_KEY_RETURN, 4, {"x1", "y1", "x2", "y2"}},
    {HELP_KEY_DIALOG, 5, {"dialog", "x1", "y1", "x2", "y2"}},
    {HELP_KEY_SOUND, 5, {"file", "x1", "y1", "x2", "y2"}},
    {HELP_KEY_SCENE, 5, {"page", "x1", "y1", "x2", "y2"}},
    {HELP_KEY_RETURNSCENE, 5, {"scene", "x1", "y1", "x2", "y2"}},
};

} // namespace

void LintChecker::CheckHelpPage(const std::string& name)
{
    std::string where = sceneData.where + "/" + name;
    if (!Has(sceneData, name)) {
        Error(where, 0, "help page is missing");
        return;
    }
    if (!checkedPages.insert(StrLower(name)).second)
        return;
    std::string text;
    if (!Read(sceneData, name, &text, kHelpPageLimit))
        return;
    CheckLineEnds(where, text);
    std::string lastName;
    uint32_t sprites = 0;
    std::vector<std::string> loaded;   // the sprites the page loads, in order
    for (const LintPair& p : LintReadPairs(text)) {
        HelpLine line;
        if (!HelpLineParse(p.key.c_str(), p.value.c_str(), lastName.c_str(), &line)) {
            if (line.refused)
                Error(where, p.line,
                      p.key + ": a word is longer than " + std::to_string(kHelpWordSize - 1) +
                          " characters; the page ignores the whole line");
            else
                UnknownKey(where, p, LintKeyNames(HELP_KEY_BACKGROUND, HELP_KEY_RETURNSCENE, HelpKeyName), "a help page");
            continue;
        }
        if (const LintKeyFields* f = LintFieldsOf(kKeyFields, line.key))
            CheckFields(where, p.line, p.key, line.fields, f->needed, f->names);
        if (line.key != HELP_KEY_BACKGROUND && line.key != HELP_KEY_SPRITE) {
            lastName = line.record.name;
            CheckRectangle(where, p.line, p.key, line.record.x1, line.record.y1, line.record.x2, line.record.y2);
        }
        const help_record_t& record = line.record;
        switch (line.key) {
        case HELP_KEY_BACKGROUND:
            CheckGraphic(where, p.line, "zoom_" + line.picture,
                         LintPictureUse{LINT_FIT_SCREEN, 0, 0, true, false, false, "a help page's background"});
            break;
        case HELP_KEY_SPRITE:
            if (!line.hasPicture)
                break;
            if (++sprites > kHelpSpriteSlots)
                Error(where, p.line,
                      "SPRITE: a page shows " + std::to_string(kHelpSpriteSlots) + " sprites; this one is ignored");
            CheckGraphic(where, p.line, "spt_" + line.picture,
                         LintPictureUse{LINT_FIT_ANY, 0, 0, false, false, true, "a help page's sprite"});
            if (sprites <= kHelpSpriteSlots && Has(graphics, "spt_" + line.picture))
                loaded.push_back("spt_" + line.picture);
            break;
        case HELP_KEY_SOUND:
            if (line.hasPicture && CheckLooseName(where, p.line, "MUSIC", line.picture, "sound")) {
                CheckLoose(where, p.line, "MUSIC/" + line.picture, "sound");
                NeedSample("MUSIC/" + line.picture);
            }
            break;
        case HELP_KEY_DIALOG:
            CheckDialog(where, p.line, record.number);
            break;
        case HELP_KEY_SCENE: {
            // The link is looked up by its file name, as the package reader does.
            std::string page = record.name;
            size_t slash = page.find_last_of("/\\");
            if (slash != std::string::npos)
                page = page.substr(slash + 1);
            if (!Has(sceneData, page))
                Error(where, p.line, "SCENE links to help page " + page + ", which is not in " + sceneData.where);
            else
                pendingPages.push_back(page);
            break;
        }
        case HELP_KEY_RETURNSCENE: {
            // The game scene reads the scene number from the name with "%d.ini";
            // a name without one leaves it no scene to go to.
            uint32_t scene = 0;
            if (SceneFromReturnName(record.name, &scene))
                CheckSceneTarget(where, p, scene, "RETURNSCENE");
            else
                Error(where, p.line, std::string("RETURNSCENE ") + record.name + " does not start with a scene number");
            break;
        }
        default:
            break;
        }
    }
    if (!loaded.empty())
        spriteSets.emplace_back(where, loaded);
}

void LintChecker::CheckHelpPages()
{
    // Object 1 is always carried: the bar shows it from the start, so its
    // picture and help page are needed even if no description gives it.
    if (interfaceScenes) {
        if (!Has(graphics, "inv_001.png"))
            Error(GraphicPath("inv_001.png"), 0, "is missing: object 1 is always carried, so the bag shows it from the start");
        else
            NeedPicture("inv_001.png", BagPicture(1));
        objects.insert(1);
    }
    // The divine eye opens "%d.ini" for every object the bag can hold.
    for (unsigned object : objects)
        CheckHelpPage(std::to_string(object) + ".ini");
    while (!pendingPages.empty()) {
        std::string page = pendingPages.back();
        pendingPages.pop_back();
        CheckHelpPage(page);
    }
}
