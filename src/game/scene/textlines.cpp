#include "game/scene/textlines.h"

#include <cstring>

#include "kit/font.h"

namespace {

// Length of the longest prefix of text[0 .. length) that SurfaceTextWidth
// measures at most width pixels wide.
uint32_t FitLength(const KitSurface* font, const char* text, uint32_t length, int32_t width)
{
    if (!font || !font->glyphWidth)
        return length;
    int64_t used = 0;
    bool any = false;
    uint32_t fit = 0;
    for (uint32_t i = 0; i < length; ++i) {
        unsigned char code = static_cast<unsigned char>(text[i]);
        int32_t w = code < font->glyphCount ? font->glyphWidth[code] : 0;
        if (w != 0) {
            used += (any ? font->spacingX : 0) + int64_t(w);
            any = true;
        }
        if (used > width)
            break;
        fit = i + 1;
    }
    return fit;
}

} // namespace

void TextLines::Append(const char* text, uint32_t length)
{
    starts.push_back(uint32_t(storage.size()));
    storage.insert(storage.end(), text, text + length);
    storage.push_back('\0');
}

void TextLines::Break(const KitSurface* font, const char* text, int32_t width, int32_t trim)
{
    storage.clear();
    starts.clear();
    const char* rest = text ? text : "";
    uint32_t length = uint32_t(strlen(rest));
    while (length > 0 && rest[length - 1] == '\r')
        --length;
    for (;;) {
        uint32_t fit = FitLength(font, rest, length, width);
        if (fit >= length)
            break;
        int64_t n = int64_t(fit) - trim;
        if (n < 1)
            n = 1;
        uint32_t space = uint32_t(n);
        while (space > 0 && rest[space - 1] != ' ')
            --space;
        // A word that fills the line exactly ends at the space after it.
        if (space == 0 && rest[n] == ' ')
            space = uint32_t(n) + 1;
        if (space > 0) {
            Append(rest, space - 1);   // the space itself is dropped
            rest += space;
            length -= space;
        } else {
            Append(rest, uint32_t(n));
            rest += n;
            length -= uint32_t(n);
        }
    }
    // A text used up by its breaks ends with its last break.
    if (length > 0 || starts.empty())
        Append(rest, length);
}
