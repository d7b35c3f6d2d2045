// The kit's BMP reader, from memory. Every offset and size is checked against the
// data before it is used; sizes are computed in 64 bits.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kit/image.h"

namespace {

uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// A channel of a bit-field picture: mask, shift and the table that widens its
// value to 8 bits (values of more than 8 bits keep their high 8).
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    uint8_t Get(uint32_t pixel) const
    {
        if (!mask)
            return 0;
        uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8)
            return uint8_t(v >> (bits - 8));
        uint32_t max = (1u << bits) - 1;
        return uint8_t((v * 255 + max / 2) / max);
    }
};

Channel MakeChannel(uint32_t mask)
{
    Channel c;
    c.mask = mask;
    if (!mask)
        return c;
    while (!((mask >> c.shift) & 1))
        ++c.shift;
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1))
        ++c.bits;
    return c;
}

inline uint16_t To565(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

struct Bmp {
    const uint8_t* data;
    size_t size;
    int32_t width, height;
    bool topDown;
    uint32_t bpp, compression;
    Channel red, green, blue, alpha;
    bool hasAlphaMask;
    uint16_t palette[256];
    uint32_t paletteCount;
    size_t pixelOffset;
};

// The header's width and height (a negative height is a top-down picture) and
// whether it is the 12-byte OS/2 header. False when there is no usable header.
bool ReadSize(const uint8_t* d, size_t size, int64_t* w, int64_t* h, bool* core)
{
    if (size < 26 || d[0] != 'B' || d[1] != 'M')
        return false;
    uint32_t infoSize = U32(d + 14);
    *core = infoSize == 12;
    if (!*core && (infoSize < 40 || infoSize > size - 14))
        return false;
    if (*core) {
        *w = U16(d + 18);
        *h = U16(d + 20);
    } else {
        *w = int32_t(U32(d + 18));
        *h = int32_t(U32(d + 22));
    }
    return true;
}

// Reads the headers and the palette. Status 0, 2, 3.
int ParseHeader(Bmp* b)
{
    const uint8_t* d = b->data;
    int64_t w, h;
    bool core;
    if (!ReadSize(d, b->size, &w, &h, &core))
        return 3;
    b->pixelOffset = U32(d + 10);
    uint32_t infoSize = U32(d + 14);
    uint32_t clrUsed = 0;
    if (core) {
        b->bpp = U16(d + 24);
        b->compression = kRgb;
    } else {
        b->bpp = U16(d + 28);
        b->compression = U32(d + 30);
        clrUsed = U32(d + 46);
    }
    b->topDown = h < 0;
    if (h < 0)
        h = -h;
    if (w <= 0 || h == 0)
        return 3;
    if (w > kImageMaxSide || h > kImageMaxSide)
        return 2;
    b->width = int32_t(w);
    b->height = int32_t(h);

    uint32_t bpp = b->bpp, comp = b->compression;
    bool rle = comp == kRle8 || comp == kRle4;
    if (!(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32))
        return 3;
    if ((comp == kRle8 && bpp != 8) || (comp == kRle4 && bpp != 4) || (rle && b->topDown))
        return 3;
    bool fields = comp == kBitFields || comp == kAlphaBitFields;
    if (!(comp == kRgb || rle || (fields && (bpp == 16 || bpp == 32))))
        return 3;

    // Default masks, then the header's (inside a 52+ byte header, or right after a
    // 40-byte one).
    uint32_t masks[4] = {0, 0, 0, 0};
    if (bpp == 16) {
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (bpp == 24 || bpp == 32) {
        masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF;
    }
    size_t paletteAt = 14 + size_t(infoSize);
    if (fields) {
        size_t count = (comp == kAlphaBitFields || infoSize >= 56) ? 4 : 3;
        if (size_t(54) + 4 * count > b->size)
            return 3;
        for (size_t i = 0; i < count; ++i)
            masks[i] = U32(d + 54 + 4 * i);
        if (infoSize == 40)
            paletteAt += 4 * count;
        uint32_t limit = bpp == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        for (uint32_t m : masks)
            if (m & ~limit)
                return 3;
    }
    b->hasAlphaMask = masks[3] != 0;
    b->red = MakeChannel(masks[0]);
    b->green = MakeChannel(masks[1]);
    b->blue = MakeChannel(masks[2]);
    b->alpha = MakeChannel(masks[3]);

    b->paletteCount = 0;
    if (bpp <= 8) {
        uint32_t count = clrUsed ? clrUsed : (1u << bpp);
        if (count > 256)
            return 3;
        size_t entry = core ? 3 : 4;
        if (paletteAt + entry * count > b->size)
            return 3;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* p = d + paletteAt + entry * i;
            b->palette[i] = To565(p[2], p[1], p[0]);
        }
        b->paletteCount = count;
    }
    if (b->pixelOffset < 14 + size_t(infoSize) || b->pixelOffset >= b->size)
        return 3;
    return 0;
}

// Bytes of an uncompressed row, padded to 4 bytes.
size_t Stride(const Bmp& b)
{
    return ((size_t(b.width) * b.bpp + 31) / 32) * 4;
}

// True when the data holds every uncompressed row (the last one unpadded).
bool HoldsRows(const Bmp& b)
{
    size_t rowBytes = (size_t(b.width) * b.bpp + 7) / 8;
    return b.pixelOffset + Stride(b) * size_t(b.height - 1) + rowBytes <= b.size;
}

// Uncompressed rows, which HoldsRows has found in the data. Status 0 or 3.
int ReadRows(const Bmp& b, uint16_t* pixels, uint8_t* alpha)
{
    size_t stride = Stride(b);
    bool plain32 = b.bpp == 32 && b.compression == kRgb;
    bool anyAlpha = false;
    for (int32_t row = 0; row < b.height; ++row) {
        const uint8_t* in = b.data + b.pixelOffset + stride * size_t(row);
        int32_t y = b.topDown ? row : b.height - 1 - row;
        uint16_t* out = pixels + size_t(y) * size_t(b.width);
        uint8_t* outAlpha = alpha ? alpha + size_t(y) * size_t(b.width) : nullptr;
        for (int32_t x = 0; x < b.width; ++x) {
            if (b.bpp <= 8) {
                uint32_t bit = uint32_t(x) * b.bpp;
                uint32_t index = (in[bit >> 3] >> (8 - b.bpp - (bit & 7))) & ((1u << b.bpp) - 1);
                if (index >= b.paletteCount)
                    return 3;
                out[x] = b.palette[index];
            } else if (b.bpp == 24) {
                const uint8_t* p = in + 3 * size_t(x);
                out[x] = To565(p[2], p[1], p[0]);
            } else {
                uint32_t p = b.bpp == 16 ? U16(in + 2 * size_t(x)) : U32(in + 4 * size_t(x));
                out[x] = To565(b.red.Get(p), b.green.Get(p), b.blue.Get(p));
                if (outAlpha && b.hasAlphaMask)
                    outAlpha[x] = b.alpha.Get(p);
                else if (outAlpha && plain32) {
                    outAlpha[x] = uint8_t(p >> 24);
                    anyAlpha |= outAlpha[x] != 0;
                }
            }
        }
    }
    // A plain 32-bit picture whose fourth byte is 0 everywhere has no alpha.
    if (alpha && plain32 && !anyAlpha)
        memset(alpha, 255, size_t(b.width) * size_t(b.height));
    return 0;
}

// RLE8 and RLE4 into palette indexes (bottom-up rows, unset pixels 0). Running
// out of data before the end-of-picture code is truncation, and pixels that fall
// outside the picture are damage: status 3 for both. A run may cover the row's
// padding to a 4-byte boundary (common writers fill it); those pixels are dropped.
int ReadRle(const Bmp& b, uint8_t* indexes)
{
    const uint8_t* d = b.data;
    size_t pos = b.pixelOffset, end = b.size;
    int64_t x = 0, y = 0;
    bool four = b.compression == kRle4;
    const int64_t rowEnd = int64_t(Stride(b) * 8 / b.bpp); // pixels, padding included
    bool outside = false;
    auto put = [&](uint32_t index) {
        if (x < b.width)
            indexes[size_t(y) * size_t(b.width) + size_t(x)] = uint8_t(index);
        else if (x >= rowEnd)
            outside = true;
        ++x;
    };
    for (;;) {
        if (end - pos < 2)
            return y >= b.height ? 0 : 3;
        uint32_t count = d[pos], value = d[pos + 1];
        pos += 2;
        if (y >= b.height) {
            // Past the last row only end-of-line and end-of-picture codes may follow.
            if (count == 0 && value == 1)
                break;
            if (count == 0 && value == 0)
                continue;
            return 3;
        }
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i)
                put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (end - pos < 2)
                return 3;
            x += d[pos];
            y += d[pos + 1];
            pos += 2;
            // A jump lands inside the picture (or just past its last pixel of a row).
            if (x > b.width || y >= b.height)
                return 3;
        } else {
            size_t bytes = four ? (value + 1) / 2 : value;
            size_t padded = (bytes + 1) & ~size_t(1);
            if (end - pos < padded)
                return 3;
            for (uint32_t i = 0; i < value; ++i)
                put(four ? ((i & 1) ? d[pos + i / 2] & 15 : d[pos + i / 2] >> 4) : d[pos + i]);
            pos += padded;
        }
        if (outside)
            return 3;
    }
    return 0;
}

}  // namespace

bool ImageIsBmp(const uint8_t* data, size_t size)
{
    return data && size >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool ImageBmpSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height)
{
    int64_t w, h;
    bool core;
    if (!data || !ReadSize(data, size, &w, &h, &core))
        return false;
    if (h < 0)
        h = -h;
    if (w <= 0 || h == 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}

int ImageDecodeBmp(const uint8_t* data, size_t size, KitSurface* surface, uint8_t** alpha)
{
    if (alpha)
        *alpha = nullptr;
    if (!surface)
        return 4;
    SurfaceFree(surface);
    if (!data)
        return 3;
    Bmp b;
    b.data = data;
    b.size = size;
    int status = ParseHeader(&b);
    if (status != 0)
        return status;

    // A short file is refused before the picture is allocated for it.
    bool rle = b.compression == kRle8 || b.compression == kRle4;
    if (!rle && !HoldsRows(b))
        return 3;
    size_t count = size_t(b.width) * size_t(b.height);
    uint16_t* pixels = static_cast<uint16_t*>(malloc(count * sizeof(uint16_t)));
    uint8_t* plane = alpha ? static_cast<uint8_t*>(malloc(count)) : nullptr;
    if (!pixels || (alpha && !plane)) {
        free(pixels);
        free(plane);
        return 2;
    }
    if (plane)
        memset(plane, 255, count);
    if (rle) {
        uint8_t* indexes = static_cast<uint8_t*>(calloc(count, 1));
        status = indexes ? ReadRle(b, indexes) : 2;
        for (size_t i = 0; status == 0 && i < count; ++i) {
            if (indexes[i] >= b.paletteCount) {
                status = 3;
                break;
            }
            size_t row = i / size_t(b.width), col = i % size_t(b.width);
            pixels[(size_t(b.height) - 1 - row) * size_t(b.width) + col] = b.palette[indexes[i]];
        }
        free(indexes);
    } else {
        status = ReadRows(b, pixels, plane);
    }
    if (status != 0) {
        free(pixels);
        free(plane);
        return status;
    }
    SurfaceAdoptPixels(surface, pixels, b.width, b.height);
    if (alpha)
        *alpha = plane;
    return 0;
}
