#pragma once
// Pictures of the graphics package (slot 3 of Globals): the entry is loaded,
// decoded into the surface and released at once. A missing or unusable picture
// leaves the surface empty (it is freed first in every case).
//
// Each load names the picture's use (kit/datalimits.h): a picture past that
// use's limit is refused before it is decoded. A picture that is there and
// cannot be used is refused with one line on stderr; a missing one only when
// need is DATA_NEEDED (game/datafile.h).
#include "game/datafile.h"
#include "kit/datalimits.h"
#include "kit/surface.h"

// True when the picture was decoded.
bool PictureLoad(const char* name, KitSurface* surface, const KitPictureLimit& limit, DataNeed need);
bool PictureLoad(const char* name, KitAlphaSurface* surface, const KitPictureLimit& limit, DataNeed need);

// Counts a decoded sprite's pixels into *used (a scene's or a page's sprites
// together, at most kSceneSpritePixels). True while they fit; otherwise the
// sprite is freed and refused, and *used stays.
bool SpriteWithinBudget(const char* name, KitSurface* surface, uint64_t* used);
