#pragma once
// Pictures of the graphics package (slot 3 of Globals): the entry is loaded,
// decoded into the surface and released at once. A missing or unreadable
// picture leaves the surface empty (it is freed first in every case).
#include "kit/surface.h"

// True when the picture was decoded.
bool PictureLoad(const char* name, KitSurface* surface);
bool PictureLoad(const char* name, KitAlphaSurface* surface);
