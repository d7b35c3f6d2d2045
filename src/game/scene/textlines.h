#pragma once
// TextLines: a subtitle broken into lines that fit a width in a bitmap font.
//
// One breaker for every subtitle of the game: the dialog box of game scenes
// (300 pixels), the narration of video scenes (302 pixels, the fitting prefix
// taken one character shorter) and the help pages.
//
// While the rest of the text is wider than the width: n is the length of the
// longest prefix of the rest that fits (SurfaceTextFitLength), less `trim`
// characters; the line ends at the last space among the first n characters
// (the space is dropped) and the rest starts after it. Without a space among
// them, a space right after them ends the line there (and is dropped);
// otherwise the word breaks hard after the n characters. Every line takes at
// least one character of the text, so breaking always ends. The rest that fits
// is the last line (none when the breaks used the text up); an empty text is
// one empty line.
//
// The carriage return that ends a line of a CR LF language table is not part
// of what is shown: trailing CRs are left out before the text is measured.
//
// The lines are copies, each with its terminating zero, kept until the next
// Break; their storage is reused, so breaking the same subtitle every frame
// allocates nothing after the first frame.
#include <cstdint>
#include <vector>

struct KitSurface;

class TextLines {
public:
    // Breaks text (null: empty) for the font; width in pixels, trim as above (0
    // for dialogs and help pages, 1 for narration).
    void Break(const KitSurface* font, const char* text, int32_t width, int32_t trim = 0);
    // At least 1 after a Break.
    uint32_t Count() const { return uint32_t(starts.size()); }
    // Line j (0 .. Count - 1), zero-terminated.
    const char* Line(uint32_t j) const { return storage.data() + starts[j]; }

private:
    void Append(const char* text, uint32_t length);

    std::vector<char> storage;      // the lines one after the other, each ended by a zero
    std::vector<uint32_t> starts;   // offset of each line in storage
};
