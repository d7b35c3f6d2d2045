// Breaks arbitrary text into subtitle lines and draws them in the dialog box.
// The first two bytes choose the width (0..510 pixels) and the characters the
// fitting prefix is shortened by (0..3); the rest is the text. The font has
// glyphs of 0 to 6 pixels by character code and a spacing of 1. The lines must
// lie in the text, in order, without overlap, and leave out nothing but the
// spaces they break at and the text's trailing CRs; every line of more than one
// character fits, and the box stays on the screen.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "game/scene/dialog.h"
#include "game/scene/subtitle.h"
#include "kit/font.h"
#include "kit/surface.h"

namespace {

const KitSurface* Font()
{
    static KitSurface font;
    if (!font.pixels) {
        int32_t total = 0;
        for (int code = 0; code < 256; ++code)
            total += code % 7 + 1;
        Check(SurfaceCreate(&font, total, 8) == 0);
        const uint16_t key = KitColorTo565(0xFF00FF);
        int32_t x = 0;
        for (int code = 0; code < 256; ++code) {
            x += code % 7;   // the glyph's columns stay black (not the key)
            for (int32_t y = 0; y < font.height; ++y)
                font.pixels[y * font.pitch + x] = key;
            ++x;
        }
        Check(SurfaceMakeFont(&font, 256) == 0);
        SurfaceSetFontSpacing(&font, 1, 1);
    }
    return &font;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t width = int32_t(data[0]) * 2;
    const size_t shorten = data[1] % 4;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    text = text.substr(0, text.find('\0'));
    size_t shown = text.size();
    while (shown > 0 && text[shown - 1] == '\r')
        --shown;

    const KitSurface* font = Font();
    std::vector<SubtitleLine> lines;
    WrapSubtitle(font, text.c_str(), width, shorten, &lines);
    Check(lines.size() <= shown);
    size_t next = 0;
    for (size_t j = 0; j < lines.size(); ++j) {
        const SubtitleLine& line = lines[j];
        Check(line.offset >= next && line.offset + line.length <= shown);
        // Only a breaking space lies between two lines.
        Check(line.offset == next || (line.offset == next + 1 && text[next] == ' '));
        std::string part = text.substr(line.offset, line.length);
        Check(part.size() <= 1 || SurfaceTextWidth(font, part.c_str()) <= width);
        Check(line.length > 0 || (line.offset > 0 && text[line.offset - 1] == ' ') ||
              (line.offset < shown && text[line.offset] == ' '));
        next = line.offset + line.length;
    }
    Check(next == shown || (next + 1 == shown && text[next] == ' '));

    static KitSurface screen;
    if (!screen.pixels)
        Check(SurfaceCreate(&screen, 320, 240) == 0);
    KitRect box = DrawSubtitleBox(&screen, font, text.c_str(), lines);
    Check(box.left == 4 && box.right == 316 && box.bottom == 236);
    Check(box.top >= 0 && box.top <= 236);
    return 0;
}
