#pragma once
// The game's own icon: the demo's (demo/desktop/korvane2-128.png), built into
// the program, so that an installed game and one started from the build tree
// both show it when their data directory ships no icon.png.
#include <cstddef>
#include <cstdint>

extern const uint8_t kGameIconPng[];
extern const size_t kGameIconPngSize;
