#pragma once
// Breaking a subtitle into lines that fit a width in the game's font, as the
// dialog and narration drawers do.
//
// While the rest of the text does not fit, take n = the length of the longest
// prefix of the rest that fits (SurfaceTextFitLength) minus `shorten`, break at
// the last space among its first n characters (the space is dropped) and go on
// after it. A word with no space to break at is cut after the longest prefix
// that fits (at least one character), so every line but such a cut fits and
// the text always comes to an end. The last line is the rest that fits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/surface.h"

struct SubtitleLine {
    size_t offset;   // first character in the text
    size_t length;   // characters, the breaking space excluded
};

// Replaces *lines with the lines of text (none for an empty or null text).
void WrapSubtitle(const KitSurface* font, const char* text, int32_t maxWidth, size_t shorten,
                  std::vector<SubtitleLine>* lines);
