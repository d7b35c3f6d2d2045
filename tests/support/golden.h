#pragma once
// Golden pictures, shared by every test suite: a surface compared with a PNG to
// the pixel (zero tolerance). The PNGs hold each RGB565 channel widened by
// repeating its high bits (as SurfaceSavePng writes them), so the kit's decoder
// gives the pixels back exactly. Run the tests with K2_UPDATE_GOLDENS=1 to
// (re)write the goldens instead, look at them, commit them.
#include <string>

#include "kit/surface.h"

// True when K2_UPDATE_GOLDENS=1 is in the environment.
bool UpdatingGoldens();

// Compares the surface with the golden PNG at path; with K2_UPDATE_GOLDENS=1
// writes the surface there instead (folders are created).
void ExpectGoldenPicture(const KitSurface& surface, const std::string& path);

// Pixel-for-pixel equality of two surfaces of the same size (false when either
// has no pixels).
bool SamePixels(const KitSurface& a, const KitSurface& b);

// How two pictures differ: "" when they are equal to the pixel, else their
// sizes or the first differing pixel and how many differ.
std::string PictureDifference(const KitSurface& a, const KitSurface& b);
