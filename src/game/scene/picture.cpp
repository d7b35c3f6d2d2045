/*
 * Loads a named entry into the graphics slot of Globals and decodes it into a plain or an alpha
 * surface, both overloads passing their own free and decode functions to one template.
 */
#include "game/scene/picture.h"

#include "game/globals.h"
#include "kit/display.h"

namespace {

template <class Surface, class Decode>
bool Load(const char* name, Surface* surface, void (*freeSurface)(Surface*), Decode decode)
{
    freeSurface(surface);
    Globals* globals = Globals::Instance();
    if (!globals || !globals->LoadEntry(name, GLOBALS_SLOT_GRAPHICS))
        return false;
    const PackageSlot& slot = globals->packages[GLOBALS_SLOT_GRAPHICS];
    // The decoder returns 0 for success. It reads the slot's own bytes, so the entry is released
    // only afterwards.
    bool ok = decode(slot.data, slot.size) == 0;
    globals->ReleaseEntry(GLOBALS_SLOT_GRAPHICS);
    return ok;
}

} // namespace

bool PictureLoad(const char* name, KitSurface* surface)
{
    return Load(name, surface, SurfaceFree, [surface](const void* data, uint32_t size) {
        return DisplayLoadSurface(nullptr, surface, data, size);
    });
}

bool PictureLoad(const char* name, KitAlphaSurface* surface)
{
    return Load(name, surface, AlphaSurfaceFree, [surface](const void* data, uint32_t size) {
        return DisplayLoadAlphaSurface(nullptr, surface, data, size);
    });
}
