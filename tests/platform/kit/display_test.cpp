// The display's own operations and the PNG screenshot writer.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/display.h"
#include "kit/screenshot.h"
#include "support/temp_dir.h"

namespace {

// Scratch files of this program, removed with the directory when it ends.
const TempDir& Scratch()
{
    // Built on the first call and then shared by the tests that ask for it, so two tests using the
    // same file name would overwrite each other's output.
    static const TempDir dir;
    return dir;
}

std::string TempPath(const std::string& name)
{
    return Scratch() / ("display_test_" + name);
}

TEST(KitDisplay, CreateSurfaceGivesAnOwnedSurface)
{
    KitDisplay display;
    KitSurface surface;
    // On success the surface holds its own pixels. The zero width below is refused with 4 and
    // leaves it at width 0, so the earlier 68 x 51 buffer does not survive a failed call.
    EXPECT_EQ(DisplayCreateSurface(&display, &surface, 68, 51), 0);
    EXPECT_EQ(SurfaceWidth(&surface), 68);
    EXPECT_EQ(SurfaceHeight(&surface), 51);
    EXPECT_TRUE(surface.ownsPixels);
    EXPECT_EQ(DisplayCreateSurface(&display, &surface, 0, 10), 4);     // frees what it held first
    EXPECT_EQ(SurfaceWidth(&surface), 0);
    EXPECT_EQ(DisplayCreateSurface(nullptr, &surface, 4097, 1), 4);
    EXPECT_EQ(DisplayCreateSurface(&display, nullptr, 10, 10), 4);
    SurfaceFree(&surface);
}

TEST(KitDisplay, PresentNeedsAnOpenDisplay)
{
    KitDisplay closed;
    EXPECT_EQ(DisplayPresent(nullptr), 4);
    // A display that was constructed but never opened gets the same status as a null pointer.
    EXPECT_EQ(DisplayPresent(&closed), 4);
}

// Presents from OnDisplayReady (as start-up does before its slow loads) and
// checks that the headless driver took that picture as its last frame.
class StartupPresenter : public KitApplication {
public:
    explicit StartupPresenter(KitLaunchConfig& launch) : KitApplication(launch) {}
    // Starts at a value the test does not accept, so the check for 0 also fails if OnDisplayReady
    // was never called.
    int presentStatus = -1;
    int OnDisplayReady(intptr_t, KitDisplay* display) override
    {
        // 0xF800 has all five red bits set and no green or blue. The test looks for it as 255, 0,
        // 0 in the first pixel of the PNG.
        display->backBuffer.pixels[0] = 0xF800;
        presentStatus = DisplayPresent(display);
        // Asks the application to stop during start-up, so AppRun returns and the picture
        // presented above is the one left to be saved.
        AppQuit();
        return 0;
    }
};

TEST(KitDisplay, PresentDuringStartUpShowsThePictureAtOnce)
{
    KitLaunchConfig launch;
    launch.options.headless = true;
    // The options are filled in before the application is constructed from them. The file is read
    // back from the same path once AppRun has returned.
    launch.options.screenshot = TempPath("startup.png");
    StartupPresenter app(launch);
    EXPECT_EQ(app.AppRun(), 0);
    EXPECT_EQ(app.presentStatus, 0);

    png_image image = {};
    // libpng's simplified reader wants a zeroed structure with the version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, launch.options.screenshot.c_str()));
    // The format is set between the two read calls: PNG_IMAGE_SIZE depends on it, here three bytes
    // a pixel, and png_image_finish_read converts to it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[2], 0);
    png_image_free(&image);
}

TEST(KitScreenshot, WritesEveryPixelWidenedFromRgb565)
{
    // A 3 x 2 view into a wider picture: only the view's pixels are written.
    uint16_t pixels[2 * 5] = {
        0xF800, 0x07E0, 0x001F, 0x1234, 0x1234,
        0xFFFF, 0x8410, 0x0821, 0x1234, 0x1234,
    };
    KitSurface view;
    view.pixels = pixels;
    view.width = 3;
    view.height = 2;
    // The pitch counts pixels, not bytes: row 1 starts at pixels[5], which is 0xFFFF. A writer
    // that stepped by the width would pick up the 0x1234 filler instead. The array lives on the
    // stack, so this view is not passed to SurfaceFree.
    view.pitch = 5;
    std::string path = TempPath("widen.png");
    ASSERT_EQ(SurfaceSavePng(&view, path.c_str()), 0);

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    png_image_free(&image);
    // Each channel is stretched to the full 0 to 255 range, not just shifted. 0x8410 holds 16, 32,
    // 16: 16 of 31 becomes 132 and 32 of 63 becomes 130, where plain shifts would give 128 for
    // both. 0x0821 holds 1, 1, 1 and becomes 8, 4, 8.
    const std::vector<uint8_t> expected = {
        255, 0, 0,     0, 255, 0,     0, 0, 255,
        255, 255, 255, 132, 130, 132, 8, 4, 8,
    };
    EXPECT_EQ(rgb, expected);
}

TEST(KitScreenshot, RefusesWhatItCannotWrite)
{
    KitSurface empty;
    // Unusable arguments (a surface without pixels, a null surface, a null path) give 4. A path
    // that cannot be written gives 1, and the missing directory is not created.
    EXPECT_EQ(SurfaceSavePng(&empty, TempPath("empty.png").c_str()), 4);
    EXPECT_EQ(SurfaceSavePng(nullptr, TempPath("null.png").c_str()), 4);

    KitSurface surface;
    ASSERT_EQ(SurfaceCreate(&surface, 4, 4), 0);
    EXPECT_EQ(SurfaceSavePng(&surface, nullptr), 4);
    EXPECT_EQ(SurfaceSavePng(&surface, TempPath("missing-dir/x.png").c_str()), 1);
    EXPECT_EQ(SurfaceSavePng(&surface, Scratch().Path().c_str()), 1);   // a directory
    SurfaceFree(&surface);
}

} // namespace
