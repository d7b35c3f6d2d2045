#pragma once
// Subtitle texts of an exact width, to tell the line widths the callers of the
// subtitle breaker use.
#include <string>
#include <vector>

#include "kit/font.h"

// Two words, "a...a a...a" followed by what it takes to measure exactly
// `width` pixels in font (up to three narrow glyphs: codes 1 and 2, 'i', '.');
// "" when nothing tried measures it.
inline std::string TwoWordsOfWidth(const KitSurface* font, int32_t width)
{
    const char narrow[] = {'\x01', '\x02', 'i', '.'};
    std::vector<std::string> pads = {""};
    for (size_t from = 0; pads.size() < 1 + 4 + 16 + 64; ++from)
        for (char c : narrow)
            pads.push_back(pads[from] + c);
    for (int left = 1; left < 40; ++left)
        for (int right = 1; right < 40; ++right)
            for (const std::string& pad : pads) {
                const std::string text = std::string(size_t(left), 'a') + " " + std::string(size_t(right), 'a') + pad;
                if (SurfaceTextWidth(font, text.c_str()) == width)
                    return text;
            }
    return "";
}
