#pragma once
// The kit's picture codecs: PNG (through libpng) and BMP (the kit's own reader)
// decoded from memory, and 24-bit BMP writing. DisplayLoadSurface and friends
// (kit/display.h) are built on these.
//
// Decoders fill an owned RGB565 surface (freed first) and, when alpha is not null,
// a malloc'ed width * height alpha plane (255 opaque) that the caller frees.
// Status 0; 2 picture larger than 4096 x 4096 (refused before any large
// allocation) or out of memory; 3 corrupt, truncated or unsupported data. On
// failure the surface is empty and *alpha is null. Colours are converted to
// RGB565 by truncation: (r >> 3) << 11 | (g >> 2) << 5 | b >> 3.
#include <cstddef>
#include <cstdint>

#include "kit/surface.h"

// The largest side of a picture the decoders accept.
constexpr int32_t kImageMaxSide = 4096;

bool ImageIsPng(const uint8_t* data, size_t size);
bool ImageIsBmp(const uint8_t* data, size_t size);

// The width and height that a PNG's IHDR chunk or a BMP's header gives (a
// top-down BMP's height made positive), read without decoding anything: what
// the decoder will make of the picture if it decodes at all. False when there
// is no such header or it gives no size of 1 to 2^31 - 1 on each side.
// ImageSize takes either kind.
bool ImagePngSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
bool ImageBmpSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
bool ImageSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);

// PNG: every colour type and bit depth, with or without tRNS, interlaced or not.
// 16-bit samples keep their high byte. Alpha comes from the alpha channel or tRNS.
int ImageDecodePng(const uint8_t* data, size_t size, KitSurface* surface, uint8_t** alpha);

// BMP: OS/2 and Windows headers (12, 40, 52, 56, 108, 124 bytes); 1, 4 and 8-bit
// palettes (RLE8 and RLE4 too), 16-bit 555 or bit fields, 24-bit, 32-bit; bottom-up
// and top-down. Alpha comes from an alpha mask, or for plain 32-bit pictures from
// the fourth byte unless it is 0 everywhere; other pictures are opaque. A palette
// index beyond the palette is corrupt data; pixels an RLE picture skips are
// palette colour 0.
int ImageDecodeBmp(const uint8_t* data, size_t size, KitSurface* surface, uint8_t** alpha);

// The 24-bit bottom-up BMP (BITMAPINFOHEADER, BI_RGB) of a whole surface, as a
// block that MemFree releases. Each RGB565 channel is widened by repeating its
// high bits. Status 0, 2 out of memory, 4 empty surface.
int ImageEncodeBmp(const KitSurface* surface, uint8_t** data, uint32_t* size);

// A PNG of 8-bit red, green, blue (alpha false) or red, green, blue, alpha
// (alpha true) pixels, row after row without padding, as a block that MemFree
// releases: the pictures an authoring tool makes for the game, without the
// RGB565 rounding of a surface. The output holds no time stamp, so the same
// pixels always give the same bytes. Status 0, 2 out of memory, 4 bad arguments
// (no pixels, a side of 0 or above kImageMaxSide).
int ImageEncodePng(const uint8_t* pixels, int32_t width, int32_t height, bool alpha, uint8_t** data, uint32_t* size);

// Writes ImageEncodeBmp's bytes to a file, replacing it whole (kit/filereplace.h:
// a failed write leaves an old file as it was). Status 0, 1 the file cannot be
// written, 2, 4.
int SurfaceSaveBmp(const KitSurface* surface, const wchar_t* path);
int SurfaceSaveBmp(const KitSurface* surface, const char* path);
