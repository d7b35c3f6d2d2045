// ImageEncodePng: 8-bit RGB and RGBA pixels as a PNG in memory, through libpng.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "kit/file.h"
#include "kit/image.h"

namespace {

// The growing output block; everything libpng may jump over is plain data.
struct PngOutput {
    uint8_t* data;
    size_t size, capacity;
    bool failed;
};

void WriteData(png_structp png, png_bytep bytes, png_size_t length)
{
    PngOutput* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    // After a failed growth the remaining output is dropped while libpng runs on to its end;
    // ImageEncodePng then sees the flag.
    if (out->failed)
        return;
    if (out->size + length > out->capacity) {
        size_t capacity = out->capacity ? out->capacity : 4096;
        // Doubling keeps copies few: a need of 10000 bytes takes 4096 to 16384.
        while (capacity < out->size + length)
            capacity *= 2;
        // The final size is returned in 32 bits, so a larger block counts as out of memory. On
        // failure the old block stays in out for ImageEncodePng to free.
        uint8_t* grown = capacity <= 0xFFFFFFFFu ? static_cast<uint8_t*>(MemAlloc(capacity)) : nullptr;
        if (!grown) {
            out->failed = true;
            return;
        }
        if (out->size)
            memcpy(grown, out->data, out->size);
        MemFree(out->data);
        out->data = grown;
        out->capacity = capacity;
    }
    memcpy(out->data + out->size, bytes, length);
    out->size += length;
}

// Nothing to flush in memory, but passing null would make libpng install its default, which treats
// the io pointer as a FILE.
void FlushData(png_structp) {}

bool WriteRows(png_structp png, png_infop info, const uint8_t* pixels, int32_t width, int32_t height, bool alpha)
{
    // A libpng error in any call below lands here. The output block belongs to the caller's frame,
    // so the jump does not lose it.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = size_t(width) * (alpha ? 4 : 3);
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * stride));
    png_write_end(png, info);
    return true;
}

} // namespace

int ImageEncodePng(const uint8_t* pixels, int32_t width, int32_t height, bool alpha, uint8_t** data, uint32_t* size)
{
    if (!data || !size)
        return 4;
    *data = nullptr;
    *size = 0;
    if (!pixels || width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide)
        return 4;
    // Null handlers select libpng's own, whose error handler ends in the longjmp that WriteRows
    // catches.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return 2;
    }
    PngOutput out = {nullptr, 0, 0, false};
    png_set_write_fn(png, &out, WriteData, FlushData);
    const bool written = WriteRows(png, info, pixels, width, height, alpha);
    png_destroy_write_struct(&png, &info);
    // Both checks are needed: WriteData never raises a libpng error, so WriteRows can return true
    // with output missing.
    if (!written || out.failed) {
        MemFree(out.data);
        return 2;
    }
    *data = out.data;
    *size = uint32_t(out.size);
    return 0;
}
