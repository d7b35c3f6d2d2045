// The save/load screen: six slots in a 3 x 2 grid over the save or the load
// background, each showing the picture of the game saved in it, and the back
// button. A tap on a slot saves the running game into it or loads the game
// stored in it. Coordinates are screen pixels; rectangles include their bounds.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/gameapplication.h"
#include "game/globals.h"
#include "game/savedgame.h"
#include "game/scene/cscene.h"
#include "game/sound.h"
#include "game/walk/clevel.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/filereplace.h"
#include "kit/image.h"
#include "kit/refusal.h"
#include "qecore/qecore.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"

namespace {

struct SlotPlace {
    int32_t left, top, right, bottom;   // pen rectangle
    int32_t centerX, centerY;           // where its picture is centred
};

const SlotPlace kSlots[kSaveSlots] = {
    {46, 70, 116, 122, 81, 96},   {126, 70, 196, 122, 161, 96},   {206, 70, 276, 122, 241, 96},
    {46, 130, 116, 182, 81, 154}, {126, 130, 196, 182, 161, 154}, {206, 130, 276, 182, 241, 154},
};

// Slot pictures are drawn at 13943/65536 of their size (a 320 x 240 picture
// covers 68 x 51 pixels); the picture file holds, in its top-left corner, the
// scene's background shrunk by 14531/65536 with its centre on (0, 0).
constexpr int32_t kThumbnailScale = 13943;
constexpr int32_t kCornerScale = 14531;

bool OnBackButton(int32_t x, int32_t y)
{
    return x >= 272 && x <= 304 && y >= 194 && y <= 226;
}

int SlotAt(int32_t x, int32_t y)
{
    for (uint32_t i = 0; i < kSaveSlots; ++i)
        if (x >= kSlots[i].left && x <= kSlots[i].right && y >= kSlots[i].top && y <= kSlots[i].bottom)
            return int(i);
    return -1;
}

void PlayClick()
{
    if (QeSound* sound = QeSound::Instance())
        sound->PlayClick();
}

// The slot a directory entry's name gives a picture for, or -1: names ending in
// ".bmp" in any letter case, the number before it read as the C library reads
// decimals (no digits: 0).
int SlotOfName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    const size_t dot = lower.rfind('.');
    if (lower.size() <= 2 || dot == std::string::npos || dot == 0 || lower.substr(dot + 1) != "bmp")
        return -1;
    const int32_t number = StateNumber(lower.substr(0, lower.size() - 4).c_str());
    return number >= 0 && number < int32_t(kSaveSlots) ? number : -1;
}

// Loads a slot picture file (name below the game-files directory, "SAVE/...")
// up to a slot picture's limits, following nothing below the directory; one
// that cannot be used is told and stays empty.
void LoadSlotPicture(KitDisplay* display, KitSurface* surface, const std::string& name)
{
    std::string why;
    if (DisplayLoadSurfaceFileIn(display, surface, GameFilesDirectory().c_str(), name.c_str(), kSlotPictureLimit,
                                 &why) != 0)
        KitRefuseFile(name.c_str(), why.c_str());
}

} // namespace

// The backgrounds, and the slot pictures found in the save directory, after
// what a write killed half-way left there is removed. The names are sorted in
// byte order first, so which file wins when two names give one slot does not
// depend on the file system's order. The save directory is read as the
// game-files directory holds it: a SAVE that is a link, or a picture that is
// one, is not read (and told once).
void GameApplication::SaveLoadInit()
{
    // Saving keeps the slot pictures up to date (SaveSlot), so they are read once.
    if (frontEndLoaded)
        return;
    LoadGraphicsPicture(display, "back_SaveLoadMenu_Save.png", &saveBackground);
    LoadGraphicsPicture(display, "back_SaveLoadMenu_Load.png", &loadBackground);

    const std::string directory = GameFilesDirectory();
    if (directory.empty())
        return;
    FileRemoveTemporariesIn(directory.c_str(), "SAVE");
    std::vector<std::string> names;
    KitFileFind find;
    char name[1024];
    for (bool more = FileFindFirstIn(&find, directory.c_str(), "SAVE", name, sizeof name); more;
         more = FileFindNextA(&find, name, sizeof name))
        names.push_back(name);
    FileFindClose(&find);
    std::sort(names.begin(), names.end());
    for (const std::string& entry : names) {
        int slot = SlotOfName(entry);
        if (slot >= 0)
            LoadSlotPicture(display, &thumbnails[slot], "SAVE/" + entry);
    }
}

void GameApplication::SaveLoadFrame()
{
    if (!display)
        return;
    KitSurface* back = &display->backBuffer;
    SurfaceBlt(back, 0, 0, saveMode ? &saveBackground : &loadBackground, nullptr);
    for (uint32_t i = 0; i < kSaveSlots; ++i)
        if (SurfaceWidth(&thumbnails[i]) > 0)
            SurfaceBltRotoZoom(back, kSlots[i].centerX, kSlots[i].centerY, &thumbnails[i], nullptr, 0,
                               kThumbnailScale, false, 0);
}

void GameApplication::SaveLoadPenUp(int32_t x, int32_t y)
{
    if (OnBackButton(x, y)) {
        PlayClick();
        mode = APP_MODE_MAIN_MENU;
        return;
    }
    const int slot = SlotAt(x, y);
    if (slot < 0)
        return;
    PlayClick();
    ShowLoadingIcon(true);
    if (saveMode)
        SaveSlot(uint32_t(slot));
    else
        LoadSlot(uint32_t(slot));
}

// Saves the running game. A save that cannot be written keeps the slot's old
// file and picture and leaves the player on the screen.
void GameApplication::SaveSlot(uint32_t slot)
{
    if (!currentScene || !introDone)
        return;
    PlayClick();
    ShowLoadingIcon(false);
    Globals* globals = Globals::Instance();
    if (!globals)
        return;
    float placement[kSavedGameHeroineFloats];
    HeroinePlacement(placement);
    const int32_t skin = HeroineSkin();

    // The slot picture: the scene's background with itself shrunk into its
    // corner. A scene without a background writes none: the slot keeps the
    // picture it has.
    KitSurface picture;
    char name[32];
    snprintf(name, sizeof name, "back_%05u.png", unsigned(currentScene->sceneNumber));
    LoadGraphicsPicture(display, name, &picture);
    uint8_t* pictureBytes = nullptr;
    uint32_t pictureSize = 0;
    if (SurfaceWidth(&picture) > 0) {
        SurfaceBltRotoZoom(&picture, 0, 0, &picture, nullptr, 0, kCornerScale, false, 0);
        ImageEncodeBmp(&picture, &pictureBytes, &pictureSize);
    }
    const bool saved =
        globals->WriteSavedGame(slot, currentScene->sceneNumber, skin, placement, pictureBytes, pictureSize);
    MemFree(pictureBytes);
    if (!saved) {
        SurfaceFree(&picture);
        return;
    }
    if (SurfaceWidth(&thumbnails[slot]) == 0)
        LoadSlotPicture(display, &thumbnails[slot], SaveSlotName(slot, "bmp"));
    else
        SurfaceBlt(&thumbnails[slot], 0, 0, &picture, nullptr);
    SurfaceFree(&picture);
    if (QeCore* core = QeCore::Instance())
        core->ResetTiming();
    mode = APP_MODE_PLAYING;
}

// Loads the game of a slot. The file is read and checked before the running
// game ends: a missing or damaged file leaves the game and the screen as they
// were.
void GameApplication::LoadSlot(uint32_t slot)
{
    Globals* globals = Globals::Instance();
    SavedGame record;
    if (!globals || globals->ReadSavedGame(slot, &record) != SAVED_GAME_OK)
        return;
    if (!RebuildFromRecord(record))
        return;
    if (QeCore* core = QeCore::Instance())
        core->ResetTiming();
    InputClearEvents();
    mode = APP_MODE_PLAYING;
}

void GameApplication::HeroinePlacement(float placement[kSavedGameHeroineFloats]) const
{
    placement[0] = heroine.heroinePos[0];
    placement[1] = heroine.heroinePos[1];
    for (int i = 0; i < 3; ++i) {
        placement[2 + i] = heroine.heroine3d[i];
        placement[5 + i] = heroine.heroineAngles[i];
    }
}

int32_t GameApplication::HeroineSkin() const
{
    // Without her models she has no skin to keep: skin 0.
    return heroine.walkModel ? heroine.walkModel->GetSkin() : 0;
}

// The running game ends and the record's game takes its place. The loaded
// scene starts afresh, as after a scene change: no walk, no arrival pending,
// its frame count from 0, and the next video scene places the heroine at the
// exit named after the loaded level.
bool GameApplication::RebuildFromRecord(const SavedGame& record)
{
    Globals* globals = Globals::Instance();
    if (!globals)
        return false;
    EndRunningGame();
    globals->RestoreSavedGame(record);

    StartSceneAfresh();

    CScene* scene = BuildScene(record.sceneNumber);
    if (SceneKind(scene) == -1) {
        // A description that builds nothing: the game has ended, the menu shows.
        DestroyScene(scene);
        EnterMainMenu();
        return false;
    }
    SetCurrentScene(scene);
    float placement[kSavedGameHeroineFloats];
    SavedGamePlacement(record, scene->hasLevel ? level : nullptr, placement);
    heroine.heroinePos[0] = placement[0];
    heroine.heroinePos[1] = placement[1];
    for (int i = 0; i < 3; ++i) {
        heroine.heroine3d[i] = placement[2 + i];
        heroine.heroineAngles[i] = placement[5 + i];
    }
    for (QeMeshKit* model : {heroine.walkModel, heroine.standModel})
        if (model)
            model->SetSkin(record.skin);
    if (level)
        spawnName = level->FileName();
    return true;
}

void GameApplication::SaveLoadRelease() {}
