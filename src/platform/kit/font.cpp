// SurfaceMakeFont, SurfaceSetFontSpacing, SurfaceDrawText, the kept text
// pictures and SurfaceTextWidth.
#include "kit/font.h"

#include <climits>
#include <cstdlib>

int SurfaceMakeFont(KitSurface* font, int32_t glyphCount)
{
    // The old tables go before the arguments are checked, so a call that then fails cannot leave
    // glyph positions that belong to an earlier marker row.
    if (!font)
        return 4;
    free(font->glyphX);
    free(font->glyphWidth);
    font->glyphX = nullptr;
    font->glyphWidth = nullptr;
    font->glyphCount = 0;
    if (!font->pixels || glyphCount <= 0 || glyphCount > 65536)
        return 4;
    // The tables start zeroed, and a zero width means no glyph: codes past the last run found need
    // no further marking, as every caller skips width 0.
    uint16_t* xs = static_cast<uint16_t*>(calloc(size_t(glyphCount), sizeof(uint16_t)));
    uint16_t* widths = static_cast<uint16_t*>(calloc(size_t(glyphCount), sizeof(uint16_t)));
    if (!xs || !widths) {
        free(xs);
        free(widths);
        return 2;
    }
    uint16_t key = KitColorTo565(font->colorKey);
    const uint16_t* marker = font->pixels;
    int32_t found = 0;
    // Either branch moves x itself, so the loop header has no step. With K for the key and a top
    // row K A A K B, run 0 starts at 1 with width 2, and run 1 starts at 4 with width 1, ended by
    // the right edge.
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
    // This is the count asked for, not the count found: it is the length of both tables, and
    // GlyphWidth checks codes against it.
    font->glyphCount = glyphCount;
    static uint32_t serials = 0;
    // One counter serves all fonts, so a kept picture can tell a remade or different font from the
    // one it was drawn in. Zero is skipped at wraparound because KitTextPicture uses it for "not
    // drawn yet".
    if (++serials == 0)
        ++serials;
    font->fontSerial = serials;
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

// A nonzero result also means that glyphX[code] may be read, since SurfaceMakeFont sets both
// tables together with one length. SurfaceDrawText relies on this.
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
    if (!text || !font->pixels || font->height < 2)
        return 0;
    // The pen moves in 64 bits; glyphs whose position leaves the 32-bit range are
    // outside every target and are not drawn.
    int64_t penX = x, penY = y;
    // Bytes are read unsigned so that codes 128 to 255 index the tables instead of turning
    // negative.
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
            // Right and bottom are exclusive. In a font of height 8 this takes rows 1 to 7, which
            // land on y to y + 6.
            KitRect glyph = {gx, 1, gx + w, font->height};
            SurfaceBlt(dst, int32_t(penX), int32_t(penY), font, &glyph, flags, param);
        }
        // The pen moves on even when the glyph was out of range: negative spacing can bring a
        // later one back.
        penX += int64_t(w) + font->spacingX;
    }
    return 0;
}

// The box text's glyphs cover from its origin: left, top inclusive, right,
// bottom exclusive. False when no glyph is drawn.
static bool TextBox(const KitSurface* font, const char* text, int64_t box[4])
{
    // This walk must move the pen just as SurfaceDrawText does, or kept pictures would cut glyphs
    // off. With widths 5 and 3, spacing 1 and height 8, the glyphs cover 0 to 5 and 6 to 9, giving
    // the box 0, 0, 9, 7.
    bool any = false;
    int64_t penX = 0, penY = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            penX = 0;
            penY += int64_t(font->height) + font->spacingY;
            continue;
        }
        int32_t w = GlyphWidth(font, *p);
        if (w == 0)
            continue;
        const int64_t glyph[4] = {penX, penY, penX + w, penY + font->height - 1};
        if (!any) {
            for (int i = 0; i < 4; ++i)
                box[i] = glyph[i];
        } else {
            // All four sides are compared because negative spacing can put a later glyph left of
            // or above the first.
            box[0] = glyph[0] < box[0] ? glyph[0] : box[0];
            box[1] = glyph[1] < box[1] ? glyph[1] : box[1];
            box[2] = glyph[2] > box[2] ? glyph[2] : box[2];
            box[3] = glyph[3] > box[3] ? glyph[3] : box[3];
        }
        any = true;
        penX += int64_t(w) + font->spacingX;
    }
    return any;
}

void TextPictureFree(KitTextPicture* kept)
{
    if (!kept)
        return;
    // The pixels are released before the reset overwrites the surface that holds them. The reset
    // also returns fontSerial to 0, which matches no made font, so the next kept draw starts
    // afresh.
    SurfaceFree(&kept->picture);
    *kept = KitTextPicture();
}

int SurfaceDrawTextKept(KitSurface* dst, const KitSurface* font, int32_t x, int32_t y, const char* text,
                        KitTextPicture* kept)
{
    if (!dst || !font)
        return 4;
    if (!kept || !text || !font->pixels || font->height < 2 || font->fontSerial == 0)
        return SurfaceDrawText(dst, font, x, y, text, KIT_BLT_COLORKEY);
    if (kept->fontSerial != font->fontSerial || kept->spacingX != font->spacingX ||
        kept->spacingY != font->spacingY || kept->colorKey != font->colorKey || kept->text != text) {
        TextPictureFree(kept);
        // Sizes are capped while still 64 bits wide, so a huge box cannot wrap to a small picture.
        // If creation fails, fontSerial is still 0 and the next call tries again.
        int64_t box[4] = {0, 0, 0, 0};
        if (TextBox(font, text, box)) {
            // The glyphs drawn at the same places from the box's corner, over the key.
            if (SurfaceCreate(&kept->picture, int32_t(box[2] - box[0] < 4097 ? box[2] - box[0] : 4097),
                              int32_t(box[3] - box[1] < 4097 ? box[3] - box[1] : 4097)) != 0)
                return SurfaceDrawText(dst, font, x, y, text, KIT_BLT_COLORKEY);
            SurfaceSetColorKey(&kept->picture, font->colorKey);
            KitRect all = {0, 0, kept->picture.width, kept->picture.height};
            // Filling with the key keeps the gaps between glyphs transparent when the picture is
            // blitted.
            SurfaceFillRect(&kept->picture, &all, font->colorKey, 0, 0);
            // Drawing at minus the box's corner puts the leftmost glyph at column 0. With widths 5
            // and 3 and spacing -8 the second glyph starts at -3, so the text is drawn at x = 3
            // and left records -3.
            SurfaceDrawText(&kept->picture, font, int32_t(-box[0]), int32_t(-box[1]), text, KIT_BLT_COLORKEY);
            kept->left = box[0];
            kept->top = box[1];
        }
        // Recorded for a text without glyphs too, so its empty picture counts as up to date and is
        // not worked out again.
        kept->text = text;
        kept->fontSerial = font->fontSerial;
        kept->spacingX = font->spacingX;
        kept->spacingY = font->spacingY;
        kept->colorKey = font->colorKey;
    }
    if (!kept->picture.pixels)
        return 0;
    const int64_t at[2] = {int64_t(x) + kept->left, int64_t(y) + kept->top};
    // The corner may be out of range while some glyphs are not, so the text is then drawn glyph by
    // glyph.
    if (at[0] < INT32_MIN || at[0] > INT32_MAX || at[1] < INT32_MIN || at[1] > INT32_MAX)
        return SurfaceDrawText(dst, font, x, y, text, KIT_BLT_COLORKEY);
    return SurfaceBlt(dst, int32_t(at[0]), int32_t(at[1]), &kept->picture, nullptr, KIT_BLT_COLORKEY);
}

int32_t SurfaceTextWidth(const KitSurface* font, const char* text)
{
    if (!font || !text)
        return 0;
    int64_t widest = 0, line = 0;
    bool any = false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);; ++p) {
        // The terminator closes a line just as '\n' does, so the last line is counted. Widths 5
        // and 3 with spacing 1 add up to 10, and taking off the trailing spacing leaves 9.
        if (*p == '\n' || *p == 0) {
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
        // Spacing is added before a glyph rather than after it, so line is exact at every step.
        // Widths 5 and 3 with spacing 1 give 5, then 9: a maxWidth of 8 returns length 1.
        int64_t next = any ? line + font->spacingX + w : int64_t(w);
        // Stopping at the first overflow matters with negative spacing, where a longer prefix
        // could be narrower again.
        if ((next > widest ? next : widest) > maxWidth)
            break;
        line = next;
        any = true;
    }
    return length;
}
