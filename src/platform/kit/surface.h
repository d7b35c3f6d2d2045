#pragma once
// KitSurface and KitAlphaSurface: RGB565 pictures, the blitters and the fonts.
//
// Pixels are RGB565 (red in the top 5 bits). Colours handed to the kit are
// 0x00BBGGRR. Every drawing operation clips to its target: no coordinates, sizes
// or source rectangles can make it read or write outside a surface.
//
// The core fields (pixels, width, height, pitch, ownsPixels) are the contract that
// the display, the drivers and the rasteriser rely on; the rest belongs to the
// surface code.
#include <cstdint>

struct KitRect {
    int32_t left, top, right, bottom;   // right and bottom exclusive
};

// Blit flags.
enum : uint32_t {
    KIT_BLT_COLORKEY = 0x01,    // the source's key colour is skipped
    KIT_BLT_PAINT = 0x02,       // every drawn pixel takes the colour in the parameter
    KIT_BLT_AVERAGE = 0x04,     // every drawn pixel is averaged with the colour
    KIT_BLT_OPACITY = 0x08,     // constant opacity 0..255 in the parameter
    KIT_BLT_ADDITIVE = 0x10,
    KIT_BLT_SUBTRACTIVE = 0x20,
};

struct KitSurface {
    uint16_t* pixels = nullptr;  // RGB565, row after row; null when empty
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;           // pixels from one row to the next
    bool ownsPixels = false;     // SurfaceFree releases pixels only when set

    // Colour key (0x00BBGGRR) and whether one is set.
    uint32_t colorKey = 0xFF00FF;
    bool hasColorKey = false;

    // Font made by SurfaceMakeFont: glyph n covers columns glyphX[n] .. glyphX[n] + glyphWidth[n] - 1
    // of rows 1 .. height - 1 (row 0 is the marker row).
    int32_t glyphCount = 0;
    uint16_t* glyphX = nullptr;      // owned
    uint16_t* glyphWidth = nullptr;  // owned
    int32_t spacingX = 0;
    int32_t spacingY = 0;

    int32_t lockCount = 0;
};

// A colour picture with an 8-bit alpha per pixel (255 opaque).
struct KitAlphaSurface {
    KitSurface color;
    uint8_t* alpha = nullptr;    // width * height bytes, row after row; owned
};

// What SurfaceLock hands out: the address of pixel (0, 0) and the strides, in
// pixels, from one pixel to the next along x and along y.
struct KitLockInfo {
    uint16_t* origin;
    int32_t xStride;
    int32_t yStride;
};

int32_t SurfaceWidth(const KitSurface* surface);   // 0 when empty
int32_t SurfaceHeight(const KitSurface* surface);  // 0 when empty
int SurfaceLock(KitSurface* surface, KitLockInfo* info);
void SurfaceUnlock(KitSurface* surface);
void SurfaceFree(KitSurface* surface);              // empties it; safe on an empty surface
void AlphaSurfaceFree(KitAlphaSurface* surface);

// Allocates an owned width x height picture (contents black). Status 0, 2 out of
// memory, 4 bad size (zero, negative or over 4096 on a side).
int SurfaceCreate(KitSurface* surface, int32_t width, int32_t height);

uint16_t KitColorTo565(uint32_t color);   // 0x00BBGGRR -> RGB565
uint32_t Kit565ToColor(uint16_t pixel);   // RGB565 -> 0x00BBGGRR (low bits replicated)
