#include "app/reloadcheck.h"

#include <cstdio>

#include "epk/package.h"
#include "game/scene/cscene.h"
#include "kit/file.h"
#include "kit/ini.h"
#include "kit/text.h"

namespace {

const char kScenePackage[] = "SCENE/Demo_Scenes.epk";
const char kGraphicsPackage[] = "DATA/Graphics.epk";
const char kLanguagePackage[] = "DATA/Demo_Lang.epk";

} // namespace

std::vector<std::string> ReloadFiles(bool withScene, uint32_t sceneNumber)
{
    std::vector<std::string> files = {kScenePackage, kGraphicsPackage, kLanguagePackage};
    if (!withScene)
        return files;
    char name[32];
    files.push_back(std::string(kScenePackage) + "/" + SceneDescriptionName(sceneNumber));
    snprintf(name, sizeof name, "%05u.krv", unsigned(sceneNumber));
    files.push_back(std::string(kScenePackage) + "/" + name);
    files.push_back(std::string(kLanguagePackage) + "/Lang.txt");
    return files;
}

// RELOAD-LINT SEAM: the lint library (k2_lint) is not linked into the game
// yet. Until it is, only a scene description's first entry is checked here,
// as the game reads it; CheckReloadFiles is to call lint's one-file check
// for each of the files instead.
bool CheckReloadFiles(const std::string& dataDirectory, const std::vector<std::string>& files,
                      std::string* findings)
{
    findings->clear();
    bool usable = true;
    for (const std::string& file : files) {
        const size_t slash = file.rfind('/');
        const std::string package = file.substr(0, slash);
        const std::string entry = file.substr(slash + 1);
        if (package != kScenePackage || entry.size() < 4 || entry.compare(entry.size() - 4, 4, ".ini") != 0)
            continue;
        KitFile handle;
        if (FileOpen(&handle, (dataDirectory + package).c_str(), KIT_FILE_READ) != 0) {
            *findings += package + ": error: the package cannot be opened\n";
            usable = false;
            continue;
        }
        void* data = nullptr;
        uint32_t size = 0;
        const int status = PackageReadEntry(&handle, &data, &size, entry.c_str());
        FileClose(&handle);
        if (status != 0) {
            *findings += file + ": error: the description cannot be read from the package\n";
            usable = false;
            continue;
        }
        KitIniReader reader;
        char key[512], value[512];
        const bool typed = IniOpenMemory(&reader, data, size) == 0 &&
                           IniReadPair(&reader, key, sizeof key, value, sizeof value) &&
                           StrEqual(key, "SceneType", true);
        const int32_t type = typed ? StrToInt(value, 10) : -1;
        IniClose(&reader);
        MemFree(data);
        if (type != 0 && type != 2 && type != 4) {
            *findings += file + ":1: error: the first entry must be SceneType = 0, 2 or 4\n";
            usable = false;
        }
    }
    return usable;
}
