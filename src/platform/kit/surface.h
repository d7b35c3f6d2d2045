#pragma once
// KitSurface and KitAlphaSurface: RGB565 pictures, the blitters and the shapes
// (fonts: kit/font.h; PNG and BMP codecs and SurfaceSaveBmp: kit/image.h).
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

// Blit flags. A drawn pixel goes through these steps, in this order:
//   1. KIT_BLT_COLORKEY: a source pixel equal to the source's key colour is skipped
//      (blits only; compared in RGB565).
//   2. KIT_BLT_PAINT: the pixel takes the colour (blits only).
//   3. KIT_BLT_AVERAGE: the pixel becomes the average of itself and the colour,
//      per channel, rounded down. For the shapes (fill, line, ellipse), whose pixel
//      is already the colour, the average is taken with the destination instead:
//      the shape is drawn half transparent.
//   4. KIT_BLT_ADDITIVE: destination + pixel per channel, saturated at the maximum;
//      KIT_BLT_SUBTRACTIVE: destination - pixel per channel, saturated at 0 (when
//      both are set, additive wins). Otherwise the pixel replaces the destination.
//   5. KIT_BLT_OPACITY: the result of step 4 is blended over the old destination
//      with the constant opacity a = 0..255 (larger values are 255).
// Opacity and alpha are applied in 33 steps, A = (a + 4) >> 3 (0..32), per channel
// c = (result * A + destination * (32 - A)) >> 5: 255 copies, 0 leaves the
// destination, 127 is an exact half.
//
// The parameter: for blits, the colour of PAINT and AVERAGE is its low 24 bits
// (0x00BBGGRR) and the opacity of OPACITY is the parameter itself, or, when
// OPACITY is combined with PAINT or AVERAGE, its top byte (bits 24..31). For the
// shapes the colour is a separate argument and the parameter is the opacity.
enum : uint32_t {
    KIT_BLT_COLORKEY = 0x01,
    KIT_BLT_PAINT = 0x02,
    KIT_BLT_AVERAGE = 0x04,
    KIT_BLT_OPACITY = 0x08,
    KIT_BLT_ADDITIVE = 0x10,
    KIT_BLT_SUBTRACTIVE = 0x20,
};

struct KitSurface {
    uint16_t* pixels = nullptr;  // RGB565, row after row; null when empty
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;           // pixels from one row to the next
    bool ownsPixels = false;     // SurfaceFree releases pixels only when set

    // Colour key (0x00BBGGRR) of KIT_BLT_COLORKEY and of SurfaceMakeFont: magenta
    // until SurfaceSetColorKey sets another; hasColorKey tells whether it was set.
    uint32_t colorKey = 0xFF00FF;
    bool hasColorKey = false;

    // Font made by SurfaceMakeFont (kit/font.h): glyph n covers columns glyphX[n] ..
    // glyphX[n] + glyphWidth[n] - 1 of rows 1 .. height - 1 (row 0 is the marker row).
    int32_t glyphCount = 0;
    uint16_t* glyphX = nullptr;      // owned
    uint16_t* glyphWidth = nullptr;  // owned
    int32_t spacingX = 0;
    int32_t spacingY = 0;
    uint32_t fontSerial = 0;         // new for every font SurfaceMakeFont makes; 0: none

    int32_t lockCount = 0;

    // The pixels' bytes counted in the data memory budget (kit/databudget.h)
    // while the surface owns them; SurfaceFree gives them back.
    uint32_t countedBytes = 0;
};

// A colour picture with an 8-bit alpha per pixel (255 opaque, 0 transparent).
// alpha holds color.width * color.height bytes, row after row without padding.
struct KitAlphaSurface {
    KitSurface color;
    uint8_t* alpha = nullptr;    // width * height bytes, row after row; owned
    uint32_t countedAlpha = 0;   // its bytes in the data memory budget, given back by AlphaSurfaceFree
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

// Empties the surface, then makes it own pixels: width x height RGB565 pixels, row
// after row with no gap, from malloc; SurfaceFree releases them with free. Their
// bytes count in the data memory budget (kit/databudget.h) until then.
void SurfaceAdoptPixels(KitSurface* surface, uint16_t* pixels, int32_t width, int32_t height);
// Makes the alpha surface own alpha (from malloc, color.width * color.height
// bytes; its old plane is freed first), counted in the data memory budget
// until AlphaSurfaceFree releases it.
void AlphaSurfaceAdoptAlpha(KitAlphaSurface* surface, uint8_t* alpha);

uint16_t KitColorTo565(uint32_t color);   // 0x00BBGGRR -> RGB565
uint32_t Kit565ToColor(uint16_t pixel);   // RGB565 -> 0x00BBGGRR (low bits replicated)

// Sets the key colour (0x00BBGGRR) that KIT_BLT_COLORKEY and SurfaceMakeFont use.
// Status 0, 4 without a surface. Loading a picture into a surface frees it first,
// key included, so the key is set after loading.
int SurfaceSetColorKey(KitSurface* surface, uint32_t color);

// Draws src (or its srcRect, clipped to src) with its top-left at (x, y) of dst,
// clipped to dst. Flags and parameter as above. Status 0 (also when nothing is
// visible), 2 out of memory (only when src is dst), 4 without a source or target.
// src and dst may be the same surface; overlapping areas are copied as if through
// a temporary picture.
int SurfaceBlt(KitSurface* dst, int32_t x, int32_t y, const KitSurface* src, const KitRect* srcRect,
               uint32_t flags = 0, uint32_t param = 0);

// Blends src (or its srcRect) over dst with its per-pixel alpha, top-left at (x, y),
// in the 33 steps described above. Status 0, 4 (also when dst is src's own colour
// picture).
int SurfaceBltAlpha(KitSurface* dst, int32_t x, int32_t y, const KitAlphaSurface* src,
                    const KitRect* srcRect);

// Draws src (or its srcRect) turned by angle (1/4096 of a turn; positive turns the
// picture clockwise on the screen) and scaled by scale (16.16, 65536 = 1), with its
// centre on (centerX, centerY) of dst; mirror flips the source left to right first.
// At angle 0 the picture covers a box of floor(w * scale) x floor(h * scale) pixels
// whose top-left is (centerX - boxW / 2, centerY - boxH / 2) (integer halves); box
// pixel i shows texel floor((i + 0.5) / scale). Other angles turn that box about its
// centre, nearest texel. Flags and parameter as for SurfaceBlt. src may be dst:
// the source is then read from a copy. Status 0, 2 out of memory, 4 bad arguments
// (no surface, scale <= 0).
int SurfaceBltRotoZoom(KitSurface* dst, int32_t centerX, int32_t centerY, const KitSurface* src,
                       const KitRect* srcRect, int32_t angle, int32_t scale, bool mirror,
                       uint32_t flags = 0, uint32_t param = 0);

// Fills rect (null: the whole surface) with the colour (0x00BBGGRR). Flags: AVERAGE,
// OPACITY (parameter 0..255), ADDITIVE, SUBTRACTIVE. Status 0, 4.
int SurfaceFillRect(KitSurface* dst, const KitRect* rect, uint32_t color, uint32_t flags = 0,
                    uint32_t param = 0);

// A one-pixel line from (x0, y0) to (x1, y1), both ends included (Bresenham; the
// same pixels whichever end comes first). Flags as for SurfaceFillRect; every pixel
// is drawn once. Status 0, 4.
int SurfaceDrawLine(KitSurface* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t color,
                    uint32_t flags = 0, uint32_t param = 0);

// Fills the ellipse with radii rx, ry whose box has its top-left at (x, y): the box
// is 2 rx + 1 by 2 ry + 1 pixels and the centre is (x + rx, y + ry). A pixel is
// inside when its offset (dx, dy) from the centre has dx^2 ry^2 + dy^2 rx^2 <=
// rx^2 ry^2. A zero radius gives a line; a negative one draws nothing. Flags as
// for SurfaceFillRect. Status 0, 4.
int SurfaceDrawEllipse(KitSurface* dst, int32_t x, int32_t y, int32_t rx, int32_t ry, uint32_t color,
                       uint32_t flags = 0, uint32_t param = 0);
