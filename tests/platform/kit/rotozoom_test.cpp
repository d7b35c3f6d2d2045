// SurfaceBltRotoZoom: the box a picture covers at the save screen's two scales,
// drawing onto itself, an exact quarter turn, mirror, and a reference picture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/surface.h"
#include "platform/kit/surface_golden.h"

namespace {

constexpr uint16_t kSentinel = 0x0841;

// Draws at centre (cx, cy) onto a sentinel-filled target and checks every pixel:
// inside the box [left, left + boxW) x [top, top + boxH) the texel
// floor((i + 0.5) / scale), outside the sentinel.
void ExpectStraightBox(const KitSurface& src, int32_t scale, int32_t cx, int32_t cy, int32_t boxW,
                       int32_t boxH, bool mirror)
{
    KitSurface dst;
    ASSERT_EQ(SurfaceCreate(&dst, 200, 150), 0);
    FillPixels(&dst, kSentinel);
    ASSERT_EQ(SurfaceBltRotoZoom(&dst, cx, cy, &src, nullptr, 0, scale, mirror), 0);
    int32_t left = cx - boxW / 2, top = cy - boxH / 2;
    int wrong = 0;
    for (int32_t y = 0; y < dst.height; ++y)
        for (int32_t x = 0; x < dst.width; ++x) {
            int32_t i = x - left, j = y - top;
            uint16_t want = kSentinel;
            if (i >= 0 && i < boxW && j >= 0 && j < boxH) {
                int32_t u = int32_t((int64_t(2 * i + 1) << 15) / scale);
                int32_t v = int32_t((int64_t(2 * j + 1) << 15) / scale);
                want = At(src, mirror ? src.width - 1 - u : u, v);
            }
            if (At(dst, x, y) != want)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "scale " << scale << " centre " << cx << ", " << cy;
    SurfaceFree(&dst);
}

TEST(RotoZoom, SaveScreenScalesCoverTheirBoxes)
{
    KitSurface picture;
    MakeTestPicture(&picture, 320, 240);
    // The slot pictures: 320 x 240 at 13943/65536 covers 68 x 51 pixels.
    ExpectStraightBox(picture, 13943, 100, 75, 68, 51, false);
    ExpectStraightBox(picture, 13943, 0, 0, 68, 51, false);
    ExpectStraightBox(picture, 13943, 199, 149, 68, 51, false);
    // The saved thumbnail's scale, 14531/65536: 70 x 53.
    ExpectStraightBox(picture, 14531, 101, 76, 70, 53, false);
    ExpectStraightBox(picture, 14531, 101, 76, 70, 53, true);
    ExpectStraightBox(picture, 65536 / 2, 100, 75, 160, 120, false);
    SurfaceFree(&picture);
}

TEST(RotoZoom, OntoItselfAsTheSaveScreenDoes)
{
    KitSurface picture, original, want;
    MakeTestPicture(&picture, 320, 240);
    MakeTestPicture(&original, 320, 240);
    MakeTestPicture(&want, 320, 240);
    ASSERT_EQ(SurfaceBltRotoZoom(&want, 0, 0, &original, nullptr, 0, 14531, false), 0);
    ASSERT_EQ(SurfaceBltRotoZoom(&picture, 0, 0, &picture, nullptr, 0, 14531, false), 0);
    EXPECT_EQ(memcmp(picture.pixels, want.pixels, 320 * 240 * 2), 0);
    // Only the box's lower right quarter, 35 x 27 pixels, lands on the picture.
    EXPECT_NE(At(picture, 34, 26), At(original, 34, 26));
    EXPECT_EQ(At(picture, 35, 10), At(original, 35, 10));
    EXPECT_EQ(At(picture, 10, 27), At(original, 10, 27));
    ExpectGolden(picture, "rotozoom_save_thumbnail");
    SurfaceFree(&picture);
    SurfaceFree(&original);
    SurfaceFree(&want);
}

TEST(RotoZoom, QuarterTurnIsAnExactTransposition)
{
    KitSurface src, dst;
    MakeTestPicture(&src, 40, 30);
    ASSERT_EQ(SurfaceCreate(&dst, 80, 80), 0);
    FillPixels(&dst, kSentinel);
    const int32_t cx = 37, cy = 41;
    ASSERT_EQ(SurfaceBltRotoZoom(&dst, cx, cy, &src, nullptr, 1024, 65536, false), 0);
    int wrong = 0;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            // Turned clockwise: the picture's top edge is now on the right.
            int32_t u = y - cy + 20, v = 14 - (x - cx);
            uint16_t want = (u >= 0 && u < 40 && v >= 0 && v < 30) ? At(src, u, v) : kSentinel;
            if (At(dst, x, y) != want)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    SurfaceFree(&src);
    SurfaceFree(&dst);
}

TEST(RotoZoom, BadArgumentsAndEmptyPictures)
{
    KitSurface src, dst, empty;
    MakeTestPicture(&src, 8, 8);
    ASSERT_EQ(SurfaceCreate(&dst, 8, 8), 0);
    EXPECT_EQ(SurfaceBltRotoZoom(&dst, 4, 4, &src, nullptr, 0, 0, false), 4);
    EXPECT_EQ(SurfaceBltRotoZoom(&dst, 4, 4, &src, nullptr, 0, -5, false), 4);
    EXPECT_EQ(SurfaceBltRotoZoom(nullptr, 4, 4, &src, nullptr, 0, 65536, false), 4);
    EXPECT_EQ(SurfaceBltRotoZoom(&dst, 4, 4, &empty, nullptr, 0, 65536, false), 0);
    // Huge scales and far centres are clipped, never overrun.
    EXPECT_EQ(SurfaceBltRotoZoom(&dst, 4, 4, &src, nullptr, 0, INT32_MAX, false), 0);
    EXPECT_EQ(SurfaceBltRotoZoom(&dst, 4, 4, &src, nullptr, 700, INT32_MAX, true), 0);
    EXPECT_EQ(SurfaceBltRotoZoom(&dst, INT32_MIN, INT32_MAX, &src, nullptr, 333, 1 << 20, false), 0);
    EXPECT_EQ(SurfaceBltRotoZoom(&dst, 4, 4, &src, nullptr, -1, 1, false), 0);   // box of 0 pixels
    SurfaceFree(&src);
    SurfaceFree(&dst);
}

TEST(RotoZoom, ReferencePicture)
{
    KitSurface src, dst;
    MakeTestPicture(&src, 48, 36);
    ASSERT_EQ(SurfaceCreate(&dst, 240, 160), 0);
    FillPixels(&dst, Rgb565(40, 60, 80));
    KitRect part = {6, 4, 40, 30};
    SurfaceBltRotoZoom(&dst, 30, 25, &src, nullptr, 0, 65536, false);
    SurfaceBltRotoZoom(&dst, 90, 25, &src, nullptr, 0, 65536, true);
    SurfaceBltRotoZoom(&dst, 150, 25, &src, nullptr, 300, 65536, false, KIT_BLT_COLORKEY);
    SurfaceBltRotoZoom(&dst, 210, 25, &src, nullptr, 2048, 65536, false);
    SurfaceBltRotoZoom(&dst, 40, 100, &src, nullptr, 512, 90000, false);
    SurfaceBltRotoZoom(&dst, 110, 100, &src, &part, -700, 100000, true, KIT_BLT_OPACITY, 160);
    SurfaceBltRotoZoom(&dst, 100, 150, &src, nullptr, 0, 13943, false);   // 10 x 7
    SurfaceBltRotoZoom(&dst, 215, 100, &src, nullptr, 3500, 131072 + 7000, false);
    SurfaceBltRotoZoom(&dst, 235, 155, &src, nullptr, 100, 65536, false);   // clipped
    ExpectGolden(dst, "rotozoom");
    SurfaceFree(&src);
    SurfaceFree(&dst);
}

}  // namespace
