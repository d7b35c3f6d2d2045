#pragma once
// Breaking a subtitle into lines that fit a width in the game's font: one
// breaker for the dialog box of game scenes (300 pixels), the narration of
// video scenes (302 pixels, the fitting prefix taken one character shorter)
// and the help pages.
//
// While the rest of the text does not fit, take n = the length of the longest
// prefix of the rest that fits (SurfaceTextFitLength) minus `shorten`, break at
// the last space among its first n characters (the space is dropped) and go on
// after it. Without a space among them, a space right after them, or right
// after the whole fitting prefix, ends the line there (and is dropped), so a
// word that fills the line exactly does not push a space onto the next one.
// Otherwise the word is cut after the longest prefix that fits (at least one
// character), so every line but such a cut fits and the text always comes to
// an end. The last line is the rest that fits.
//
// The carriage return that ends a line of a CR LF language table is not part
// of what is shown: trailing CRs are left out before the text is measured.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/font.h"
#include "kit/surface.h"

struct SubtitleLine {
    size_t offset;   // first character in the text
    size_t length;   // characters, the breaking space excluded
};

// Replaces *lines with the lines of text (none for an empty or null text).
void WrapSubtitle(const KitSurface* font, const char* text, int32_t maxWidth, size_t shorten,
                  std::vector<SubtitleLine>* lines);

// The pictures of a subtitle's lines, kept from frame to frame: a line shown for
// many frames is drawn from one picture (KitTextPicture, kit/font.h) instead of
// glyph by glyph, with the same pixels. Each line number keeps its own picture,
// drawn again when its text changes.
class SubtitlePictures {
public:
    SubtitlePictures() = default;
    ~SubtitlePictures();
    SubtitlePictures(const SubtitlePictures&) = delete;
    SubtitlePictures& operator=(const SubtitlePictures&) = delete;

    // SurfaceDrawText(target, font, x, y, text, KIT_BLT_COLORKEY) for line j.
    void DrawLine(KitSurface* target, const KitSurface* font, int32_t x, int32_t y, size_t j, const char* text);

private:
    std::vector<KitTextPicture> lines;
};
