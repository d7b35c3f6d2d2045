/*
 * Makes small deterministic RGB565 surfaces, encodes raw samples as PNG bytes in memory, and
 * passes drawn surfaces to the shared picture comparison under the kit's own data directory. The
 * PNG encoder gives libpng a vector to append to, so no file is involved. The update switch
 * decides whether fuzz seeds reach the disk. A failed assertion inside these void helpers ends
 * only the helper, and the calling test runs on with whatever was filled in so far.
 */
#include "platform/kit/surface_golden.h"

#include "support/golden.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static std::string GoldenPath(const std::string& name)
{
    return std::string(K2_TEST_DATA_DIR) + "/kit/" + name + ".png";
}

void ExpectGolden(const KitSurface& surface, const std::string& name)
{
    ExpectGoldenPicture(surface, GoldenPath(name));
}

void WriteFuzzSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    if (!UpdatingGoldens())
        return;
    // Anything but a letter, digit or hyphen becomes an underscore, so "a b/c.1" gives "a_b_c_1".
    // Two names that differ only in such characters share one file, and the later seed replaces
    // the earlier.
    std::string file;
    for (char ch : name)
        file += (isalnum(static_cast<unsigned char>(ch)) || ch == '-') ? ch : '_';
    std::string path = std::string(K2_SOURCE_DIR) + "/fuzz/corpus/" + target + "/" + file + "." + target;
    // fopen creates no directories, so the corpus directory of the target must already exist.
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

void MakeTestPicture(KitSurface* surface, int32_t w, int32_t h)
{
    ASSERT_EQ(SurfaceCreate(surface, w, h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Dividing by w - 1 makes the last column reach exactly 255; a picture one pixel wide
            // divides by 1 instead of 0.
            uint32_t r = uint32_t(x * 255 / (w > 1 ? w - 1 : 1));
            uint32_t g = uint32_t(y * 255 / (h > 1 ? h - 1 : 1));
            // Blue alternates in 4 x 4 cells: (4, 0) gives 200, (4, 4) gives 40.
            uint32_t b = ((x / 4 + y / 4) & 1) ? 200 : 40;
            // At 40 x 30 the key block below covers x 5 to 9 and y 3 to 6. A side shorter than 4
            // pixels leaves no block at all.
            uint16_t p = Rgb565(r, g, b);
            // A magenta block in the upper left quarter stands for the key colour.
            if (x >= w / 8 && x < w / 4 && y >= h / 8 && y < h / 4)
                p = KitColorTo565(0xFF00FF);
            surface->pixels[y * surface->pitch + x] = p;
        }
}

void FillPixels(KitSurface* surface, uint16_t value)
{
    // Stops at the width, so padding between width and pitch keeps its old contents.
    for (int32_t y = 0; y < surface->height; ++y)
        for (int32_t x = 0; x < surface->width; ++x)
            surface->pixels[y * surface->pitch + x] = value;
}

static void WriteToVector(png_structp png, png_bytep data, size_t size)
{
    // libpng hands over the stream in many pieces, so each one is appended.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Passed instead of null, for which libpng would fall back to flushing the vector as if it were a
// FILE.
static void FlushNothing(png_structp) {}

std::vector<uint8_t> EncodePng(const PngLayout& layout)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back here. ADD_FAILURE is used because ASSERT macros
    // cannot return from a function with a result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test picture";
        return {};
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, uint32_t(layout.width), uint32_t(layout.height), layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) {
        std::vector<png_color> colors(layout.palette.size() / 3);
        for (size_t i = 0; i < colors.size(); ++i)
            colors[i] = {layout.palette[3 * i], layout.palette[3 * i + 1], layout.palette[3 * i + 2]};
        png_set_PLTE(png, info, colors.data(), int(colors.size()));
    }
    if (!layout.trns.empty())
        png_set_tRNS(png, info, layout.trns.data(), int(layout.trns.size()), nullptr);
    png_write_info(png, info);
    int channels = png_get_channels(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    // Rows start at zero because samples narrower than a byte are ORed in.
    std::vector<std::vector<uint8_t>> rows(size_t(layout.height), std::vector<uint8_t>(rowBytes, 0));
    for (int32_t y = 0; y < layout.height; ++y) {
        for (int32_t i = 0; i < layout.width * channels; ++i) {
            uint32_t v = layout.samples[size_t(y) * size_t(layout.width * channels) + size_t(i)];
            std::vector<uint8_t>& row = rows[size_t(y)];
            if (layout.bitDepth == 16) {
                // PNG stores 16-bit samples high byte first.
                row[2 * size_t(i)] = uint8_t(v >> 8);
                row[2 * size_t(i) + 1] = uint8_t(v);
            } else if (layout.bitDepth == 8) {
                row[size_t(i)] = uint8_t(v);
            } else {
                // The leftmost sample takes the highest bits. At 2 bits, samples 0 to 3 shift by
                // 6, 4, 2 and 0, and sample 5 lands in byte 1 shifted by 4. A sample too large for
                // the bit depth would spill into its neighbour.
                int perByte = 8 / layout.bitDepth;
                int shift = 8 - layout.bitDepth * (i % perByte + 1);
                row[size_t(i / perByte)] |= uint8_t(v << shift);
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows)
        pointers.push_back(r.data());
    // Takes all rows at once because interlacing goes over the picture in several passes.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
