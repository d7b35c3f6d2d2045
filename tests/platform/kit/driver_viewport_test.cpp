// Where the picture sits in a window and how window positions come back to
// screen pixels: scale, letterbox and rotation.
#include <gtest/gtest.h>

#include "kit/drivers/viewport.h"

namespace {

TEST(KitViewport, ScaleIsTheLargestIntegerFactorThatFits)
{
    struct Case {
        int32_t width, height, scale;
    } cases[] = {
        {1920, 1080, 4}, {1920, 1050, 4}, {1024, 768, 3}, {640, 480, 2}, {639, 480, 1},
        {1280, 480, 2},  {3840, 2160, 9}, {300, 200, 1},  {0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KitFitScale(c.width, c.height, 320, 240), c.scale) << c.width << "x" << c.height;
}

TEST(KitViewport, PictureIsCentredWithBlackBars)
{
    struct Case {
        int32_t outputWidth, outputHeight, forcedScale;
        KitViewport expected;
    } cases[] = {
        {960, 720, 0, {3, 0, 0, 960, 720}},      // a window at scale 3: no bars
        {1920, 1080, 0, {4, 320, 60, 1280, 960}}, // full screen: bars on all sides
        {1000, 720, 0, {3, 20, 0, 960, 720}},
        {960, 720, 2, {2, 160, 120, 640, 480}},   // --scale 2 in a larger output
        {321, 241, 0, {1, 0, 0, 320, 240}},       // odd leftover: the extra pixel right and below
        {300, 240, 1, {1, -10, 0, 320, 240}},     // smaller than the picture: cropped evenly
    };
    for (const Case& c : cases) {
        KitViewport v = KitComputeViewport(c.outputWidth, c.outputHeight, 320, 240, c.forcedScale);
        EXPECT_EQ(v.scale, c.expected.scale) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(v.offsetX, c.expected.offsetX) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(v.offsetY, c.expected.offsetY) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(v.width, c.expected.width) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(v.height, c.expected.height) << c.outputWidth << "x" << c.outputHeight;
    }
}

TEST(KitViewport, OutputPositionsMapBackThroughScaleAndLetterbox)
{
    const KitViewport fullscreen = KitComputeViewport(1920, 1080, 320, 240);   // scale 4 at (320, 60)
    struct Case {
        int32_t outputX, outputY;
        bool inside;
        int32_t x, y;
    } cases[] = {
        {320, 60, true, 0, 0},          // the picture's first output pixel
        {323, 63, true, 0, 0},          // still screen pixel 0: nearest-neighbour
        {324, 64, true, 1, 1},
        {1599, 1019, true, 319, 239},   // the last output pixel
        {1600, 500, false, 319, 110},   // right bar: outside, clamped
        {319, 500, false, 0, 110},      // left bar
        {700, 59, false, 95, 0},        // top bar
        {700, 1020, false, 95, 239},    // bottom bar
        {-5, -5, false, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t x = -1, y = -1;
        EXPECT_EQ(KitOutputToScreen(fullscreen, 320, 240, c.outputX, c.outputY, &x, &y), c.inside)
            << c.outputX << "," << c.outputY;
        EXPECT_EQ(x, c.x) << c.outputX << "," << c.outputY;
        EXPECT_EQ(y, c.y) << c.outputX << "," << c.outputY;
    }
}

TEST(KitViewport, PanelPositionsTurnThroughTheRotation)
{
    // The panel is 240 x 320 portrait. Rotation 1 puts its top edge on the
    // screen's left, rotation 3 on the screen's right.
    struct Case {
        int32_t rotation, panelX, panelY, x, y;
    } cases[] = {
        {1, 0, 0, 0, 239},   {1, 239, 0, 0, 0},   {1, 0, 319, 319, 239}, {1, 239, 319, 319, 0},
        {1, 10, 20, 20, 229}, {3, 0, 0, 319, 0},  {3, 239, 0, 319, 239}, {3, 0, 319, 0, 0},
        {3, 10, 20, 299, 10},
    };
    for (const Case& c : cases) {
        int32_t x = -1, y = -1;
        KitPanelToScreen(c.rotation, 320, 240, c.panelX, c.panelY, &x, &y);
        EXPECT_EQ(x, c.x) << "rotation " << c.rotation << " panel " << c.panelX << "," << c.panelY;
        EXPECT_EQ(y, c.y) << "rotation " << c.rotation << " panel " << c.panelX << "," << c.panelY;
        int32_t panelX = -1, panelY = -1;
        KitScreenToPanel(c.rotation, 320, 240, x, y, &panelX, &panelY);
        EXPECT_EQ(panelX, c.panelX);
        EXPECT_EQ(panelY, c.panelY);
    }
}

TEST(KitViewport, BothRotationsTakeThePenToTheUprightPixelUnderIt)
{
    const KitViewport window = KitComputeViewport(640, 480, 320, 240);   // scale 2, no bars
    const KitViewport letterbox = KitComputeViewport(1920, 1080, 320, 240);
    struct Case {
        const KitViewport* viewport;
        int32_t windowX, windowY;
        bool inside;
        int32_t x, y;
    } cases[] = {
        {&window, 0, 0, true, 0, 0},        {&window, 21, 41, true, 10, 20},
        {&window, 639, 479, true, 319, 239}, {&window, 640, 100, false, 319, 50},
        {&letterbox, 324, 1019, true, 1, 239}, {&letterbox, 100, 100, false, 0, 10},
    };
    for (int32_t rotation : {1, 3}) {
        for (const Case& c : cases) {
            int32_t x = -1, y = -1;
            EXPECT_EQ(KitWindowToPen(*c.viewport, rotation, 320, 240, c.windowX, c.windowY, &x, &y), c.inside);
            EXPECT_EQ(x, c.x) << "rotation " << rotation << " window " << c.windowX << "," << c.windowY;
            EXPECT_EQ(y, c.y) << "rotation " << rotation << " window " << c.windowX << "," << c.windowY;
        }
    }
}

} // namespace
