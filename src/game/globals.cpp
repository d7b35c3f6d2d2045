// Globals: the singleton, the package slots and their entries, the font.
// The language table is in langtable.cpp, the flags in flags.cpp.
#include "game/globals.h"

#include <string>

#include "epk/package.h"
#include "game/datafile.h"
#include "kit/databudget.h"
#include "kit/display.h"
#include "kit/font.h"
#include "kit/framestats.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"

namespace {

Globals* g_globals = nullptr;

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < GLOBALS_SLOT_COUNT;
}

// Why PackageReadEntry gave status, for a message.
const char* EntryProblem(int status)
{
    switch (status) {
    case 2:
        return "out of memory";
    case 8:
        return "a damaged entry: its data does not unpack to its size";
    case 1:
        return "cannot be read";
    default:
        return "cannot be read from its package";
    }
}

} // namespace

// Built on the first call, which also starts the game clock. A call after Destroy builds a new
// object with empty slots, so a pointer kept from before must not be used.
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
    ForgetLanguageTable();
    // Entries and handles of all slots go first, because the level handle may still use the name
    // table that belongs to the scene slot.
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

// Opens the package of a slot, or opens it anew if it was mounted before. Entry data of the slot
// is freed on the way, so no pointer to it may be kept across this call; for the scene package
// that holds for the level slot too.
void Globals::MountPackage(int kind)
{
    // The level slot is never mounted by itself: it is opened together with the scene package
    // below, and a request for it alone does nothing.
    const char* relative = kind == GLOBALS_SLOT_LEVEL ? nullptr : PackagePath(kind);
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
    const std::string file = DataFileName(KitWiden(path.c_str()).c_str());
    if (FileOpen(&slot.file, path.c_str(), KIT_FILE_READ) != 0) {
        KitRefuseFile(file.c_str(), FileExists(path.c_str()) ? "cannot be read" : "missing");
        return;
    }
    // The slot keeps its handle here but gets no name table; LoadEntry checks the same flag and
    // finds nothing in such a package.
    if (!slot.file.package.usable) {
        KitRefuseFileF(file.c_str(), "not a usable package: %s", PackageProblemText(slot.file.package.problem));
        return;
    }
    slot.names = PackageLoadNames(&slot.file);
    if (kind != GLOBALS_SLOT_SCENE)
        return;
    PackageSlot& level = packages[GLOBALS_SLOT_LEVEL];
    // A second handle on the same file gives levels a slot of their own, so a scene entry and a
    // level entry can be held at the same time while the names are loaded once. The pointer is set
    // only when sharing succeeded.
    if (FileOpen(&level.file, path.c_str(), KIT_FILE_READ) == 0 && slot.names &&
        PackageShareNames(&level.file, slot.names) == 0)
        level.names = slot.names;
}

bool Globals::LoadEntry(const char* name, int slot)
{
    // The short form stays silent about a missing entry and sets no limit tighter than the general
    // one for package entries.
    const KitSizeLimit any = {kPackageMaxEntrySize, "an entry"};
    return LoadEntry(name, slot, any, DATA_PROBED);
}

// On success the slot owns the data until the next load, release or mount on it, so a caller must
// finish with one entry before loading another there. The old entry is released before the new one
// is looked up, so a failed load leaves the slot empty. Only an invalid slot or a null name
// returns earlier and leaves the old entry in place.
bool Globals::LoadEntry(const char* name, int slot, const KitSizeLimit& limit, int need)
{
    if (!ValidSlot(slot) || !name)
        return false;
    ReleaseEntry(slot);
    PackageSlot& package = packages[slot];
    // A package that did not open has been told of; its entries are not.
    if (!package.file.handle || !package.file.package.usable)
        return false;
    // Named only when told (naming a file looks at its directories).
    auto file = [slot, name] { return EntryFileName(slot, name); };
    uint32_t index = 0;
    int status = PackageFindEntry(&package.file, name, &index);
    // Status 7 is handled as "not there", which a probe may meet without a message. Other failures
    // are told whatever need says.
    if (status == 7) {
        if (need == DATA_NEEDED)
            KitRefuseFile(file().c_str(), "missing");
        return false;
    }
    PackageEntryInfo info;
    if (status == 0)
        status = PackageGetEntry(&package.file, index, &info);
    if (status != 0) {
        KitRefuseFile(file().c_str(), EntryProblem(status));
        return false;
    }
    // The larger of both sizes is held against the limit before anything is read. With a limit of
    // 4000, an entry stored in 5000 bytes is refused even if it unpacks to 300.
    const uint32_t largest = info.unpackedSize > info.storedSize ? info.unpackedSize : info.storedSize;
    if (largest > limit.maxBytes) {
        KitRefuseFileF(file().c_str(), "%u bytes, more than %s may hold (%u)", unsigned(largest), limit.use,
                       unsigned(limit.maxBytes));
        return false;
    }
    void* data = nullptr;
    uint32_t size = 0;
    status = PackageReadEntryAt(&package.file, index, &data, &size);
    if (status != 0) {
        KitRefuseFile(file().c_str(), EntryProblem(status));
        return false;
    }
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
    // Clearing the pointer as well keeps a second release from freeing the same block twice.
    MemFree(packages[slot].data);
    packages[slot].data = nullptr;
    packages[slot].size = 0;
}

void Globals::ForgetLanguageTable()
{
    dialogs.clear();
    // Gives back what ReadLanguageTable took; with the count then at zero, a repeated call gives
    // back nothing.
    KitDataMemoryGive(tableBytes);
    tableBytes = 0;
}

// The language package must be mounted before each call, because it is closed again at the end,
// whether or not the table could be read.
void Globals::ReadLanguageTable()
{
    ForgetLanguageTable();
    if (LoadEntry("Lang.txt", GLOBALS_SLOT_LANG, kLanguageTableLimit, DATA_NEEDED)) {
        const PackageSlot& slot = packages[GLOBALS_SLOT_LANG];
        LangSkipped skipped;
        LangMemory memory;
        // The parser learns how much of the data budget is left, so the old table has to be given
        // back before this point.
        memory.room = KitDataMemoryRoom();
        ParseLanguageTable(static_cast<const char*>(slot.data), slot.size, &dialogs, &skipped, &memory);
        const std::string file = EntryFileName(GLOBALS_SLOT_LANG, "Lang.txt");
        std::string why;
        // Asking the budget again for the amount the parser was refused supplies the reason for
        // the message. On this path tableBytes stays 0, so nothing is given back later that was
        // never taken.
        if (memory.refusedNeed && !KitDataMemoryFits(memory.refusedNeed, &why)) {
            // A table past the budget is refused whole: the game plays as without one.
            dialogs.clear();
            KitRefuseFile(file.c_str(), why.c_str());
        } else {
            tableBytes = memory.held;
            KitDataMemoryTake(tableBytes);
        }
        // The lines skipped are told in one line for the file.
        if (skipped.count == 1)
            KitRefuseFileF(file.c_str(), "1 line skipped, line %u: %s", unsigned(skipped.firstLine),
                           skipped.firstReason);
        else if (skipped.count > 1)
            KitRefuseFileF(file.c_str(), "%u lines skipped, the first line %u: %s", unsigned(skipped.count),
                           unsigned(skipped.firstLine), skipped.firstReason);
    }
    // The raw text is freed here, so nothing in dialogs may point into it.
    ReleaseEntry(GLOBALS_SLOT_LANG);
    ClosePackage(packages, GLOBALS_SLOT_LANG);
}

// Uses the graphics slot for the font file, which drops any picture entry held there; the graphics
// package must be mounted first.
void Globals::LoadFont(KitDisplay* display)
{
    if (LoadEntry("font.bmp", GLOBALS_SLOT_GRAPHICS, kPictureFileLimit, DATA_NEEDED)) {
        const PackageSlot& slot = packages[GLOBALS_SLOT_GRAPHICS];
        std::string why;
        if (DisplayLoadSurface(display, &font, slot.data, slot.size, kFontPictureLimit, &why) != 0)
            KitRefuseFile(EntryFileName(GLOBALS_SLOT_GRAPHICS, "font.bmp").c_str(), why.c_str());
    }
    SurfaceSetColorKey(&font, 0xFF00FF);
    SurfaceMakeFont(&font, 256);
    SurfaceSetFontSpacing(&font, 1, 1);
    ReleaseEntry(GLOBALS_SLOT_GRAPHICS);
}
