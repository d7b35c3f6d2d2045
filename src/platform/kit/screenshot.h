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
// memory; 4 empty surface (or one wider or taller than kImageMaxSide, which
// SurfaceCreate never makes).
int SurfaceEncodePng(const KitSurface* surface, std::vector<uint8_t>* png);

// Writes SurfaceEncodePng's bytes to a host path, replacing what is there (the
// named files a headless run is told to write). Status 0; 1 the file cannot be
// created or written (a partial file is removed); 2 out of memory; 4 empty
// surface or no path.
int SurfaceSavePng(const KitSurface* surface, const char* path);

// Where F12's screenshots go: the directory `below` (a name with '/'
// separators, made when missing; "" is base itself) of the host directory
// `base`, which is made when missing too. Nothing below base is followed: a
// link in place of `below` is refused (kit/path.h: KitOpenDirectoryBelow) and
// nothing is written. The game sets its game-files directory and "screenshots"
// (kit/gamefiles.h); a base of "" then means the game has nowhere to keep its
// files. Until a program sets one, they go to the working directory.
void KitSetScreenshotDirectory(const std::string& base, const std::string& below);
// Back to the working directory, as before any KitSetScreenshotDirectory.
void KitResetScreenshotDirectory();

// A screenshot: writes the picture as a new file of the screenshot directory,
// korvane2-YYYYMMDD-HHMMSS-NNN.png (the local date and time of the system, not
// the game's clock; NNN the first of 001..999 that is free), which never
// replaces an existing file of any kind (FileReplaceWholeIn with
// KIT_REPLACE_NEW_ONLY, kit/filereplace.h); a failed write leaves no file.
// Says "korvane2: screenshot written to PATH" on stderr, or why it was not.
// Returns the path, empty when nothing was written.
std::string KitSaveScreenshot(const KitSurface& picture);
