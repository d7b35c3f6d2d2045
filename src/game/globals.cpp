// Globals: the singleton, the package slots and their entries, the font.
// The language table is in langtable.cpp, the flags in flags.cpp.
#include "game/globals.h"

#include <string>

#include "epk/package.h"
#include "kit/display.h"
#include "kit/font.h"
#include "kit/framestats.h"
#include "kit/path.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"

namespace {

Globals* g_globals = nullptr;

// Where each mountable package lies below BasePath.
const char* PackagePath(int kind)
{
    switch (kind) {
    case GLOBALS_SLOT_SCENE:
        return "\\SCENE\\Demo_Scenes.epk";
    case GLOBALS_SLOT_LANG:
        return "\\DATA\\Demo_Lang.epk";
    case GLOBALS_SLOT_GRAPHICS:
        return "\\DATA\\Graphics.epk";
    default:
        return nullptr;
    }
}

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < GLOBALS_SLOT_COUNT;
}

} // namespace

Globals* Globals::Instance()
{
    if (!g_globals)
        g_globals = QE_NEW(Globals)();
    return g_globals;
}

void Globals::Destroy()
{
    QeDelete(g_globals);
    g_globals = nullptr;
}

Globals::Globals()
{
    TimerStart(&gameClock);
}

Globals::~Globals()
{
    for (int slot = 0; slot < GLOBALS_SLOT_COUNT; ++slot) {
        ReleaseEntry(slot);
        FileClose(&packages[slot].file);
    }
    // Every handle is closed; now the tables can go (slot 1 only borrows slot 0's).
    packages[GLOBALS_SLOT_LEVEL].names = nullptr;
    for (PackageSlot& slot : packages) {
        MemFree(slot.names);
        slot.names = nullptr;
    }
    SurfaceFree(&font);
}

// Closes the package of a slot and forgets its table (the scene package's slot
// closes its level handle too, which shares the table).
static void ClosePackage(PackageSlot* packages, int kind)
{
    if (kind == GLOBALS_SLOT_SCENE) {
        FileClose(&packages[GLOBALS_SLOT_LEVEL].file);
        packages[GLOBALS_SLOT_LEVEL].names = nullptr;
    }
    FileClose(&packages[kind].file);
    MemFree(packages[kind].names);
    packages[kind].names = nullptr;
}

void Globals::MountPackage(int kind)
{
    const char* relative = PackagePath(kind);
    if (!relative)
        return;
    ReleaseEntry(kind);
    if (kind == GLOBALS_SLOT_SCENE)
        ReleaseEntry(GLOBALS_SLOT_LEVEL);
    ClosePackage(packages, kind);

    std::string path;
    if (QeCore* core = QeCore::Instance())
        path = KitNarrow(core->BasePath());
    path += relative;
    PackageSlot& slot = packages[kind];
    if (FileOpen(&slot.file, path.c_str(), KIT_FILE_READ) != 0)
        return;
    slot.names = PackageLoadNames(&slot.file);
    if (kind != GLOBALS_SLOT_SCENE)
        return;
    PackageSlot& level = packages[GLOBALS_SLOT_LEVEL];
    if (FileOpen(&level.file, path.c_str(), KIT_FILE_READ) == 0 && slot.names &&
        PackageShareNames(&level.file, slot.names) == 0)
        level.names = slot.names;
}

bool Globals::LoadEntry(const char* name, int slot)
{
    if (!ValidSlot(slot) || !name)
        return false;
    ReleaseEntry(slot);
    PackageSlot& package = packages[slot];
    if (!package.file.handle)
        return false;
    void* data = nullptr;
    uint32_t size = 0;
    if (PackageReadEntry(&package.file, &data, &size, name) != 0)
        return false;
    if (slot == GLOBALS_SLOT_GRAPHICS)
        KitFrameNoteLoad(KitLoadKind::Picture, name);
    package.data = data;
    package.size = size;
    return true;
}

void Globals::ReleaseEntry(int slot)
{
    if (!ValidSlot(slot))
        return;
    MemFree(packages[slot].data);
    packages[slot].data = nullptr;
    packages[slot].size = 0;
}

void Globals::ReadLanguageTable()
{
    if (LoadEntry("Lang.txt", GLOBALS_SLOT_LANG)) {
        const PackageSlot& slot = packages[GLOBALS_SLOT_LANG];
        ParseLanguageTable(static_cast<const char*>(slot.data), slot.size, &dialogs);
    }
    ReleaseEntry(GLOBALS_SLOT_LANG);
    ClosePackage(packages, GLOBALS_SLOT_LANG);
}

void Globals::LoadFont(KitDisplay* display)
{
    if (LoadEntry("font.bmp", GLOBALS_SLOT_GRAPHICS)) {
        const PackageSlot& slot = packages[GLOBALS_SLOT_GRAPHICS];
        DisplayLoadSurface(display, &font, slot.data, slot.size);
    }
    SurfaceSetColorKey(&font, 0xFF00FF);
    SurfaceMakeFont(&font, 256);
    SurfaceSetFontSpacing(&font, 1, 1);
    ReleaseEntry(GLOBALS_SLOT_GRAPHICS);
}
