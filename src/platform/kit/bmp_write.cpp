// SurfaceSaveBmp: a 24-bit bottom-up BMP with a 40-byte BITMAPINFOHEADER, the
// variant every tool (and SDL_LoadBMP) reads.
#include <cstring>

#include "kit/file.h"
#include "kit/filereplace.h"
#include "kit/image.h"

// Stores the low 16 bits of v, low byte first as BMP needs on any host; higher bits are dropped,
// which Put32 relies on for its first half.
static void Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

static void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// On success the caller owns *data and releases it with MemFree. Once both pointers are known to
// be non-null, every failure leaves them at null and 0. Returns 4 for bad arguments, 2 when the
// file is too big or memory runs out.
int ImageEncodeBmp(const KitSurface* surface, uint8_t** data, uint32_t* size)
{
    if (!data || !size)
        return 4;
    *data = nullptr;
    *size = 0;
    if (!surface || !surface->pixels || surface->width <= 0 || surface->height <= 0)
        return 4;
    uint32_t w = uint32_t(surface->width), h = uint32_t(surface->height);
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes of pixels and a stride
    // of 16.
    uint64_t stride = (uint64_t(w) * 3 + 3) & ~uint64_t(3);
    uint64_t total = 54 + stride * h;
    // The header's size fields are 32 bits wide, hence the sum in 64 bits before narrowing.
    if (total > 0xFFFFFFFFu)
        return 2;
    uint8_t* out = static_cast<uint8_t*>(MemAlloc(size_t(total)));
    if (!out)
        return 2;
    // Header fields not set below stay 0, among them the compression (none); the loop writes every
    // byte after the header.
    memset(out, 0, 54);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out + 2, uint32_t(total));
    Put32(out + 10, 54);              // pixel data offset
    Put32(out + 14, 40);              // BITMAPINFOHEADER
    Put32(out + 18, w);
    Put32(out + 22, h);               // positive: bottom-up
    Put16(out + 26, 1);               // planes
    Put16(out + 28, 24);
    Put32(out + 34, uint32_t(stride * h));
    Put32(out + 38, 2835);            // 72 dots per inch
    Put32(out + 42, 2835);
    for (uint32_t y = 0; y < h; ++y) {
        // The top picture row goes last: with h = 240, y = 0 lands in file row 239.
        uint8_t* row = out + 54 + stride * (h - 1 - y);
        const uint16_t* in = surface->pixels + size_t(y) * size_t(surface->pitch);
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t c = Kit565ToColor(in[x]);   // 0x00BBGGRR
            row[3 * x] = uint8_t(c >> 16);
            row[3 * x + 1] = uint8_t(c >> 8);
            row[3 * x + 2] = uint8_t(c);
        }
        memset(row + 3 * size_t(w), 0, size_t(stride - 3 * uint64_t(w)));
    }
    *data = out;
    *size = uint32_t(total);
    return 0;
}

template <typename Char>
static int SaveBmp(const KitSurface* surface, const Char* path)
{
    if (!path)
        return 4;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // A failed encode leaves nothing to free, so the early return leaks nothing.
    int status = ImageEncodeBmp(surface, &data, &size);
    if (status != 0)
        return status;
    // Written beside the old file and renamed over it: a failed write keeps it.
    status = FileReplaceWhole(path, data, size) == 0 ? 0 : 1;
    MemFree(data);
    return status;
}

int SurfaceSaveBmp(const KitSurface* surface, const wchar_t* path)
{
    return SaveBmp(surface, path);
}

int SurfaceSaveBmp(const KitSurface* surface, const char* path)
{
    return SaveBmp(surface, path);
}
