// SurfaceBlt and SurfaceBltAlpha: the flags' arithmetic on single pixels (values
// worked out by hand), clipping at every edge against a naive reference, source
// rectangles, colour key, blits onto the same surface, and reference pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <cstring>
#include <vector>

#include "kit/surface.h"
#include "platform/kit/surface_golden.h"

namespace {

// Drives the blitters with tables of small cases and compares what they leave in the target with
// values that do not come from them. Single-pixel cases pin the arithmetic of each flag, and a
// slow loop over the source predicts where clipped pixels land. Larger scenes are matched against
// stored pictures. Each test builds its own surfaces, so no state passes from one to the next, but
// within a test the target has to be refilled before a blit whose result depends on the old
// pixels.
struct PixelCase {
    const char* name;
    uint16_t src, dst;
    // What param holds depends on the flags: a 0x00BBGGRR colour for paint and average, an opacity
    // for KIT_BLT_OPACITY alone, and with both the opacity in the top byte above the colour.
    uint32_t flags, param;
    uint16_t want;
};

// Channels are written (r, g, b) in 5, 6, 5 bits.
const PixelCase kPixelCases[] = {
    {"plain copy", 0xF800, 0x001F, 0, 0, 0xF800},
    {"key skips the key colour", 0xF800, 0x001F, KIT_BLT_COLORKEY, 0, 0x001F},
    {"key draws other colours", 0x07E0, 0x001F, KIT_BLT_COLORKEY, 0, 0x07E0},
    {"paint takes the colour", 0xF800, 0x001F, KIT_BLT_PAINT, 0x00FF00, 0x07E0},
    {"key before paint", 0xF800, 0x001F, KIT_BLT_COLORKEY | KIT_BLT_PAINT, 0x00FF00, 0x001F},
    {"average with black", 0xF800, 0x001F, KIT_BLT_AVERAGE, 0x000000, 0x7800},
    {"average black with white", 0x0000, 0x001F, KIT_BLT_AVERAGE, 0xFFFFFF, 0x7BEF},
    // (10,20,5) + (12,30,20) = (22,50,25)
    {"additive", 0x5285, 0x63D4, KIT_BLT_ADDITIVE, 0, 0xB659},
    // (20,10,20) + (20,30,5) = (31 saturated, 40, 25)
    {"additive saturates", 0xA154, 0xA3C5, KIT_BLT_ADDITIVE, 0, 0xFD19},
    // (12,30,20) - (10,40,5) = (2, 0 saturated, 15)
    {"subtractive", 0x5505, 0x63D4, KIT_BLT_SUBTRACTIVE, 0, 0x100F},
    {"additive wins over subtractive", 0x5285, 0x63D4, KIT_BLT_ADDITIVE | KIT_BLT_SUBTRACTIVE, 0, 0xB659},
    {"opacity 255 copies", 0xF800, 0x001F, KIT_BLT_OPACITY, 255, 0xF800},
    {"opacity above 255 copies", 0xF800, 0x001F, KIT_BLT_OPACITY, 1000, 0xF800},
    {"opacity 0 keeps", 0xF800, 0x001F, KIT_BLT_OPACITY, 0, 0x001F},
    {"opacity 3 keeps", 0xF800, 0x001F, KIT_BLT_OPACITY, 3, 0x001F},
    // 127 -> 16 of 32: r 31 * 16 >> 5 = 15, b likewise
    {"opacity 127 halves", 0xF800, 0x001F, KIT_BLT_OPACITY, 127, 0x780F},
    // 64 -> 8: r (31 * 8) >> 5 = 7, b (31 * 24) >> 5 = 23
    {"opacity 64", 0xF800, 0x001F, KIT_BLT_OPACITY, 64, 0x3817},
    // paint green, then half over blue: g 63 * 16 >> 5 = 31, b 15
    {"paint with opacity in the top byte", 0xF800, 0x001F, KIT_BLT_PAINT | KIT_BLT_OPACITY,
     (127u << 24) | 0x00FF00, 0x03EF},
    // (22,50,25) half over (12,30,20) = (17, 40, 22)
    {"additive then opacity", 0x5285, 0x63D4, KIT_BLT_ADDITIVE | KIT_BLT_OPACITY, 127, 0x8D16},
};

class BlitPixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(BlitPixel, FollowsTheFlags)
{
    const PixelCase& c = GetParam();
    KitSurface src, dst;
    ASSERT_EQ(SurfaceCreate(&src, 1, 1), 0);
    ASSERT_EQ(SurfaceCreate(&dst, 1, 1), 0);
    // The key is set in every case, not just the keyed ones, so "plain copy" also proves that a
    // source pixel equal to the key is drawn when KIT_BLT_COLORKEY is absent.
    SurfaceSetColorKey(&src, 0x0000FF);   // red, 0xF800
    src.pixels[0] = c.src;
    dst.pixels[0] = c.dst;
    EXPECT_EQ(SurfaceBlt(&dst, 0, 0, &src, nullptr, c.flags, c.param), 0);
    EXPECT_EQ(dst.pixels[0], c.want) << std::hex << dst.pixels[0];
    // The roto-zoom goes through the same pipeline.
    dst.pixels[0] = c.dst;
    // The target had to be put back first: in the additive case it already held 0xB659, and a
    // second blit would have added the source to that instead of to 0x63D4.
    EXPECT_EQ(SurfaceBltRotoZoom(&dst, 0, 0, &src, nullptr, 0, 65536, false, c.flags, c.param), 0);
    EXPECT_EQ(dst.pixels[0], c.want) << "roto-zoom " << std::hex << dst.pixels[0];
    SurfaceFree(&src);
    SurfaceFree(&dst);
}

// Googletest accepts only letters, digits and underscores in these names and needs them unique, so
// "opacity 64" becomes opacity_64. Two cases whose names differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Flags, BlitPixel, ::testing::ValuesIn(kPixelCases),
                         [](const ::testing::TestParamInfo<PixelCase>& info) {
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The expected values sit on both sides of a step. Alpha 3 gives A = 0 and keeps the blue; 4 gives
// A = 1, so red is 31 >> 5 = 0 and blue (31 * 31) >> 5 = 30, or 0x001E. Alpha 251 gives A = 31 and
// red 30, and from 252 on A is 32, a full copy.
struct AlphaCase {
    uint8_t alpha;
    uint16_t want;   // red over blue
};

// A = (alpha + 4) >> 3; c = (s A + d (32 - A)) >> 5.
const AlphaCase kAlphaCases[] = {
    {0, 0x001F}, {3, 0x001F}, {4, 0x001E}, {127, 0x780F}, {128, 0x780F},
    {251, 0xF000}, {252, 0xF800}, {255, 0xF800},
};

TEST(BlitAlpha, BlendsInThirtyThreeSteps)
{
    for (const AlphaCase& c : kAlphaCases) {
        KitAlphaSurface src;
        KitSurface dst;
        ASSERT_EQ(SurfaceCreate(&src.color, 1, 1), 0);
        // Alpha is a plane of its own, one byte per pixel, allocated apart from the colour surface
        // and handed over with it to AlphaSurfaceFree below.
        src.alpha = static_cast<uint8_t*>(malloc(1));
        src.alpha[0] = c.alpha;
        src.color.pixels[0] = 0xF800;
        ASSERT_EQ(SurfaceCreate(&dst, 1, 1), 0);
        dst.pixels[0] = 0x001F;
        EXPECT_EQ(SurfaceBltAlpha(&dst, 0, 0, &src, nullptr), 0);
        EXPECT_EQ(dst.pixels[0], c.want) << "alpha " << int(c.alpha);
        AlphaSurfaceFree(&src);
        SurfaceFree(&dst);
    }
}

// The naive reference: every source pixel of the rectangle, tested one by one.
void NaiveBlit(std::vector<uint16_t>& dst, int32_t dw, int32_t dh, int32_t x, int32_t y, const KitSurface& src,
               const KitRect* rect)
{
    KitRect r = rect ? *rect : KitRect{0, 0, src.width, src.height};
    // Only the source's own pixels can be drawn, so the walk stays inside it.
    for (int64_t sy = std::max(r.top, 0); sy < std::min(r.bottom, src.height); ++sy)
        for (int64_t sx = std::max(r.left, 0); sx < std::min(r.right, src.width); ++sx) {
            // The position belongs to the rectangle's own corner, even when that lies outside the
            // source: with {-6, -5, 12, 9} at (10, 10), source pixel (0, 0) lands on (16, 15). The
            // sum needs 64 bits, since subtracting a left of INT32_MIN from 10 gives 2147483658,
            // which must count as far right and not wrap into the target.
            int64_t tx = int64_t(x) + sx - r.left, ty = int64_t(y) + sy - r.top;
            if (tx < 0 || ty < 0 || tx >= dw || ty >= dh)
                continue;
            dst[size_t(ty * dw + tx)] = At(src, int32_t(sx), int32_t(sy));
        }
}

// When hasRect is false the blit gets a null rectangle, meaning the whole source, and rect is
// ignored.
struct ClipCase {
    int32_t x, y;
    bool hasRect;
    KitRect rect;
};

// The positions are tuned to a 40 by 30 source and a 64 by 48 target. (-39, -29) and (63, 47)
// leave a single pixel in a corner, while -40, -30, 64 and 48 are the first positions where
// nothing shows. Changing either size means choosing these again.
const ClipCase kClipCases[] = {
    {0, 0, false, {}},         {12, 9, false, {}},        {-7, 5, false, {}},
    {5, -9, false, {}},        {40, 5, false, {}},        {5, 30, false, {}},
    {-25, -20, false, {}},     {50, 40, false, {}},       {-39, -29, false, {}},
    {63, 47, false, {}},       {64, 0, false, {}},        {0, 48, false, {}},
    {-40, 0, false, {}},       {0, -30, false, {}},       {INT32_MIN, INT32_MIN, false, {}},
    {INT32_MAX, 3, false, {}}, {10, 10, true, {5, 4, 25, 20}},
    {-3, -2, true, {5, 4, 25, 20}}, {50, 40, true, {5, 4, 25, 20}},
    {10, 10, true, {-6, -5, 12, 9}},      // rectangle sticking out of the source
    {10, 10, true, {30, 20, 99, 99}},
    {10, 10, true, {20, 20, 10, 10}},     // empty rectangle
    {10, 10, true, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
};

TEST(Blit, ClipsAtEveryEdgeLikeTheNaiveReference)
{
    KitSurface src;
    MakeTestPicture(&src, 40, 30);
    // The target is a window into a larger buffer, so writes outside it show.
    std::vector<uint16_t> buffer(100 * 80, 0x1234);
    for (const ClipCase& c : kClipCases) {
        // Both the buffer and the prediction start from the same value, so pixels a case should
        // leave alone compare equal and nothing remains from the case before.
        std::fill(buffer.begin(), buffer.end(), 0x1234);
        KitSurface dst;
        // The window covers columns 10 to 73 and rows 10 to 57 of the 100 by 80 buffer, which
        // leaves a margin on all four sides. The vector owns these pixels, so dst is not freed.
        dst.pixels = buffer.data() + 10 * 100 + 10;
        dst.width = 64;
        dst.height = 48;
        dst.pitch = 100;
        std::vector<uint16_t> want(64 * 48, 0x1234);
        NaiveBlit(want, 64, 48, c.x, c.y, src, c.hasRect ? &c.rect : nullptr);
        EXPECT_EQ(SurfaceBlt(&dst, c.x, c.y, &src, c.hasRect ? &c.rect : nullptr), 0);
        int wrong = 0, outside = 0;
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                bool inside = x >= 10 && x < 74 && y >= 10 && y < 58;
                uint16_t got = buffer[size_t(y * 100 + x)];
                if (inside && got != want[size_t((y - 10) * 64 + x - 10)])
                    ++wrong;
                if (!inside && got != 0x1234)
                    ++outside;
            }
        EXPECT_EQ(wrong, 0) << "at " << c.x << ", " << c.y;
        EXPECT_EQ(outside, 0) << "at " << c.x << ", " << c.y;
    }
    SurfaceFree(&src);
}

TEST(Blit, OntoItselfReadsTheSourceAsItWas)
{
    KitSurface s, copy, want;
    MakeTestPicture(&s, 40, 30);
    MakeTestPicture(&copy, 40, 30);
    MakeTestPicture(&want, 40, 30);
    // Source and target overlap, shifted by 3 columns and 2 rows. A simple forward walk would
    // write (4, 3) onto (7, 5) before reading (7, 5) as a source pixel, and so repeat parts of the
    // picture.
    KitRect r = {4, 3, 30, 24};
    for (int flags : {0, int(KIT_BLT_COLORKEY), int(KIT_BLT_ADDITIVE)}) {
        // Both pictures are restored from copy, which is never drawn on, because the previous
        // round changed them. The expected picture then takes its pixels from copy, where no
        // overlap can arise.
        SurfaceBlt(&want, 0, 0, &copy, nullptr);
        SurfaceBlt(&s, 0, 0, &copy, nullptr);
        SurfaceBlt(&want, 7, 5, &copy, &r, uint32_t(flags));
        SurfaceBlt(&s, 7, 5, &s, &r, uint32_t(flags));
        // Comparing the whole block at once relies on rows of 40 pixels lying back to back, with
        // no padding between them.
        EXPECT_EQ(memcmp(s.pixels, want.pixels, 40 * 30 * 2), 0) << "flags " << flags;
    }
    SurfaceFree(&s);
    SurfaceFree(&copy);
    SurfaceFree(&want);
}

TEST(Blit, EmptyAndMissingSurfaces)
{
    KitSurface empty, dst;
    ASSERT_EQ(SurfaceCreate(&dst, 4, 4), 0);
    // A surface without pixels is valid input on either side and gives 0; only a null surface
    // pointer is an error, reported as 4.
    EXPECT_EQ(SurfaceBlt(&dst, 0, 0, &empty, nullptr), 0);   // draws nothing
    EXPECT_EQ(SurfaceBlt(&empty, 0, 0, &dst, nullptr), 0);
    EXPECT_EQ(SurfaceBlt(nullptr, 0, 0, &dst, nullptr), 4);
    EXPECT_EQ(SurfaceBlt(&dst, 0, 0, nullptr, nullptr), 4);
    KitAlphaSurface emptyAlpha;
    EXPECT_EQ(SurfaceBltAlpha(&dst, 0, 0, &emptyAlpha, nullptr), 0);
    EXPECT_EQ(SurfaceBltAlpha(&dst, 0, 0, nullptr, nullptr), 4);
    SurfaceFree(&dst);
}

// One picture of every flag, keyed and clipped, for the eye and to the pixel.
TEST(Blit, ReferencePictures)
{
    KitSurface src, dst;
    MakeTestPicture(&src, 40, 30);
    ASSERT_EQ(SurfaceCreate(&dst, 160, 100), 0);
    FillPixels(&dst, Rgb565(90, 120, 150));
    const uint32_t flags[] = {0, KIT_BLT_COLORKEY, KIT_BLT_PAINT | KIT_BLT_COLORKEY, KIT_BLT_AVERAGE,
                              KIT_BLT_OPACITY, KIT_BLT_ADDITIVE, KIT_BLT_SUBTRACTIVE,
                              KIT_BLT_AVERAGE | KIT_BLT_OPACITY | KIT_BLT_COLORKEY};
    // Paired with flags by index, so the two arrays must keep the same order and length. The last
    // entry combines opacity 160 with the colour red.
    const uint32_t params[] = {0, 0, 0x00FFFF, 0xFF0000, 100, 0, 0, (160u << 24) | 0x0000FF};
    // Eight cells, four to a row. The last column starts at 122 and the source is 40 wide, so it
    // runs to 162 and loses two columns at the target's right edge.
    for (int i = 0; i < 8; ++i)
        SurfaceBlt(&dst, (i % 4) * 40 + 2, (i / 4) * 34 + 2, &src, nullptr, flags[i], params[i]);
    KitRect part = {8, 6, 36, 26};
    // Part is 28 by 20, and ten of its columns fall off the left. The unkeyed blit after it is cut
    // at the right and the bottom, with 15 columns and 20 rows left.
    SurfaceBlt(&dst, -10, 75, &src, &part, KIT_BLT_COLORKEY);
    SurfaceBlt(&dst, 145, 80, &src, nullptr);
    ExpectGolden(dst, "blit_flags");

    // Alpha: a horizontal ramp of alpha over the target, clipped at the right.
    KitAlphaSurface a;
    MakeTestPicture(&a.color, 40, 30);
    a.alpha = static_cast<uint8_t*>(malloc(40 * 30));
    // Every row runs from 0 in column 0 to exactly 255 in column 39, so the ramp includes both the
    // untouched and the fully copied end.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            a.alpha[y * 40 + x] = uint8_t(x * 255 / 39);
    FillPixels(&dst, Rgb565(0, 0, 255));
    SurfaceBltAlpha(&dst, 10, 10, &a, nullptr);
    SurfaceBltAlpha(&dst, 130, 60, &a, nullptr);
    // Only the last 8 of the 28 columns reach the target, source columns 28 to 35. Alpha must be
    // read from the same offset as the colour, so the visible strip starts at 183 and not at the
    // ramp's beginning.
    SurfaceBltAlpha(&dst, -20, 70, &a, &part);
    ExpectGolden(dst, "blit_alpha");
    AlphaSurfaceFree(&a);
    SurfaceFree(&src);
    SurfaceFree(&dst);
}

}  // namespace
