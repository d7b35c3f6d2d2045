/*
 * Fills a caller's surface from a named entry of the graphics slot and keeps a scene's sprites
 * within a pixel budget. Both PictureLoad overloads go through the Load template, handing it the
 * free and decode functions of their surface type. A caller that counts sprites passes the decoded
 * surface on to SpriteWithinBudget with its own running total.
 */
#include "game/scene/picture.h"

#include <string>

#include "game/globals.h"
#include "kit/display.h"
#include "kit/refusal.h"

namespace {

template <class Surface, class Decode>
bool Load(const char* name, Surface* surface, void (*freeSurface)(Surface*), DataNeed need, Decode decode)
{
    freeSurface(surface);
    Globals* globals = Globals::Instance();
    if (!globals || !globals->LoadEntry(name, GLOBALS_SLOT_GRAPHICS, kPictureFileLimit, need))
        return false;
    const PackageSlot& slot = globals->packages[GLOBALS_SLOT_GRAPHICS];
    std::string why;
    // decode reads slot.data, so the entry must stay loaded until it returns; why and ok keep the
    // outcome past the release.
    bool ok = decode(slot.data, slot.size, &why) == 0;
    globals->ReleaseEntry(GLOBALS_SLOT_GRAPHICS);
    if (!ok) {
        freeSurface(surface);
        KitRefuseFile(EntryFileName(GLOBALS_SLOT_GRAPHICS, name).c_str(), why.c_str());
    }
    return ok;
}

} // namespace

bool PictureLoad(const char* name, KitSurface* surface, const KitPictureLimit& limit, DataNeed need)
{
    return Load(name, surface, SurfaceFree, need, [&](const void* data, uint32_t size, std::string* why) {
        return DisplayLoadSurface(nullptr, surface, data, size, limit, why);
    });
}

bool PictureLoad(const char* name, KitAlphaSurface* surface, const KitPictureLimit& limit, DataNeed need)
{
    return Load(name, surface, AlphaSurfaceFree, need, [&](const void* data, uint32_t size, std::string* why) {
        return DisplayLoadAlphaSurface(nullptr, surface, data, size, limit, why);
    });
}

bool SpriteWithinBudget(const char* name, KitSurface* surface, uint64_t* used)
{
    // Widened before the multiplication, so a large width times height does not wrap at 32 bits.
    const uint64_t pixels = uint64_t(SurfaceWidth(surface)) * uint64_t(SurfaceHeight(surface));
    if (*used + pixels <= kSceneSpritePixels) {
        *used += pixels;
        return true;
    }
    SurfaceFree(surface);
    KitRefuseFileF(EntryFileName(GLOBALS_SLOT_GRAPHICS, name).c_str(),
                   "the sprites of one scene or page would hold more than %llu pixels with it",
                   static_cast<unsigned long long>(kSceneSpritePixels));
    return false;
}
