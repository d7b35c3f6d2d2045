#pragma once
// Writing a surface as a PNG picture (screenshots of the window and headless runs).
#include "kit/surface.h"

// Writes the surface as an 8-bit RGB PNG (each RGB565 channel widened with its
// high bits replicated, as Kit565ToColor does) to a host path. The output holds
// no time stamp, so the same pixels always give the same bytes. Status 0; 1 the
// file cannot be created or written (a partial file is removed); 2 out of memory;
// 4 empty surface or no path.
int SurfaceSavePng(const KitSurface* surface, const char* path);
