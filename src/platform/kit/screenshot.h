#pragma once
// Writing a surface as a PNG picture: the player's screenshots (F12) and the
// named pictures of headless runs (`shot` lines, --screenshot).
#include <cstdint>
#include <string>
#include <vector>

#include "kit/surface.h"

// The surface as the bytes of an 8-bit RGB PNG (each RGB565 channel widened with
// its high bits replicated, as Kit565ToColor does). The output holds no time
// stamp, so the same pixels always give the same bytes. Status 0; 2 out of
// memory; 4 empty surface.
int SurfaceEncodePng(const KitSurface* surface, std::vector<uint8_t>* png);

// Writes SurfaceEncodePng's bytes to a host path, replacing what is there (the
// named files a headless run is told to write). Status 0; 1 the file cannot be
// created or written (a partial file is removed); 2 out of memory; 4 empty
// surface or no path.
int SurfaceSavePng(const KitSurface* surface, const char* path);

// Where F12's screenshots go: a host directory, set by the program (the game
// sets its game-files directory's screenshots/). Empty, the default, is the
// working directory. The directory and the ones above it are made when missing;
// when its last component is a symbolic link it is not followed and nothing is
// written.
void KitSetScreenshotDirectory(const std::string& directory);
const std::string& KitGetScreenshotDirectory();

// A screenshot: writes the picture as a new file of the screenshot directory,
// korvane2-YYYYMMDD-HHMMSS-NNN.png (the local date and time of the system, not
// the game's clock; NNN the first of 001..999 that is free), which never
// replaces an existing file of any kind; a failed write leaves no file.
// Says "korvane2: screenshot written to PATH" on stderr, or why it was not.
// Returns the path, empty when nothing was written.
std::string KitSaveScreenshot(const KitSurface& picture);
