/*
 * Builds full file paths in a caller's buffer: the music function checks and widens the name, then
 * hands the relative path to the general one, which joins it to the base path and copies the
 * result only if it fits.
 */
#include "game/scene/scenepath.h"

#include <string>

#include "game/datafile.h"
#include "kit/path.h"
#include "qecore/qecore.h"

bool ScenePath(wchar_t* out, size_t capacity, const wchar_t* relative)
{
    if (capacity == 0)
        return false;
    out[0] = 0;
    QeCore* core = QeCore::Instance();
    std::wstring path = core ? core->BasePath() : L"";
    path += relative ? relative : L"";
    // The 1 is the terminator: a path of 9 characters needs a capacity of 10.
    if (path.size() + 1 > capacity)
        return false;
    path.copy(out, path.size());
    out[path.size()] = 0;
    return true;
}

bool SceneMusicPath(wchar_t* out, size_t capacity, const char* name)
{
    if (capacity > 0)
        out[0] = 0;
    if (!DataNameAccepted("MUSIC", name))
        return false;
    const std::wstring relative = L"\\MUSIC\\" + KitWiden(name);
    return ScenePath(out, capacity, relative.c_str());
}
