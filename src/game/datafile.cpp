/*
 * Turns package slots, entry names and game paths into the names that messages about data files
 * use, and refuses a name that the kit's rule finds a problem with. EntryFileName joins the core's
 * base path to PackagePath and passes the result through DataFileName, so entries and loose files
 * are named alike.
 */
#include "game/datafile.h"

#include "game/globals.h"
#include "kit/dataname.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "qecore/qecore.h"

const char* PackagePath(int slot)
{
    switch (slot) {
    case GLOBALS_SLOT_SCENE:
    case GLOBALS_SLOT_LEVEL:
        return "\\SCENE\\Demo_Scenes.epk";
    case GLOBALS_SLOT_LANG:
        return "\\DATA\\Demo_Lang.epk";
    case GLOBALS_SLOT_GRAPHICS:
        return "\\DATA\\Graphics.epk";
    default:
        return nullptr;
    }
}

std::string EntryFileName(int slot, const char* entry)
{
    std::string name = entry ? entry : "";
    // Only the last component counts, whichever separator is used: "a\b/c.png" becomes "c.png".
    const size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos)
        name.erase(0, cut + 1);
    const char* package = PackagePath(slot);
    const QeCore* core = QeCore::Instance();
    const std::wstring path = std::wstring(core ? core->BasePath() : L"") + KitWiden(package ? package : "");
    return DataFileName(path.c_str()) + "/" + name;
}

std::string DataFileName(const wchar_t* path)
{
    return KitDataRelativeName(KitHostPath(path ? path : L""));
}

bool DataNameAccepted(const char* directory, const char* name)
{
    const char* problem = KitDataNameProblem(directory, name);
    if (problem)
        KitRefuseFile(KitDataFileName(directory, name).c_str(), problem);
    return problem == nullptr;
}
