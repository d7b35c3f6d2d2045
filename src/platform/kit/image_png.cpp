// PNG decoding through libpng, from memory.
//
// libpng reports errors by longjmp. Everything the decoder owns lives in a
// PngState of plain pointers that belongs to the caller of the function holding
// the setjmp, so a jump skips no destructor and loses no allocation: the caller
// releases whatever the state still holds.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "kit/image.h"

namespace {

struct PngState {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint8_t* rows = nullptr;        // one row, or the whole image when interlaced
    png_bytep* rowPointers = nullptr;
    uint16_t* pixels = nullptr;
    uint8_t* alpha = nullptr;
    int32_t width = 0, height = 0;
    int status = 3;                 // what a libpng error means
};

void ReadData(png_structp png, png_bytep out, size_t count)
{
    PngState* st = static_cast<PngState*>(png_get_io_ptr(png));
    if (count > st->size - st->pos)
        png_error(png, "truncated");
    memcpy(out, st->data + st->pos, count);
    st->pos += count;
}

void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void RgbRow(const uint8_t* in, uint16_t* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i, in += 3)
        out[i] = uint16_t(((in[0] >> 3) << 11) | ((in[1] >> 2) << 5) | (in[2] >> 3));
}

void RgbaRow(const uint8_t* in, uint16_t* out, uint8_t* alpha, int32_t n)
{
    for (int32_t i = 0; i < n; ++i, in += 4) {
        out[i] = uint16_t(((in[0] >> 3) << 11) | ((in[1] >> 2) << 5) | (in[2] >> 3));
        alpha[i] = in[3];
    }
}

// The part that libpng may jump out of. Returns a status; allocations stay in st.
int Decode(PngState* st, bool wantAlpha)
{
    if (setjmp(png_jmpbuf(st->png)))
        return st->status;
    png_set_read_fn(st->png, st, ReadData);
    // The kit's own size limit gives status 2, so libpng's lower default must not
    // turn large pictures into errors first. Ancillary chunks are bounded.
    png_set_user_limits(st->png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(st->png, 8u << 20);
    // Every chunk's CRC is checked, which covers the compressed picture data;
    // zlib's Adler-32 of the same data once inflated adds nothing to it.
    png_set_option(st->png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(st->png, st->info);

    png_uint_32 w = png_get_image_width(st->png, st->info);
    png_uint_32 h = png_get_image_height(st->png, st->info);
    if (w == 0 || h == 0)
        return 3;
    if (w > uint32_t(kImageMaxSide) || h > uint32_t(kImageMaxSide))
        return 2;
    st->width = int32_t(w);
    st->height = int32_t(h);

    int colorType = png_get_color_type(st->png, st->info);
    int depth = png_get_bit_depth(st->png, st->info);
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(st->png, st->info, PNG_INFO_tRNS);
    bool rgba = wantAlpha && hasAlpha;
    if (depth == 16)
        png_set_strip_16(st->png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(st->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(st->png);
    if (rgba && png_get_valid(st->png, st->info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(st->png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(st->png);
    if (!rgba && hasAlpha)
        png_set_strip_alpha(st->png);   // also the alpha that palette expansion makes of tRNS
    int passes = png_set_interlace_handling(st->png);
    png_read_update_info(st->png, st->info);
    size_t channels = rgba ? 4 : 3;
    if (png_get_rowbytes(st->png, st->info) != size_t(w) * channels)
        return 3;

    size_t pixelsCount = size_t(w) * size_t(h);
    st->status = 2;
    st->pixels = static_cast<uint16_t*>(malloc(pixelsCount * sizeof(uint16_t)));
    if (wantAlpha)
        st->alpha = static_cast<uint8_t*>(malloc(pixelsCount));
    size_t rowBytes = size_t(w) * channels;
    size_t bufferRows = passes > 1 ? size_t(h) : 1;
    st->rows = static_cast<uint8_t*>(malloc(rowBytes * bufferRows));
    if (!st->pixels || (wantAlpha && !st->alpha) || !st->rows)
        return 2;
    st->status = 3;
    if (wantAlpha && !rgba)
        memset(st->alpha, 255, pixelsCount);

    if (passes > 1) {
        st->rowPointers = static_cast<png_bytep*>(malloc(size_t(h) * sizeof(png_bytep)));
        if (!st->rowPointers)
            return 2;
        for (png_uint_32 y = 0; y < h; ++y)
            st->rowPointers[y] = st->rows + size_t(y) * rowBytes;
        png_read_image(st->png, st->rowPointers);
    }
    for (png_uint_32 y = 0; y < h; ++y) {
        uint8_t* row = st->rows;
        if (passes > 1)
            row = st->rowPointers[y];
        else
            png_read_row(st->png, row, nullptr);
        uint16_t* out = st->pixels + size_t(y) * w;
        if (rgba)
            RgbaRow(row, out, st->alpha + size_t(y) * w, int32_t(w));
        else
            RgbRow(row, out, int32_t(w));
    }
    return 0;
}

}  // namespace

bool ImagePngSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height)
{
    if (!data || size < 24 || memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    auto u32 = [](const uint8_t* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    };
    uint32_t w = u32(data + 16), h = u32(data + 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}

// The size in the IHDR chunk, which must come first: pictures over the kit's
// limit are refused with status 2 before libpng reads (or allocates) anything.
// Sizes beyond 2^31 - 1 are invalid PNG, left for libpng to reject (status 3).
static bool TooLarge(const uint8_t* data, size_t size)
{
    int32_t w, h;
    return ImagePngSize(data, size, &w, &h) && (w > kImageMaxSide || h > kImageMaxSide);
}

bool ImageIsPng(const uint8_t* data, size_t size)
{
    return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

int ImageDecodePng(const uint8_t* data, size_t size, KitSurface* surface, uint8_t** alpha)
{
    if (alpha)
        *alpha = nullptr;
    if (!surface)
        return 4;
    SurfaceFree(surface);
    if (!ImageIsPng(data, size))
        return 3;
    if (TooLarge(data, size))
        return 2;
    PngState st;
    st.data = data;
    st.size = size;
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (st.png)
        st.info = png_create_info_struct(st.png);
    int status = st.info ? Decode(&st, alpha != nullptr) : 2;
    png_destroy_read_struct(st.png ? &st.png : nullptr, st.info ? &st.info : nullptr, nullptr);
    free(st.rows);
    free(st.rowPointers);
    if (status != 0) {
        free(st.pixels);
        free(st.alpha);
        return status;
    }
    SurfaceAdoptPixels(surface, st.pixels, st.width, st.height);
    if (alpha)
        *alpha = st.alpha;
    return 0;
}
