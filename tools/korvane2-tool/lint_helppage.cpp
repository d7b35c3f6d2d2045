// Lint of help pages: each line read by the game's own page reader, so that
// what is checked is what the divine eye shows.
#include <string>

#include "game/scene/helpdocument.h"
#include "game/scene/valuescan.h"
#include "lint_check.h"
#include "tool.h"

void LintChecker::CheckHelpPage(const std::string& name)
{
    std::string where = sceneData.where + "/" + name;
    if (!Has(sceneData, name)) {
        Problem(where, 0, "help page is missing");
        return;
    }
    if (!checkedPages.insert(ToolLower(name)).second)
        return;
    std::string text;
    if (!Read(sceneData, name, &text))
        return;
    std::string lastName;
    uint32_t sprites = 0;
    for (const Pair& p : Pairs(text)) {
        HelpLine line;
        if (!HelpLineParse(p.key.c_str(), p.value.c_str(), lastName.c_str(), &line)) {
            if (line.refused)
                Problem(where, p.line, p.key + ": a word is longer than " + std::to_string(kHelpWordSize - 1) +
                                           " characters; the page ignores the whole line");
            continue;
        }
        if (line.key != HELP_KEY_BACKGROUND && line.key != HELP_KEY_SPRITE)
            lastName = line.record.name;
        const help_record_t& record = line.record;
        switch (line.key) {
        case HELP_KEY_BACKGROUND:
            CheckGraphic(where, p.line, "zoom_" + line.picture);
            break;
        case HELP_KEY_SPRITE:
            if (!line.hasPicture)
                break;
            if (++sprites > kHelpSpriteSlots)
                Problem(where, p.line, "SPRITE: a page shows " + std::to_string(kHelpSpriteSlots) +
                                           " sprites; this one is ignored");
            CheckGraphic(where, p.line, "spt_" + line.picture);
            break;
        case HELP_KEY_SOUND:
            if (line.hasPicture)
                CheckLoose(where, p.line, "MUSIC/" + line.picture, "sound");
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
                Problem(where, p.line, "SCENE links to help page " + page + ", which is not in " + sceneData.where);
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
                Problem(where, p.line, std::string("RETURNSCENE ") + record.name + " does not start with a scene number");
            break;
        }
        default:
            break;
        }
    }
}
