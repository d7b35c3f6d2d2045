// KitDebugFont: the display's built-in 3 x 5 font for debug text, made in code.
#include <cstdlib>

#include "kit/font.h"

namespace {

// Glyphs of the codes 32 .. 95, then ` { | } ~. Each is five rows, top first, of
// three pixels: one octal digit per row, 4 the left pixel, 1 the right one.
const char* const kGlyphs[] = {
    "00000", "22202", "55000", "57575", "36236", "51245", "25253", "22000",  //  !"#$%&'
    "12221", "42224", "05250", "02720", "00024", "00700", "00002", "11244",  // ()*+,-./
    "75557", "26227", "71747", "71317", "55711", "74717", "74757", "71122",  // 01234567
    "75757", "75717", "02020", "02024", "12421", "07070", "42124", "71202",  // 89:;<=>?
    "75647", "25755", "65656", "34443", "65556", "74647", "74644", "34553",  // @ABCDEFG
    "55755", "72227", "11153", "55655", "44447", "57755", "65555", "25552",  // HIJKLMNO
    "65644", "25563", "65655", "34716", "72222", "55557", "55552", "55775",  // PQRSTUVW
    "55255", "55222", "71247", "64446", "44211", "31113", "25000", "00007",  // XYZ[\]^_
    "42000", "32623", "22222", "62326", "03600",                             // `{|}~
};
constexpr int kGlyphCount = int(sizeof(kGlyphs) / sizeof(kGlyphs[0]));
constexpr int32_t kCell = 4;   // three glyph columns and one key column

// Index into kGlyphs of a printable code, -1 for codes without a glyph.
int GlyphIndex(int code)
{
    if (code >= 'a' && code <= 'z')
        code -= 'a' - 'A';
    if (code >= 32 && code <= 96)
        return code - 32;
    if (code >= 123 && code <= 126)
        return 65 + (code - 123);
    return -1;
}

struct DebugFont {
    KitSurface surface;
    DebugFont()
    {
        if (SurfaceCreate(&surface, kGlyphCount * kCell, 6) != 0)
            return;
        uint16_t key = KitColorTo565(surface.colorKey), white = 0xFFFF;
        for (int32_t i = 0; i < surface.width * surface.height; ++i)
            surface.pixels[i] = key;
        for (int g = 0; g < kGlyphCount; ++g) {
            for (int col = 0; col < 3; ++col) {
                surface.pixels[g * kCell + col] = white;   // marker row
                for (int row = 0; row < 5; ++row) {
                    int bits = kGlyphs[g][row] - '0';
                    if (bits & (4 >> col))
                        surface.pixels[(row + 1) * surface.pitch + g * kCell + col] = white;
                }
            }
        }
        // Codes map to glyphs directly (the marker row holds only the printable ones).
        surface.glyphX = static_cast<uint16_t*>(calloc(256, sizeof(uint16_t)));
        surface.glyphWidth = static_cast<uint16_t*>(calloc(256, sizeof(uint16_t)));
        if (!surface.glyphX || !surface.glyphWidth) {
            SurfaceFree(&surface);
            return;
        }
        for (int code = 0; code < 256; ++code) {
            int g = GlyphIndex(code);
            if (g < 0)
                continue;
            surface.glyphX[code] = uint16_t(g * kCell);
            surface.glyphWidth[code] = 3;
        }
        surface.glyphCount = 256;
        SurfaceSetFontSpacing(&surface, 1, 1);
    }
    ~DebugFont() { SurfaceFree(&surface); }
};

}  // namespace

const KitSurface* KitDebugFont()
{
    static DebugFont font;
    return &font.surface;
}
