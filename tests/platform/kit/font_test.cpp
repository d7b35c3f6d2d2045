// Fonts: scanning the marker row, fonts with fewer glyphs than asked, text width,
// drawing (marker row not drawn, new lines, spacing) and the built-in debug font.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "kit/display.h"
#include "kit/font.h"
#include "kit/surface.h"
#include "platform/kit/surface_golden.h"

namespace {

const uint16_t kKey = 0xF81F;   // magenta

// A font picture of 7 rows (marker row and 6 glyph rows) whose glyph n is
// widths[n] columns wide, followed by one key column. Glyph n is a filled box
// of colour n * 0x0841 + 0x2000 with a key-coloured hole, so glyphs tell apart.
void MakeFontPicture(KitSurface* font, const std::vector<int32_t>& widths, bool closeLast = true)
{
    int32_t total = 0;
    for (int32_t w : widths)
        total += w + 1;
    if (!closeLast)
        total -= 1;
    ASSERT_EQ(SurfaceCreate(font, total, 7), 0);
    FillPixels(font, kKey);
    int32_t x = 0;
    for (size_t n = 0; n < widths.size(); ++n) {
        for (int32_t i = 0; i < widths[n]; ++i, ++x) {
            font->pixels[x] = 0xFFFF;   // marker
            for (int32_t row = 1; row < 7; ++row)
                font->pixels[row * font->pitch + x] = (row == 3 && i == 1) ? kKey : uint16_t(n * 0x0841 + 0x2000);
        }
        ++x;
    }
}

TEST(Font, ScansRunsOfTheMarkerRow)
{
    KitSurface font;
    MakeFontPicture(&font, {2, 3, 1, 4}, false);   // the last run ends at the right edge
    SurfaceSetColorKey(&font, 0xFF00FF);
    ASSERT_EQ(SurfaceMakeFont(&font, 256), 0);
    EXPECT_EQ(font.glyphCount, 256);
    const int32_t xs[] = {0, 3, 7, 9}, ws[] = {2, 3, 1, 4};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(font.glyphX[n], xs[n]) << n;
        EXPECT_EQ(font.glyphWidth[n], ws[n]) << n;
    }
    // Codes beyond the runs found have no glyph.
    EXPECT_EQ(font.glyphWidth[4], 0);
    EXPECT_EQ(font.glyphWidth[255], 0);
    // Asking for fewer glyphs keeps only those.
    ASSERT_EQ(SurfaceMakeFont(&font, 2), 0);
    EXPECT_EQ(SurfaceTextWidth(&font, "\x02\x03"), 0);
    EXPECT_EQ(SurfaceTextWidth(&font, "\x01"), 3);
    SurfaceFree(&font);
}

// The demo's subtitle font, loaded as the game loads it: exactly 256 runs, the last
// one closed by a key column, so every character code 0..255 has its glyph.
TEST(Font, DemoFontScansToAllTwoHundredFiftySixGlyphs)
{
    KitSurface font;
    std::string path = std::string(K2_SOURCE_DIR) + "/demo/assets/graphics/font.bmp";
    ASSERT_EQ(DisplayLoadSurfaceFileA(nullptr, &font, path.c_str()), 0) << path;
    ASSERT_EQ(SurfaceSetColorKey(&font, 0xFF00FF), 0);
    ASSERT_EQ(SurfaceMakeFont(&font, 257), 0);
    for (int n = 0; n < 256; ++n)
        EXPECT_GT(font.glyphWidth[n], 0) << "glyph " << n;
    EXPECT_EQ(font.glyphWidth[256], 0);   // no 257th run
    int32_t end = font.glyphX[255] + font.glyphWidth[255];
    ASSERT_LT(end, font.width);
    EXPECT_EQ(font.pixels[end], kKey);
    SurfaceFree(&font);
}

// The font the measuring tests share: 70 glyphs, 4 columns wide but for 'A' (5),
// 'B' (3) and the space (2), one column of spacing after every glyph and one
// row between lines.
void MakeMeasuringFont(KitSurface* font)
{
    std::vector<int32_t> widths(70, 4);
    widths['A'] = 5;
    widths['B'] = 3;
    widths[' '] = 2;
    MakeFontPicture(font, widths);
    ASSERT_EQ(SurfaceMakeFont(font, 256), 0);
    ASSERT_EQ(SurfaceSetFontSpacing(font, 1, 1), 0);
}

TEST(Font, TextWidthCountsSpacingBetweenGlyphs)
{
    KitSurface font;
    ASSERT_NO_FATAL_FAILURE(MakeMeasuringFont(&font));
    struct Case { const char* text; int32_t width; };
    const Case cases[] = {
        {"", 0}, {"A", 5}, {"AB", 9}, {"A B", 12}, {"ABA", 15},
        {"AB\nABA", 15}, {"ABA\nA", 15}, {"\n", 0},
        {"A\x7F", 5},                  // code 127 has no glyph in a 70-glyph font
        {"\xC8", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SurfaceTextWidth(&font, c.text), c.width) << '"' << c.text << '"';
    EXPECT_EQ(SurfaceTextWidth(&font, nullptr), 0);
    EXPECT_EQ(SurfaceTextWidth(nullptr, "A"), 0);
    SurfaceFree(&font);
}

// The longest fitting prefix, in one pass, must agree with measuring every prefix
// with SurfaceTextWidth: the spacing counts only between glyphs, a glyph that
// exactly reaches the width fits, codes without a glyph always fit, and a line
// break starts measuring a new line without forgetting the widest one.
TEST(Font, FitLengthIsTheLongestPrefixThatMeasuresWithinTheWidth)
{
    KitSurface font;
    ASSERT_NO_FATAL_FAILURE(MakeMeasuringFont(&font));
    struct Case { const char* text; int32_t maxWidth; size_t length; };
    const Case cases[] = {
        {"", 10, 0},
        {"ABA", 15, 3},        // exactly the width
        {"ABA", 14, 2},        // "AB" is 9, "ABA" 15
        {"ABA", 4, 0},         // not even the first glyph
        {"A B A", 12, 3},      // "A B" is 12; the space after it would make 15
        {"A\x7F\x7F", 5, 3},  // codes without a glyph take no room
        {"ABA\nA", 15, 5},     // a short second line fits beside the widest
        {"A\nABAB", 15, 5},    // the second line is measured on its own
        {"AB", -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SurfaceTextFitLength(&font, c.text, c.maxWidth), c.length) << '"' << c.text << '"';
        // The reference: every prefix measured on its own.
        std::string text = c.text;
        size_t longest = 0;
        for (size_t n = 1; n <= text.size() && SurfaceTextWidth(&font, text.substr(0, n).c_str()) <= c.maxWidth; ++n)
            longest = n;
        EXPECT_EQ(SurfaceTextFitLength(&font, c.text, c.maxWidth), longest) << '"' << c.text << '"';
    }
    EXPECT_EQ(SurfaceTextFitLength(&font, nullptr, 100), 0u);
    EXPECT_EQ(SurfaceTextFitLength(nullptr, "AB", 0), 2u);   // no font: nothing takes room
    SurfaceFree(&font);
}

TEST(Font, DrawsGlyphsWithoutTheMarkerRow)
{
    KitSurface font, dst;
    std::vector<int32_t> widths(70, 3);
    MakeFontPicture(&font, widths);
    ASSERT_EQ(SurfaceMakeFont(&font, 256), 0);
    SurfaceSetFontSpacing(&font, 2, 3);
    ASSERT_EQ(SurfaceCreate(&dst, 60, 40), 0);
    FillPixels(&dst, 0x0000);
    ASSERT_EQ(SurfaceDrawText(&dst, &font, 4, 5, "AB\nC"), 0);
    uint16_t a = uint16_t('A' * 0x0841 + 0x2000), b = uint16_t('B' * 0x0841 + 0x2000);
    uint16_t c = uint16_t('C' * 0x0841 + 0x2000);
    EXPECT_EQ(At(dst, 4, 5), a);          // glyph row 1 lands on y
    EXPECT_EQ(At(dst, 4, 10), a);         // glyph row 6 on y + 5
    EXPECT_EQ(At(dst, 4, 11), 0);         // nothing below: the height is 7 with the marker
    EXPECT_EQ(At(dst, 4, 4), 0);          // the marker row is not drawn
    EXPECT_EQ(At(dst, 5, 7), 0);          // the key-coloured hole is skipped
    EXPECT_EQ(At(dst, 9, 5), b);          // 3 wide + spacing 2
    EXPECT_EQ(At(dst, 8, 5), 0);
    EXPECT_EQ(At(dst, 4, 15), c);         // next line: 7 + spacing 3 lower
    ExpectGolden(dst, "font_text");
    // An empty or glyph-less font draws nothing; a null text is nothing.
    KitSurface empty;
    EXPECT_EQ(SurfaceMakeFont(&empty, 256), 4);
    EXPECT_EQ(SurfaceDrawText(&dst, &empty, 0, 0, "AB"), 0);
    EXPECT_EQ(SurfaceDrawText(&dst, &font, 0, 0, nullptr), 0);
    EXPECT_EQ(SurfaceDrawText(&dst, &font, INT32_MAX, INT32_MIN, "ABC\nABC"), 0);
    EXPECT_EQ(SurfaceMakeFont(&font, 0), 4);
    EXPECT_EQ(SurfaceTextWidth(&font, "AB"), 0);
    SurfaceFree(&font);
    SurfaceFree(&dst);
}

// A target whose every pixel differs, so that what a text leaves shows.
void FillPattern(KitSurface* target)
{
    for (int32_t y = 0; y < target->height; ++y)
        for (int32_t x = 0; x < target->width; ++x)
            target->pixels[y * target->pitch + x] = uint16_t((x * 2731 + y * 977) ^ 0x5A5A);
}

// Draws text both ways onto patterned 40 x 30 targets: glyph by glyph, and
// through kept; the pixels that differ.
int DifferencesFromKept(const KitSurface& font, int32_t x, int32_t y, const char* text, KitTextPicture* kept)
{
    KitSurface direct, cached;
    if (SurfaceCreate(&direct, 40, 30) != 0 || SurfaceCreate(&cached, 40, 30) != 0)
        return -1;
    FillPattern(&direct);
    FillPattern(&cached);
    SurfaceDrawText(&direct, &font, x, y, text, KIT_BLT_COLORKEY);
    SurfaceDrawTextKept(&cached, &font, x, y, text, kept);
    int differ = 0;
    for (int32_t i = 0; i < 40 * 30; ++i)
        differ += direct.pixels[i] != cached.pixels[i];
    SurfaceFree(&direct);
    SurfaceFree(&cached);
    return differ;
}

// A kept text draws what its glyphs draw: lines, spacing that overlaps glyphs
// (the later one wins, its key-coloured hole shows the earlier one), codes
// without glyphs, texts that draw nothing, and texts cut by every edge; drawn
// twice, the second time from the picture kept.
TEST(Font, AKeptTextDrawsWhatItsGlyphsDraw)
{
    struct Case {
        const char* name;
        const char* text;
        int32_t spacingX, spacingY, x, y;
    } cases[] = {
        {"one line", "\x01\x02\x03", 1, 1, 3, 2},
        {"lines", "\x01\x02\n\x03\n\n\x00", 2, 3, 5, 1},
        {"overlapping glyphs", "\x01\x02\x03\x02", -2, 0, 6, 6},
        {"lines going up", "\x01\n\x02\x03", 1, -12, 8, 20},
        {"a new line first", "\n\x02", 0, 0, 1, 1},
        {"codes without glyphs", "\x09\x01\x07\x02", 1, 0, 2, 3},
        {"nothing drawn", "\x09\x08", 1, 0, 2, 3},
        {"empty", "", 1, 0, 2, 3},
        {"cut on the left and top", "\x01\x02\n\x03", 1, 1, -4, -3},
        {"cut on the right and bottom", "\x01\x02\x03\x01\x02\x03\n\x01\x02\x03", 1, 1, 30, 22},
        {"off the target", "\x01\x02", 1, 1, -200, 100},
        {"far off", "\x01\x02\n\x01", 1, 1, INT32_MAX - 3, INT32_MIN},
    };
    KitSurface font;
    MakeFontPicture(&font, {3, 4, 2, 5});
    ASSERT_EQ(SurfaceMakeFont(&font, 256), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceSetFontSpacing(&font, c.spacingX, c.spacingY);
        KitTextPicture kept;
        EXPECT_EQ(DifferencesFromKept(font, c.x, c.y, c.text, &kept), 0) << "first, drawn into the picture";
        EXPECT_EQ(DifferencesFromKept(font, c.x, c.y, c.text, &kept), 0) << "again, from the picture";
        EXPECT_EQ(DifferencesFromKept(font, c.x + 1, c.y + 2, c.text, &kept), 0) << "elsewhere";
        TextPictureFree(&kept);
    }
    SurfaceFree(&font);
}

// One kept picture follows what it draws: another text, the font's spacing or
// key colour, or the font made again over changed pixels at the same address
// (a reload).
TEST(Font, AKeptTextIsDrawnAgainWhenItsTextOrFontChanges)
{
    KitSurface font;
    MakeFontPicture(&font, {3, 4, 2, 5});
    ASSERT_EQ(SurfaceMakeFont(&font, 256), 0);
    SurfaceSetFontSpacing(&font, 1, 1);
    KitTextPicture kept;
    const struct Step {
        const char* name;
        std::function<void()> change;
        const char* text;
    } steps[] = {
        {"first", [] {}, "\x01\x02"},
        {"another text", [] {}, "\x02\x01\x03"},
        {"two lines", [] {}, "\x03\x01\n\x02"},
        // From here on each step changes one thing and keeps the text.
        {"the spacing along x", [&] { SurfaceSetFontSpacing(&font, -1, 1); }, "\x03\x01\n\x02"},
        {"the spacing along y", [&] { SurfaceSetFontSpacing(&font, -1, 3); }, "\x03\x01\n\x02"},
        {"the font made again", [&] {
             for (int32_t i = font.pitch; i < font.pitch * font.height; ++i)
                 if (font.pixels[i] != kKey)
                     font.pixels[i] = uint16_t(font.pixels[i] ^ 0x0F0F);
             ASSERT_EQ(SurfaceMakeFont(&font, 256), 0);
         }, "\x03\x01\n\x02"},
        {"the key colour", [&] { SurfaceSetColorKey(&font, 0x000000); }, "\x03\x01\n\x02"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(DifferencesFromKept(font, 4, 4, step.text, &kept), 0);
    }
    TextPictureFree(&kept);
    // Without a picture to keep, or without a font, it draws as the glyphs do.
    EXPECT_EQ(DifferencesFromKept(font, 4, 4, "\x01", nullptr), 0);
    KitSurface target;
    ASSERT_EQ(SurfaceCreate(&target, 4, 4), 0);
    EXPECT_EQ(SurfaceDrawTextKept(&target, nullptr, 0, 0, "\x01", &kept), 4);
    EXPECT_EQ(SurfaceDrawTextKept(nullptr, &font, 0, 0, "\x01", &kept), 4);
    SurfaceFree(&target);
    SurfaceFree(&font);
}

TEST(Font, DebugFontIsReady)
{
    const KitSurface* font = KitDebugFont();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->pixels, nullptr);
    EXPECT_EQ(font, KitDebugFont());
    EXPECT_EQ(SurfaceTextWidth(font, "FPS 60"), 6 * 3 + 5);
    EXPECT_EQ(SurfaceTextWidth(font, "fps 60"), 6 * 3 + 5);
    EXPECT_EQ(SurfaceTextWidth(font, "\x01\x80"), 0);
    KitSurface dst;
    ASSERT_EQ(SurfaceCreate(&dst, 200, 30), 0);
    FillPixels(&dst, Rgb565(0, 0, 120));
    SurfaceDrawText(&dst, font, 2, 2, " !\"#$%&'()*+,-./0123456789:;<=>?");
    SurfaceDrawText(&dst, font, 2, 9, "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_");
    SurfaceDrawText(&dst, font, 2, 16, "`abcdefghijklmnopqrstuvwxyz{|}~\nFPS 60.0");
    ExpectGolden(dst, "font_debug");
    SurfaceFree(&dst);
}

}  // namespace
