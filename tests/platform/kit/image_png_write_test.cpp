// ImageEncodePng: RGB and RGBA pixels come back exactly from libpng, the same
// pixels give the same bytes, and bad arguments write nothing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "kit/file.h"
#include "kit/image.h"

namespace {

// The 8-bit pixels libpng reads from a PNG in memory, with its channel count.
std::vector<uint8_t> Decode(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height, int32_t* channels)
{
    png_image image;
    // The simplified API needs the structure zeroed and its version set before reading begins.
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return {};
    *channels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
    // Follows the file's own channels, so libpng neither adds nor drops alpha and a wrong colour
    // type shows up in the count.
    image.format = *channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A failed read returns an empty vector, which cannot equal the test's pixels.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    *width = int32_t(image.width);
    *height = int32_t(image.height);
    return pixels;
}

} // namespace

TEST(ImageEncodePng, PixelsComeBackExactly)
{
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "rgba" : "rgb");
        // An RGB row is 39 bytes, not a multiple of four, so padding slipped into the rows would
        // be noticed.
        const int32_t w = 13, h = 7, n = alpha ? 4 : 3;
        // At least 273 bytes; as 37 is odd, the first 256 already take every byte value once.
        std::vector<uint8_t> pixels(size_t(w * h * n));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 37 + 5);   // every value of a channel, not only RGB565's
        uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(ImageEncodePng(pixels.data(), w, h, alpha, &data, &size), 0);
        int32_t gotW = 0, gotH = 0, channels = 0;
        EXPECT_EQ(Decode(data, size, &gotW, &gotH, &channels), pixels);
        EXPECT_EQ(gotW, w);
        EXPECT_EQ(gotH, h);
        EXPECT_EQ(channels, n);

        uint8_t* again = nullptr;
        uint32_t againSize = 0;
        ASSERT_EQ(ImageEncodePng(pixels.data(), w, h, alpha, &again, &againSize), 0);
        // The sizes are compared first, so memcmp never reads past the shorter buffer.
        EXPECT_TRUE(againSize == size && memcmp(again, data, size) == 0) << "the same pixels gave other bytes";
        // The encoder allocates its output and the caller releases it with MemFree.
        MemFree(data);
        MemFree(again);
    }
}

TEST(ImageEncodePng, RefusesBadArguments)
{
    const uint8_t pixel[4] = {1, 2, 3, 4};
    struct Bad {
        const uint8_t* pixels;
        int32_t width, height;
    };
    // Each entry spoils one argument and leaves the others valid.
    const Bad bad[] = {{nullptr, 1, 1}, {pixel, 0, 1}, {pixel, 1, 0}, {pixel, -1, 1}, {pixel, kImageMaxSide + 1, 1}};
    for (const Bad& b : bad) {
        // Values that are neither null nor zero, so the checks below show that a refusal clears
        // both outputs. The pointer is never followed.
        uint8_t* data = reinterpret_cast<uint8_t*>(1);
        uint32_t size = 9;
        EXPECT_EQ(ImageEncodePng(b.pixels, b.width, b.height, true, &data, &size), 4) << b.width << " x " << b.height;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
    }
    uint32_t size = 0;
    EXPECT_EQ(ImageEncodePng(pixel, 1, 1, true, nullptr, &size), 4);
}
