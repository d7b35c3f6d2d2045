/*
 * Names the data files that a reload depends on and runs lint over just those, turning its
 * findings into text and its error count into a yes or no. GameApplication::Reload passes the list
 * from ReloadFiles straight to CheckReloadFiles before it ends the running game, so a refusal
 * there costs the player nothing.
 */
#include "app/reloadcheck.h"

#include <cstdio>

#include "game/scene/cscene.h"
#include "lint/lint.h"

namespace {

const char kScenePackage[] = "SCENE/Demo_Scenes.epk";
const char kGraphicsPackage[] = "DATA/Graphics.epk";
const char kLanguagePackage[] = "DATA/Demo_Lang.epk";

} // namespace

std::vector<std::string> ReloadFiles(bool withScene, uint32_t sceneNumber)
{
    std::vector<std::string> files = {kScenePackage,        kGraphicsPackage,      kLanguagePackage,
                                      "MainMenu.wav",       "MUSIC/click.wav",     "MUSIC/TestSound.wav",
                                      "MUSIC/TestMusic.wav"};
    if (!withScene)
        return files;
    char name[32];
    files.push_back(std::string(kScenePackage) + "/" + SceneDescriptionName(sceneNumber));
    // Padded with zeros to five digits: scene 900 gives "00900.krv". Even a ten-digit number fits
    // the buffer.
    snprintf(name, sizeof name, "%05u.krv", unsigned(sceneNumber));
    files.push_back(std::string(kScenePackage) + "/" + name);
    files.push_back(std::string(kLanguagePackage) + "/Lang.txt");
    return files;
}

// Lint's check of the files in focus, the directory read once for all of them.
bool CheckReloadFiles(const std::string& dataDirectory, const std::vector<std::string>& files,
                      std::string* findings)
{
    class Collect : public LintSink {
    public:
        explicit Collect(std::string* text) : text(text) {}
        void Report(const LintFinding& finding) override { *text += LintFormat(finding) + "\n"; }

    private:
        std::string* text;
    };
    // Collect only appends, so text from an earlier call would otherwise stay in front.
    findings->clear();
    Collect sink(findings);
    return LintDataFiles(dataDirectory, files, &sink).errors == 0;
}
