#pragma once
// The window's icon: the data directory's icon.png when the game ships one,
// else the program's own (KitLaunchConfig::iconPng: the game's built-in icon is
// the demo's), else none (the desktop's default).
#include <cstdint>
#include <string>
#include <vector>

struct KitLaunchConfig;

// Limits on a game's icon.png: larger files or pictures are refused.
constexpr size_t KIT_ICON_MAX_BYTES = 1024 * 1024;
constexpr int32_t KIT_ICON_MAX_SIDE = 512;

struct KitIcon {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;   // width * height pixels of R, G, B, A bytes, row after row
    bool fromData = false;       // the data directory's icon.png (else the program's)
};

// Decodes a PNG of at most KIT_ICON_MAX_SIDE a side into *icon. False (icon
// empty) for anything else.
bool KitDecodeIcon(const void* png, size_t size, KitIcon* icon);

// The icon for the launch's data directory (its icon.png, the name matched in
// any letter case). An icon.png that is not a regular file (a link is not
// followed), is too large or does
// not decode is refused (one line on stderr, kit/refusal.h) and the program's
// icon is taken. False when there is no icon at all.
bool KitChooseIcon(const KitLaunchConfig& launch, KitIcon* icon);
