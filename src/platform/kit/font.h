#pragma once
// Bitmap fonts: a KitSurface whose top row marks where its glyphs are.
//
// The top row is the marker row: glyph runs are the columns, from left to right,
// whose top-row pixel is not the surface's key colour; each run ends at a column
// whose top-row pixel is the key (or at the right edge). Run n is the glyph of
// character code n. Glyphs are drawn from rows 1 .. height - 1 (the marker row is
// never drawn), so text drawn at y covers rows y .. y + height - 2. The line
// height is the picture's height.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/surface.h"

// Scans the marker row for up to glyphCount glyphs (1..65536). Codes beyond the
// runs that were found, and beyond glyphCount, have no glyph: they draw nothing
// and take no room. Status 0 (also when fewer runs than asked were found), 2 out
// of memory, 4 no surface, an empty surface or a bad count (the font then has no
// glyphs and draws nothing).
int SurfaceMakeFont(KitSurface* font, int32_t glyphCount);

// Pixels added after every glyph (x) and between lines (y). Status 0, 4.
int SurfaceSetFontSpacing(KitSurface* font, int32_t spacingX, int32_t spacingY);

// Draws 8-bit text with its top-left at (x, y): each character with a glyph is
// blitted (flags and parameter as for SurfaceBlt, e.g. KIT_BLT_COLORKEY) and moves
// the pen right by its width plus spacingX. '\n' starts a new line at x, height +
// spacingY lower; every other code, '\r' included, draws its glyph when it has one.
// Status 0, 4 without a target or font (null text draws nothing).
int SurfaceDrawText(KitSurface* dst, const KitSurface* font, int32_t x, int32_t y, const char* text,
                    uint32_t flags = KIT_BLT_COLORKEY, uint32_t param = 0);

// A text drawn once into a picture of its own and blitted from it afterwards,
// for a text shown frame after frame (a subtitle line). It draws exactly what
// SurfaceDrawText(dst, font, x, y, text, KIT_BLT_COLORKEY) draws: the picture
// holds the glyphs' pixels where the last glyph over each pixel is not the key
// colour, the key elsewhere, and is blitted with the key. It is drawn again when
// the text, the font (SurfaceMakeFont again, e.g. a reload), its spacing or its
// key colour differ from last time.
struct KitTextPicture {
    KitSurface picture;          // owned; empty when the text draws nothing
    std::string text;            // what it was drawn for
    uint32_t fontSerial = 0;     // ... in that font, 0: not drawn yet
    int32_t spacingX = 0, spacingY = 0;
    uint32_t colorKey = 0;
    int64_t left = 0, top = 0;   // where the picture's top-left lies from the text's origin
};

// SurfaceDrawText(dst, font, x, y, text, KIT_BLT_COLORKEY) through kept (drawn
// into it first when it holds something else). A text whose picture cannot be
// made (too large, out of memory) is drawn glyph by glyph. Status as
// SurfaceDrawText's.
int SurfaceDrawTextKept(KitSurface* dst, const KitSurface* font, int32_t x, int32_t y, const char* text,
                        KitTextPicture* kept);
// Empties kept; safe on an empty one.
void TextPictureFree(KitTextPicture* kept);

// Width in pixels of the widest line of text: the sum of its glyphs' widths and
// of spacingX between consecutive glyphs (none after the last). 0 for an empty
// text, a null text or a font without glyphs.
int32_t SurfaceTextWidth(const KitSurface* font, const char* text);

// Length in bytes of the longest prefix of text that fits in maxWidth pixels:
// SurfaceTextWidth of that prefix, and of every shorter one, is at most maxWidth.
// One pass over the text, without copying it, so wrapping a line costs one
// measure instead of one per prefix. Codes without a glyph take no room and
// always fit. The whole length when everything fits (also for a font without
// glyphs); 0 for a null text or when not even the first glyph fits.
size_t SurfaceTextFitLength(const KitSurface* font, const char* text, int32_t maxWidth);

// The display's built-in font for debug text: 3 x 5 pixel white glyphs on the key
// colour for the printable ASCII codes (lower case drawn as upper case), spacing
// 1, 1. Made on first use, owned by the kit, lives until the program ends.
const KitSurface* KitDebugFont();
