// SurfaceBltAlpha, the colour-keyed SurfaceBlt and the constant-opacity fill on
// the rows that their fast paths treat apart: runs of transparent, opaque and blended pixels that start and
// end inside groups and across them, rows shorter than a group, rows that end at
// a picture's right edge, all clipped at every side. Each result is compared with
// a pixel-by-pixel reference of the documented arithmetic, on a target that is a
// window into a larger buffer (writes outside it show) and on a target of exactly
// its size (reads or writes past it are caught by the sanitizers).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/alpha_spans.h"
#include "kit/surface.h"
#include "platform/kit/surface_golden.h"

namespace {

constexpr int32_t kSrcW = 155, kSrcH = 9;    // not a multiple of any group width
constexpr int32_t kDstW = 200, kDstH = 30;
constexpr uint16_t kKey = 0xF81F;            // the default key, magenta

// Runs of alpha: wholly transparent and wholly opaque groups, the edges of the
// 0 and 32 steps (3 and 4, 251 and 252), and blends, with lengths that cross
// sixteen-pixel groups in every way; long transparent stretches, one broken by a
// single blended pixel. Each row starts further along the pattern.
uint8_t RunAlpha(int32_t x, int32_t y)
{
    static const struct {
        int32_t length;
        uint8_t alpha;
    } kRuns[] = {{16, 0}, {1, 255}, {15, 3},  {33, 255}, {2, 128}, {31, 0},   {7, 252},
                 {17, 4},  {48, 0}, {8, 251}, {24, 252}, {5, 200}, {8, 4},    {24, 3},
                 {20, 0}, {9, 255}, {70, 0},   {1, 100}, {90, 3}};
    int32_t total = 0;
    for (const auto& r : kRuns)
        total += r.length;
    int32_t p = (x + y * 53) % total;
    for (const auto& r : kRuns) {
        if (p < r.length)
            return r.alpha;
        p -= r.length;
    }
    return 0;
}

// The source: the test picture with the alpha runs, its last row blended pixel
// by pixel with values of every kind.
void MakeRunPicture(KitAlphaSurface* a)
{
    MakeTestPicture(&a->color, kSrcW, kSrcH);
    a->alpha = static_cast<uint8_t*>(malloc(size_t(kSrcW) * kSrcH));
    uint32_t state = 7;
    for (int32_t y = 0; y < kSrcH; ++y)
        for (int32_t x = 0; x < kSrcW; ++x) {
            state = state * 1664525u + 1013904223u;
            a->alpha[y * kSrcW + x] = y == kSrcH - 1 ? uint8_t(state >> 24) : RunAlpha(x, y);
        }
}

// A target background that differs at every pixel, so that blends show.
uint16_t Background(int32_t x, int32_t y)
{
    return uint16_t((x * 2731 + y * 977) ^ 0x5A5A);
}

// One pixel blended: A = (alpha + 4) >> 3, each channel (s A + d (32 - A)) >> 5.
uint16_t BlendRef(uint16_t s, uint16_t d, uint8_t alpha)
{
    uint32_t A = (alpha + 4u) >> 3;
    auto channel = [&](int shift, uint32_t mask) {
        uint32_t cs = (s >> shift) & mask, cd = (d >> shift) & mask;
        return ((cs * A + cd * (32 - A)) >> 5) << shift;
    };
    return uint16_t(channel(11, 31) | channel(5, 63) | channel(0, 31));
}

struct Place {
    int32_t x, y;
    bool hasRect;
    KitRect rect;
};

// Every source pixel of the (cut) rectangle that lands on the target, one by one:
// draw(sx, sy, old) gives the new target pixel.
template <typename Draw>
std::vector<uint16_t> Reference(const Place& c, Draw draw)
{
    std::vector<uint16_t> want(size_t(kDstW) * kDstH);
    for (int32_t y = 0; y < kDstH; ++y)
        for (int32_t x = 0; x < kDstW; ++x)
            want[size_t(y * kDstW + x)] = Background(x, y);
    KitRect r = c.hasRect ? c.rect : KitRect{0, 0, kSrcW, kSrcH};
    for (int64_t sy = r.top < 0 ? 0 : r.top; sy < r.bottom && sy < kSrcH; ++sy)
        for (int64_t sx = r.left < 0 ? 0 : r.left; sx < r.right && sx < kSrcW; ++sx) {
            int64_t tx = c.x + sx - r.left, ty = c.y + sy - r.top;
            if (tx < 0 || ty < 0 || tx >= kDstW || ty >= kDstH)
                continue;
            uint16_t& p = want[size_t(ty * kDstW + tx)];
            p = draw(int32_t(sx), int32_t(sy), p);
        }
    return want;
}

// Runs blit on a windowed target and on a target of exactly its size and
// compares both with want.
template <typename Blit>
void ExpectBoth(const Place& c, const std::vector<uint16_t>& want, Blit blit)
{
    const KitRect* rect = c.hasRect ? &c.rect : nullptr;
    constexpr int32_t kPitch = kDstW + 40, kRows = kDstH + 20;
    constexpr uint16_t kGuard = 0x1234;
    std::vector<uint16_t> buffer(size_t(kPitch) * kRows, kGuard);
    KitSurface window;
    window.pixels = buffer.data() + 10 * kPitch + 20;
    window.width = kDstW;
    window.height = kDstH;
    window.pitch = kPitch;
    KitSurface tight;
    ASSERT_EQ(SurfaceCreate(&tight, kDstW, kDstH), 0);
    for (int32_t y = 0; y < kDstH; ++y)
        for (int32_t x = 0; x < kDstW; ++x)
            window.pixels[y * kPitch + x] = tight.pixels[y * kDstW + x] = Background(x, y);
    EXPECT_EQ(blit(&window, rect), 0);
    EXPECT_EQ(blit(&tight, rect), 0);

    int wrongWindow = 0, wrongTight = 0, outside = 0;
    for (int32_t y = 0; y < kRows; ++y)
        for (int32_t x = 0; x < kPitch; ++x) {
            int32_t wx = x - 20, wy = y - 10;
            bool inside = wx >= 0 && wx < kDstW && wy >= 0 && wy < kDstH;
            uint16_t got = buffer[size_t(y * kPitch + x)];
            if (inside && got != want[size_t(wy * kDstW + wx)])
                ++wrongWindow;
            if (!inside && got != kGuard)
                ++outside;
        }
    for (size_t i = 0; i < want.size(); ++i)
        wrongTight += tight.pixels[i] != want[i];
    EXPECT_EQ(wrongWindow, 0) << "windowed target";
    EXPECT_EQ(outside, 0) << "pixels written outside the target";
    EXPECT_EQ(wrongTight, 0) << "target of its own size";
    SurfaceFree(&tight);
}

const Place kAlphaPlaces[] = {
    {0, 0, false, {}},
    {13, 4, false, {}},
    {-1, 0, false, {}},                  // groups start one pixel into the source
    {-17, -3, false, {}},
    {kDstW - 38, 25, false, {}},         // rows end inside a group at the right edge
    {kDstW - kSrcW, kDstH - kSrcH, false, {}},  // flush with the target's corner
    {kDstW - 1, 0, false, {}},           // a single column
    {5, 5, true, {3, 1, 20, 8}},         // 17 wide: one group and one pixel
    {5, 5, true, {16, 0, 32, kSrcH}},    // exactly one group
    {5, 5, true, {5, 2, 12, 6}},         // shorter than a group
    {5, 5, true, {60, 0, kSrcW, kSrcH}}, // ending at the source's right edge
    {kDstW - 15, 2, true, {44, 0, kSrcW, kSrcH}},  // cut by both right edges
    {-4, 20, true, {-6, -5, 40, 30}},    // rectangle sticking out of the source
};

// What picture a blended over the patterned target draws at place c: every
// pixel after the documented arithmetic.
std::vector<uint16_t> AlphaReference(const KitAlphaSurface& a, const Place& c)
{
    return Reference(c, [&](int32_t sx, int32_t sy, uint16_t d) {
        return BlendRef(At(a.color, sx, sy), d, a.alpha[sy * kSrcW + sx]);
    });
}

// The blit through picture a's spans (made once, read in every place) against
// the reference.
template <size_t N>
void ExpectSpansLikeTheReference(const KitAlphaSurface& a, const Place (&places)[N])
{
    KitAlphaSpans spans;
    ASSERT_TRUE(AlphaSpansMake(&spans, &a));
    for (const Place& c : places) {
        SCOPED_TRACE(testing::Message() << "through the spans at " << c.x << ", " << c.y);
        ExpectBoth(c, AlphaReference(a, c), [&](KitSurface* dst, const KitRect* rect) {
            return SurfaceBltAlphaSpans(dst, c.x, c.y, &a, &spans, rect);
        });
    }
    AlphaSpansFree(&spans);
}

// The blit itself, and the one through the picture's spans.
TEST(BlitRuns, AlphaRunsLikeTheReference)
{
    KitAlphaSurface a;
    MakeRunPicture(&a);
    for (const Place& c : kAlphaPlaces) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        ExpectBoth(c, AlphaReference(a, c), [&](KitSurface* dst, const KitRect* rect) {
            return SurfaceBltAlpha(dst, c.x, c.y, &a, rect);
        });
    }
    ExpectSpansLikeTheReference(a, kAlphaPlaces);
    AlphaSurfaceFree(&a);
}

// A cut-out picture, only transparent and opaque: its rows are copied run by
// run, runs of every length from one pixel, clipped at every side.
TEST(BlitRuns, SpansOfAPictureThatDoesNotBlend)
{
    KitAlphaSurface a;
    MakeRunPicture(&a);
    for (int32_t y = 0; y < kSrcH; ++y)
        for (int32_t x = 0, run = 1 + y; x < kSrcW; run = run % 19 + 1)
            for (int32_t end = x + run; x < end && x < kSrcW; ++x)
                a.alpha[y * kSrcW + x] = (run + y) % 2 ? 255 : 0;
    ExpectSpansLikeTheReference(a, kAlphaPlaces);
    AlphaSurfaceFree(&a);
}

// A picture whose first and last rows are wholly transparent: the spans' rows
// start and end inside it, whatever part of it is drawn where.
TEST(BlitRuns, SpansSkipTheTransparentRowsAboveAndBelow)
{
    KitAlphaSurface a;
    MakeRunPicture(&a);
    for (int32_t y : {0, 1, 2, kSrcH - 2, kSrcH - 1})
        for (int32_t x = 0; x < kSrcW; ++x)
            a.alpha[y * kSrcW + x] = uint8_t(x % 4);   // every one below step 1
    const Place places[] = {
        {0, 0, false, {}},
        {5, -3, false, {}},                    // cut at the top, in the shown rows
        {5, kDstH - 4, false, {}},             // cut at the bottom
        {5, 5, true, {0, 1, kSrcW, 4}},        // from a transparent row into shown ones
        {5, 5, true, {0, 3, kSrcW, kSrcH}},    // from shown rows into transparent ones
        {5, 5, true, {0, 0, kSrcW, 2}},        // transparent rows only
    };
    ExpectSpansLikeTheReference(a, places);
    AlphaSurfaceFree(&a);
}

// Spans that do not fit the picture (none, or another picture's) are not read:
// the blit searches the picture itself.
TEST(BlitRuns, SpansOfAnotherSizeAreNotRead)
{
    KitAlphaSurface a, other;
    MakeRunPicture(&a);
    ASSERT_EQ(SurfaceCreate(&other.color, kSrcW - 1, kSrcH), 0);
    other.alpha = static_cast<uint8_t*>(calloc(size_t(kSrcW - 1) * kSrcH, 1));   // all transparent
    KitAlphaSpans none, others;
    ASSERT_TRUE(AlphaSpansMake(&others, &other));
    const Place c = {13, 4, false, {}};
    const std::vector<uint16_t> want = AlphaReference(a, c);
    for (const KitAlphaSpans* spans : {&none, &others})
        ExpectBoth(c, want, [&](KitSurface* dst, const KitRect* rect) {
            return SurfaceBltAlphaSpans(dst, c.x, c.y, &a, spans, rect);
        });
    EXPECT_FALSE(AlphaSpansMake(&none, nullptr));
    AlphaSpansFree(&others);
    AlphaSurfaceFree(&other);
    AlphaSurfaceFree(&a);
}

// Glyph-sized rectangles and longer rows, narrow ones next to every right edge.
const Place kKeyPlaces[] = {
    {0, 0, false, {}},
    {-3, 2, false, {}},
    {30, -4, false, {}},                 // groups and an overlapping last one
    {4, 4, true, {10, 1, 11, 8}},        // one column
    {4, 4, true, {10, 1, 15, 8}},        // a glyph: 5 wide
    {4, 4, true, {9, 0, 16, kSrcH}},     // 7 wide
    {4, 4, true, {9, 0, 17, kSrcH}},     // 8 wide
    {4, 4, true, {9, 0, 18, kSrcH}},     // 9 wide
    {4, 4, true, {9, 0, 24, kSrcH}},     // 15 wide
    {4, 4, true, {9, 0, 25, kSrcH}},     // 16 wide
    {4, 4, true, {kSrcW - 6, 1, kSrcW, 8}},      // a glyph at the source's right edge
    {4, 4, true, {kSrcW - 6, 0, kSrcW, kSrcH}},  // and at its last row
    {4, 4, true, {kSrcW - 3, 1, kSrcW + 5, 8}},  // and sticking out of it
    {kDstW - 5, 4, true, {10, 1, 15, 8}},  // flush with the target's right edge
    {kDstW - 3, 4, true, {10, 1, 15, 8}},  // cut by it
    {kDstW - 6, 4, true, {kSrcW - 9, 1, kSrcW, 8}},  // cut by both right edges
    {4, 4, true, {kSrcW - 12, 1, kSrcW, 8}},     // 12 wide at the source's right edge
    {kDstW - 11, 4, true, {9, 0, 25, kSrcH}},    // 11 wide at the target's right edge
    {-2, 20, true, {10, 1, 15, 8}},      // cut on the left
    {50, kDstH - 3, true, {10, 1, 15, 8}},  // cut at the bottom
    {kDstW - 5, kDstH - 7, true, {10, 1, 15, 8}},  // in the target's last pixels
};

TEST(BlitRuns, KeyedRowsLikeTheReference)
{
    KitSurface src;
    MakeTestPicture(&src, kSrcW, kSrcH);
    // Key pixels in runs of every length, besides the picture's own key block.
    for (int32_t y = 0; y < kSrcH; ++y)
        for (int32_t x = 0; x < kSrcW; ++x)
            if (RunAlpha(x, y) < 128)
                src.pixels[y * src.pitch + x] = kKey;
    for (const Place& c : kKeyPlaces) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        std::vector<uint16_t> want = Reference(c, [&](int32_t sx, int32_t sy, uint16_t d) {
            uint16_t s = At(src, sx, sy);
            return s == kKey ? d : s;
        });
        ExpectBoth(c, want, [&](KitSurface* dst, const KitRect* rect) {
            return SurfaceBlt(dst, c.x, c.y, &src, rect, KIT_BLT_COLORKEY);
        });
    }
    SurfaceFree(&src);
}

// The darkened box behind subtitles: rows of every length from 1 to past two
// groups, at every opacity step edge, on a target that differs at every pixel.
TEST(BlitRuns, OpacityFillRowsLikeTheReference)
{
    const uint32_t kOpacities[] = {0, 3, 4, 127, 251, 252, 255, 1000};
    const uint32_t kColor = 0x3080F0;   // 0x00BBGGRR
    const uint16_t color565 = Rgb565(0xF0, 0x80, 0x30);
    for (uint32_t opacity : kOpacities)
        for (int32_t w = 1; w <= 20; ++w) {
            SCOPED_TRACE(testing::Message() << "opacity " << opacity << ", width " << w);
            Place c = {0, 0, false, {}};
            KitRect box = {w + 3, 2, 2 * w + 3, 7};   // starts at odd and even columns
            std::vector<uint16_t> want(size_t(kDstW) * kDstH);
            for (int32_t y = 0; y < kDstH; ++y)
                for (int32_t x = 0; x < kDstW; ++x) {
                    bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                    uint8_t a = uint8_t(opacity > 255 ? 255 : opacity);
                    want[size_t(y * kDstW + x)] = inside ? BlendRef(color565, Background(x, y), a) : Background(x, y);
                }
            ExpectBoth(c, want, [&](KitSurface* dst, const KitRect*) {
                return SurfaceFillRect(dst, &box, kColor, KIT_BLT_OPACITY, opacity);
            });
        }
}

// A glyph drawn from a font picture onto the same picture reads a copy of the
// source, whose rows are only as wide as the glyph.
TEST(BlitRuns, NarrowKeyedBlitOntoItself)
{
    const KitRect glyphs[] = {{10, 1, 15, 8}, {kSrcW - 6, 0, kSrcW, kSrcH}, {0, 0, 1, 1}};
    for (const KitRect& r : glyphs) {
        KitSurface s, before;
        MakeTestPicture(&s, kSrcW, kSrcH);
        MakeTestPicture(&before, kSrcW, kSrcH);
        for (int32_t y = 0; y < kSrcH; ++y)
            for (int32_t x = 0; x < kSrcW; ++x)
                if ((x + y) % 3 == 0)
                    s.pixels[y * kSrcW + x] = before.pixels[y * kSrcW + x] = kKey;
        std::vector<uint16_t> want(before.pixels, before.pixels + kSrcW * kSrcH);
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) {
                int32_t tx = x - r.left + 3, ty = y - r.top + 1;
                uint16_t p = At(before, x, y);
                if (tx < kSrcW && ty < kSrcH && p != kKey)
                    want[size_t(ty * kSrcW + tx)] = p;
            }
        EXPECT_EQ(SurfaceBlt(&s, 3, 1, &s, &r, KIT_BLT_COLORKEY), 0);
        EXPECT_EQ(std::vector<uint16_t>(s.pixels, s.pixels + kSrcW * kSrcH), want)
            << "glyph from " << r.left << ", " << r.top;
        SurfaceFree(&s);
        SurfaceFree(&before);
    }
}

}  // namespace
