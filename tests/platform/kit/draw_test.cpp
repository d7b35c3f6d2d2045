// The shapes: fill with opacity and the other flags, lines (clipping, both
// directions), ellipses (their box, the inventory's averaged circle).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/surface.h"
#include "platform/kit/surface_golden.h"

namespace {

struct ShapeCase {
    const char* name;
    // The colour has red in its low byte, then green, then blue: 0x0000FF is red and turns into
    // 0xF800 in the RGB565 target.
    uint32_t color, flags, param;
    uint16_t dst, want;
};

// Channels are worked out separately in RGB565 units. Additive: 0x285050 is red 10, green 20, blue
// 5; added to 0x63D4 (12, 30, 20) it gives 22, 50, 25, which is 0xB659. Subtractive: 0x28A050 is
// 10, 40, 5, leaving 2, 0, 15, or 0x100F; green stops at 0 and does not borrow from red. Averaging
// red 31 with 0 gives 15, rounded down.
const ShapeCase kShapeCases[] = {
    {"plain", 0x0000FF, 0, 0, 0x001F, 0xF800},
    {"average with the target", 0x0000FF, KIT_BLT_AVERAGE, 0xFFFF, 0x001F, 0x780F},
    // The subtitle box: black at 127 over white halves every channel.
    {"black at opacity 127", 0x000000, KIT_BLT_OPACITY, 127, 0xFFFF, 0x7BEF},
    {"additive", 0x285050, KIT_BLT_ADDITIVE, 0, 0x63D4, 0xB659},
    {"subtractive", 0x28A050, KIT_BLT_SUBTRACTIVE, 0, 0x63D4, 0x100F},
    {"colour key and paint mean nothing to shapes", 0x0000FF, KIT_BLT_COLORKEY | KIT_BLT_PAINT, 0x00FF00,
     0x001F, 0xF800},
};

TEST(Shapes, FillArithmetic)
{
    for (const ShapeCase& c : kShapeCases) {
        KitSurface s;
        ASSERT_EQ(SurfaceCreate(&s, 1, 1), 0);
        s.pixels[0] = c.dst;
        // A null rectangle means the whole surface, here a single pixel, so the result depends on
        // the blending alone.
        EXPECT_EQ(SurfaceFillRect(&s, nullptr, c.color, c.flags, c.param), 0);
        EXPECT_EQ(s.pixels[0], c.want) << c.name << ": 0x" << std::hex << s.pixels[0];
        SurfaceFree(&s);
    }
}

// Which pixels a shape set on a sentinel target.
std::vector<bool> Drawn(const KitSurface& s)
{
    // Relies on a new surface reading 0 and on shapes drawn in a colour other than black. The
    // flags are in row order, so the results of two surfaces of equal size can be compared
    // directly.
    std::vector<bool> set;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            set.push_back(At(s, x, y) != 0);
    return set;
}

TEST(Shapes, FillClipsToTheTarget)
{
    KitSurface s;
    ASSERT_EQ(SurfaceCreate(&s, 10, 8), 0);
    // The order is left, top, right, bottom, with right and bottom excluded. Clipped to 10 x 8
    // this leaves columns 0 to 2 and rows 6 to 7, hence the six pixels counted below.
    KitRect r = {-5, 6, 3, 100};
    EXPECT_EQ(SurfaceFillRect(&s, &r, 0xFFFFFF), 0);
    int count = 0;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 10; ++x)
            if (At(s, x, y)) {
                ++count;
                EXPECT_TRUE(x < 3 && y >= 6) << x << ", " << y;
            }
    EXPECT_EQ(count, 6);
    // Left equals right, so the rectangle is empty. That counts as success, unlike the null
    // surface after it.
    KitRect none = {5, 5, 5, 9};
    EXPECT_EQ(SurfaceFillRect(&s, &none, 0xFFFFFF), 0);
    EXPECT_EQ(SurfaceFillRect(nullptr, &r, 0), 4);
    SurfaceFree(&s);
}

TEST(Shapes, LinesAreTheSameBothWaysAndClipped)
{
    struct Line { int32_t x0, y0, x1, y1; };
    // Includes a single point, lines that start and end far outside, and ends at the limits of
    // int32_t. In those last cases the distance between the ends does not fit in 32 bits, so the
    // line code needs wider arithmetic.
    const Line lines[] = {
        {0, 0, 31, 23}, {3, 20, 28, 2}, {5, 5, 5, 5}, {-40, 10, 70, 14}, {16, -100, 17, 200},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {INT32_MAX, 0, INT32_MIN, 23}, {0, 23, 31, 0},
    };
    for (const Line& l : lines) {
        KitSurface a, b;
        ASSERT_EQ(SurfaceCreate(&a, 32, 24), 0);
        ASSERT_EQ(SurfaceCreate(&b, 32, 24), 0);
        // The same line is drawn from either end on its own surface. A stepping method that rounds
        // ties along its direction of travel would set different pixels for the two.
        EXPECT_EQ(SurfaceDrawLine(&a, l.x0, l.y0, l.x1, l.y1, 0xFFFFFF), 0);
        EXPECT_EQ(SurfaceDrawLine(&b, l.x1, l.y1, l.x0, l.y0, 0xFFFFFF), 0);
        EXPECT_EQ(Drawn(a), Drawn(b)) << l.x0 << "," << l.y0 << " - " << l.x1 << "," << l.y1;
        SurfaceFree(&a);
        SurfaceFree(&b);
    }
    // Both ends are drawn; a 45-degree line is a diagonal.
    KitSurface s;
    ASSERT_EQ(SurfaceCreate(&s, 8, 8), 0);
    SurfaceDrawLine(&s, 1, 1, 6, 6, 0xFFFFFF);
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t j = 0; j < 8; ++j)
            EXPECT_EQ(At(s, i, j) != 0, i == j && i >= 1 && i <= 6) << i << ", " << j;
    SurfaceFree(&s);
}

TEST(Shapes, EllipseBoxStartsAtItsTopLeft)
{
    KitSurface s;
    ASSERT_EQ(SurfaceCreate(&s, 64, 64), 0);
    // The inventory's circle: top-left (8, 8), radii 16, centre (24, 24).
    EXPECT_EQ(SurfaceDrawEllipse(&s, 8, 8, 16, 16, 0xFFFFFF), 0);
    // The starting values lie outside the 64 x 64 surface, so the four checks below fail if
    // nothing is drawn.
    int32_t minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (At(s, x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                // Compares squared distances, 256 being 16 squared, so no rounding enters the
                // check.
                int32_t dx = x - 24, dy = y - 24;
                EXPECT_LE(dx * dx + dy * dy, 256) << x << ", " << y;
            }
    EXPECT_EQ(minX, 8);
    // The box runs from 8 to 8 + 2 * 16 = 40 with both ends drawn, which makes it 33 pixels wide,
    // not 32.
    EXPECT_EQ(maxX, 40);
    EXPECT_EQ(minY, 8);
    EXPECT_EQ(maxY, 40);
    // A zero radius is a line; a negative one draws nothing; huge ones are refused.
    FillPixels(&s, 0);
    EXPECT_EQ(SurfaceDrawEllipse(&s, 10, 10, 0, 3, 0xFFFFFF), 0);
    int count = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            count += At(s, x, y) != 0;
    // A vertical radius of 3 covers 2 * 3 + 1 = 7 rows in one column.
    EXPECT_EQ(count, 7);
    EXPECT_EQ(SurfaceDrawEllipse(&s, 10, 10, -1, 3, 0xFFFFFF), 0);
    EXPECT_EQ(SurfaceDrawEllipse(&s, 10, 10, 40000, 3, 0xFFFFFF), 4);
    // These radii are accepted although the box lies far off the surface. Its bottom, INT32_MAX +
    // 2 * 32767, is beyond int32_t, so the clipping must not wrap round.
    EXPECT_EQ(SurfaceDrawEllipse(&s, INT32_MIN, INT32_MAX, 32767, 32767, 0xFFFFFF), 0);
    SurfaceFree(&s);
}

TEST(Shapes, ReferencePicture)
{
    // The steps below are order-dependent: averaging, opacity and additive drawing read the pixels
    // that earlier steps left. Moving one changes the picture that is checked at the end.
    KitSurface s, picture;
    ASSERT_EQ(SurfaceCreate(&s, 160, 120), 0);
    MakeTestPicture(&picture, 64, 48);
    SurfaceBlt(&s, 0, 0, &picture, nullptr);
    // The inventory's blinking object: red averaged over the picture.
    SurfaceDrawEllipse(&s, 8, 8, 16, 16, 0x0000FF, KIT_BLT_AVERAGE, 0xFFFF);
    // The subtitle box.
    KitRect box = {4, 60, 156, 116};
    SurfaceFillRect(&s, &box, 0xFFFFFF);
    // Lies over the picture (down to row 47), the bare target and the white box (from row 60), so
    // one fill darkens three different backgrounds.
    KitRect shade = {20, 40, 100, 100};
    SurfaceFillRect(&s, &shade, 0x000000, KIT_BLT_OPACITY, 127);
    SurfaceDrawEllipse(&s, 100, 10, 25, 12, 0x00FF00);
    SurfaceDrawEllipse(&s, 140, 70, 30, 30, 0xFF0000, KIT_BLT_ADDITIVE);   // clipped
    SurfaceDrawEllipse(&s, 60, 80, 0, 10, 0x00FFFF);
    // Eight lines fan out from (110, 80). Those with odd i aim at row 125, below the last row 119,
    // and are clipped; the even ones end at row 45.
    for (int32_t i = 0; i < 8; ++i)
        SurfaceDrawLine(&s, 110, 80, 110 + (i - 4) * 12, 80 + ((i & 1) ? 45 : -35), 0xFF00FF);
    // Both ends are outside the surface, so this tests clipping together with opacity.
    SurfaceDrawLine(&s, -30, 119, 200, 0, 0x00FFFF, KIT_BLT_OPACITY, 127);
    ExpectGolden(s, "shapes");
    SurfaceFree(&s);
    SurfaceFree(&picture);
}

}  // namespace
