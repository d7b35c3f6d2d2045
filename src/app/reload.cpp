// Reloading: the console's `reload` and --watch. The data is read again and
// the current scene rebuilt in place, as a saved game kept in memory and
// loaded at once would rebuild it; a file the rebuild would read that is broken
// leaves everything as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "app/gameapplication.h"
#include "app/reloadcheck.h"
#include "game/globals.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/savedgame.h"
#include "game/scene/cscene.h"
#include "game/sound.h"
#include "qecore/qecore.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"

bool GameApplication::Reload(std::string* report)
{
    report->clear();
    const bool withScene = currentScene != nullptr;
    const uint32_t sceneNumber = withScene ? currentScene->sceneNumber : 0;
    std::string findings;
    const bool usable = CheckReloadFiles(renderer->AppDirectory(), ReloadFiles(withScene, sceneNumber), &findings);
    *report = findings;
    if (!usable) {
        *report += withScene ? "not reloaded: scene " + std::to_string(sceneNumber) + " goes on as it was\n"
                             : std::string("not reloaded\n");
        return false;
    }

    // The game as a save to memory would keep it, before anything goes.
    SavedGame record;
    Globals* globals = Globals::Instance();
    if (withScene && globals) {
        float placement[kSavedGameHeroineFloats];
        HeroinePlacement(placement);
        globals->CaptureSavedGame(sceneNumber, HeroineSkin(), placement, &record);
    }
    const int32_t shownMode = mode;
    EndRunningGame();

    // The data, read again as the first start-up reads it.
    if (globals) {
        globals->MountPackage(GLOBALS_SLOT_GRAPHICS);
        globals->MountPackage(GLOBALS_SLOT_SCENE);
        globals->MountPackage(GLOBALS_SLOT_LANG);
        globals->ReadLanguageTable();
        globals->LoadFont(renderer->Display());
    }
    for (QeMeshKit** model : {&heroine.walkModel, &heroine.standModel})
        renderer->FreeMesh(*model);
    heroine.walkModel = renderer->LoadMesh("Maren_anim.Qem");
    heroine.standModel = renderer->LoadMesh("Maren_3.Qem");
    PlaceModelsAtStart();
    if (QeSound* sound = QeSound::Instance()) {
        sound->ReadFilesAgain();
        sound->PrepareMusic(FromBase(kMainMenuMusic).c_str());
    }
    LoadGraphicsPicture(renderer->Display(), "back_icone_loading.png", &loadingIcon);
    frontEndLoaded = false;
    MainMenuInit();
    OptionsInit();
    SaveLoadInit();
    if (DivineEye* eye = DivineEye::Instance())
        eye->LoadCursors(renderer);
    frontEndLoaded = true;
    if (Inventory* inventory = Inventory::Instance()) {
        inventory->imagesLoaded = false;
        AlphaSurfaceFree(&inventory->first.image);
    }
    if (Notebook* notebook = Notebook::Instance())
        notebook->ReloadPictures();

    bool rebuilt = true;
    if (!withScene) {
        *report += "reloaded the data; no scene to rebuild\n";
    } else if (!RebuildFromRecord(record)) {
        *report += "reloaded the data, but scene " + std::to_string(sceneNumber) + " builds nothing now\n";
        rebuilt = false;
    } else {
        *report += "reloaded scene " + std::to_string(sceneNumber) + "\n";
        if (QeCore* core = QeCore::Instance())
            core->ResetTiming();
    }
    // Reloaded under a front-end screen, the game waits under it again, the
    // menu's music playing.
    if (shownMode != APP_MODE_START && shownMode != APP_MODE_PLAYING) {
        EnterMainMenu();
        mode = shownMode;
    } else if (rebuilt && withScene) {
        mode = APP_MODE_PLAYING;
    }
    return rebuilt;
}

void GameApplication::GameDataChanged()
{
    std::string report;
    Reload(&report);
    fputs(("the data changed\n" + report).c_str(), stdout);
    fflush(stdout);
}
