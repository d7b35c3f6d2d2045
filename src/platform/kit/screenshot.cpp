/*
 * Turns an RGB565 surface into a PNG on disk, widening one row at a time into a buffer that is
 * reused. SurfaceSavePng owns the buffer, the libpng structures and the open file, while WriteRows
 * makes the libpng calls that may jump. Its result and that of closing the file decide whether the
 * picture is kept.
 */
#include "kit/screenshot.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace {

void WidenRow(const uint16_t* source, int32_t width, uint8_t* row)
{
    for (int32_t x = 0; x < width; ++x) {
        uint32_t color = Kit565ToColor(source[x]);   // 0x00BBGGRR
        row[3 * x + 0] = uint8_t(color);
        row[3 * x + 1] = uint8_t(color >> 8);
        row[3 * x + 2] = uint8_t(color >> 16);
    }
}

// Everything libpng may jump over lives here, as plain data.
struct PngWrite {
    FILE* file;
    png_structp png;
    png_infop info;
    uint8_t* row;
};

bool WriteRows(PngWrite* write, const KitSurface* surface)
{
    // A failing libpng call below jumps back here and setjmp then returns non-zero. It has to run
    // before those calls, and in the function that makes them, since jumping into a function that
    // has returned is undefined.
    if (setjmp(png_jmpbuf(write->png)))
        return false;
    png_init_io(write->png, write->file);
    png_set_IHDR(write->png, write->info, png_uint_32(surface->width), png_uint_32(surface->height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(write->png, write->info);
    for (int32_t y = 0; y < surface->height; ++y) {
        WidenRow(surface->pixels + size_t(y) * size_t(surface->pitch), surface->width, write->row);
        png_write_row(write->png, write->row);
    }
    png_write_end(write->png, write->info);
    return true;
}

} // namespace

int SurfaceSavePng(const KitSurface* surface, const char* path)
{
    if (!surface || !surface->pixels || surface->width <= 0 || surface->height <= 0 || !path || !*path)
        return 4;
    PngWrite write = {nullptr, nullptr, nullptr, nullptr};
    write.row = static_cast<uint8_t*>(malloc(size_t(surface->width) * 3));
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (write.png)
        write.info = png_create_info_struct(write.png);
    // Whichever allocation failed, both release calls accept the null pointers left behind.
    if (!write.row || !write.png || !write.info) {
        png_destroy_write_struct(&write.png, &write.info);
        free(write.row);
        return 2;
    }
    int status = 1;
    write.file = fopen(path, "wb");
    if (write.file) {
        bool written = WriteRows(&write, surface);
        // Closing flushes buffered bytes, so a full disk may show only here.
        bool closed = fclose(write.file) == 0;
        status = written && closed ? 0 : 1;
        if (status != 0)
            remove(path);
    }
    png_destroy_write_struct(&write.png, &write.info);
    free(write.row);
    return status;
}
