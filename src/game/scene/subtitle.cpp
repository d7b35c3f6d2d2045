// WrapSubtitle: subtitle lines that fit a width; the pictures kept of them.
#include "game/scene/subtitle.h"

#include <cstring>

#include "kit/font.h"

void WrapSubtitle(const KitSurface* font, const char* text, int32_t maxWidth, size_t shorten,
                  std::vector<SubtitleLine>* lines)
{
    lines->clear();
    if (!text)
        return;
    size_t total = strlen(text);
    while (total > 0 && text[total - 1] == '\r')
        --total;
    size_t start = 0;
    while (start < total) {
        const char* rest = text + start;
        const size_t left = total - start;
        size_t fit = SurfaceTextFitLength(font, rest, maxWidth);
        if (fit >= left) {
            lines->push_back({start, left});
            break;
        }
        // For "aaa bbb ccc" with 8 characters fitting, shorten 0 finds the second space and gives
        // "aaa bbb", while shorten 1 leaves n = 7, finds only the first space and gives "aaa".
        size_t n = fit > shorten ? fit - shorten : 0;
        size_t space = n;
        while (space > 0 && rest[space - 1] != ' ')
            --space;
        // Here space is one past the blank, with 0 meaning none. Reading rest[n] or rest[fit]
        // stays inside the text because fit is less than left.
        if (space == 0 && n > 0 && rest[n] == ' ')
            space = n + 1;
        else if (space == 0 && fit > 0 && rest[fit] == ' ')
            space = fit + 1;
        if (space > 0) {
            lines->push_back({start, space - 1});
            start += space;
        } else {
            // Taking at least one character moves start forward even when not a single glyph fits,
            // so the loop ends.
            size_t cut = fit > 0 ? fit : 1;
            lines->push_back({start, cut});
            start += cut;
        }
    }
}

SubtitlePictures::~SubtitlePictures()
{
    // The vector only drops its elements; the pictures they hold are released by this call.
    for (KitTextPicture& line : lines)
        TextPictureFree(&line);
}

void SubtitlePictures::DrawLine(KitSurface* target, const KitSurface* font, int32_t x, int32_t y, size_t j,
                                const char* text)
{
    // The list only grows, so a shorter subtitle leaves the pictures of higher line numbers in
    // place.
    if (j >= lines.size())
        lines.resize(j + 1);
    SurfaceDrawTextKept(target, font, x, y, text, &lines[j]);
}
