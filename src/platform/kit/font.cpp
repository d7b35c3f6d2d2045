// SurfaceMakeFont, SurfaceSetFontSpacing, SurfaceDrawText and SurfaceTextWidth.
#include "kit/font.h"

#include <cstdlib>

// Builds the two tables that map a character code to its column and width. The old tables go
// first, so a failure leaves the font without glyphs.
int SurfaceMakeFont(KitSurface* font, int32_t glyphCount)
{
    if (!font)
        return 4;
    free(font->glyphX);
    free(font->glyphWidth);
    font->glyphX = nullptr;
    font->glyphWidth = nullptr;
    font->glyphCount = 0;
    if (!font->pixels || glyphCount <= 0 || glyphCount > 65536)
        return 4;
    // Zeroed memory matters: codes beyond the runs found keep width 0, which the text functions
    // treat as no glyph.
    uint16_t* xs = static_cast<uint16_t*>(calloc(size_t(glyphCount), sizeof(uint16_t)));
    uint16_t* widths = static_cast<uint16_t*>(calloc(size_t(glyphCount), sizeof(uint16_t)));
    if (!xs || !widths) {
        free(xs);
        free(widths);
        return 2;
    }
    // The pixels are RGB565, so the key colour is converted once before comparing.
    uint16_t key = KitColorTo565(font->colorKey);
    const uint16_t* marker = font->pixels;
    int32_t found = 0;
    // With K for key and G for other pixels, a top row K G G G K G G gives glyph 0 at x 1, width
    // 3, and glyph 1 at x 5, width 2. Neighbouring glyphs need at least one key column between
    // them, or they merge into one run.
    for (int32_t x = 0; x < font->width && found < glyphCount;) {
        if (marker[x] == key) {
            ++x;
            continue;
        }
        int32_t start = x;
        while (x < font->width && marker[x] != key)
            ++x;
        xs[found] = uint16_t(start);
        widths[found] = uint16_t(x - start);
        ++found;
    }
    font->glyphX = xs;
    font->glyphWidth = widths;
    // Holds the number asked for, not the number found; the surplus entries have width 0.
    font->glyphCount = glyphCount;
    return 0;
}

int SurfaceSetFontSpacing(KitSurface* font, int32_t spacingX, int32_t spacingY)
{
    if (!font)
        return 4;
    font->spacingX = spacingX;
    font->spacingY = spacingY;
    return 0;
}

// A result above 0 also means that glyphX may be indexed with the same code, since both tables are
// set together and have the same length.
static int32_t GlyphWidth(const KitSurface* font, unsigned char code)
{
    if (!font->glyphWidth || code >= font->glyphCount)
        return 0;
    return font->glyphWidth[code];
}

int SurfaceDrawText(KitSurface* dst, const KitSurface* font, int32_t x, int32_t y, const char* text,
                    uint32_t flags, uint32_t param)
{
    if (!dst || !font)
        return 4;
    // A font less than 2 rows high has a marker row at most, so there is nothing to draw.
    if (!text || !font->pixels || font->height < 2)
        return 0;
    // The pen moves in 64 bits; glyphs whose position leaves the 32-bit range are
    // outside every target and are not drawn.
    int64_t penX = x, penY = y;
    // Bytes are read as unsigned, so codes 128 to 255 do not become negative table indexes.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            penX = x;
            penY += int64_t(font->height) + font->spacingY;
            continue;
        }
        int32_t w = GlyphWidth(font, *p);
        if (w == 0)
            continue;
        if (penX >= INT32_MIN && penX <= INT32_MAX && penY >= INT32_MIN && penY <= INT32_MAX) {
            int32_t gx = font->glyphX[*p];
            // Right and bottom are exclusive: a glyph at x 5 with width 2 covers columns 5 and 6.
            // Starting at row 1 leaves out the marker row.
            KitRect glyph = {gx, 1, gx + w, font->height};
            SurfaceBlt(dst, int32_t(penX), int32_t(penY), font, &glyph, flags, param);
        }
        // The pen advances even when the glyph was out of range, so later glyphs keep their
        // places.
        penX += int64_t(w) + font->spacingX;
    }
    return 0;
}

// Adds spacing after each glyph and takes the last one back at the line's end: widths 3 and 2 with
// spacing 1 run 4, 7, then 6.
int32_t SurfaceTextWidth(const KitSurface* font, const char* text)
{
    if (!font || !text)
        return 0;
    int64_t widest = 0, line = 0;
    bool any = false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);; ++p) {
        if (*p == '\n' || *p == 0) {
            // Without this test a line with no glyphs would have spacing removed that was never
            // added.
            if (any)
                line -= font->spacingX;   // no spacing after the last glyph
            if (line > widest)
                widest = line;
            if (*p == 0)
                break;
            line = 0;
            any = false;
            continue;
        }
        int32_t w = GlyphWidth(font, *p);
        if (w == 0)
            continue;
        line += int64_t(w) + font->spacingX;
        any = true;
    }
    // Only the upper end needs clamping, because widest starts at 0 and never shrinks.
    return widest > INT32_MAX ? INT32_MAX : int32_t(widest);
}

size_t SurfaceTextFitLength(const KitSurface* font, const char* text, int32_t maxWidth)
{
    if (!text)
        return 0;
    // The width of the prefix read so far, kept as SurfaceTextWidth measures it:
    // the widest finished line and the current line (glyph widths and the
    // spacing between consecutive glyphs).
    int64_t widest = 0, line = 0;
    bool any = false;
    size_t length = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, ++length) {
        if (*p == '\n') {
            if (line > widest)
                widest = line;
            line = 0;
            any = false;
            continue;
        }
        int32_t w = font ? GlyphWidth(font, *p) : 0;
        if (w == 0)
            continue;
        // Spacing is added before a glyph rather than after it, so line never carries a trailing
        // gap. Widths 3 and 2 with spacing 1 and maxWidth 5 give 3, then 6, which is too wide, so
        // the length is 1.
        int64_t next = any ? line + font->spacingX + w : int64_t(w);
        if ((next > widest ? next : widest) > maxWidth)
            break;
        line = next;
        any = true;
    }
    return length;
}
