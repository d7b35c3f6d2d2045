#include "game/datafile.h"

#include "game/globals.h"
#include "kit/dataname.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "qecore/qecore.h"

namespace {

// '\' made '/', separators collapsed, none at the start.
std::string Slashed(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            c = '/';
        if (c == '/' && (out.empty() || out.back() == '/'))
            continue;
        out += c;
    }
    return out;
}

} // namespace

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
    const size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos)
        name.erase(0, cut + 1);
    const char* package = PackagePath(slot);
    return Slashed(package ? package : "") + "/" + name;
}

std::string DataFileName(const wchar_t* path)
{
    std::string text = KitNarrow(path ? path : L"");
    const QeCore* core = QeCore::Instance();
    const std::string base = core ? KitNarrow(core->BasePath()) : std::string();
    if (!base.empty() && text.compare(0, base.size(), base) == 0)
        text.erase(0, base.size());
    else if (!text.empty() && (text[0] == '\\' || text[0] == '/'))
        return "/" + Slashed(text);
    return Slashed(text);
}

bool DataNameAccepted(const char* directory, const char* name)
{
    const char* problem = KitDataNameProblem(directory, name);
    if (problem)
        KitRefuseFile(KitDataFileName(directory, name).c_str(), problem);
    return problem == nullptr;
}
