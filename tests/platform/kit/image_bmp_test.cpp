// BMP: the kit's reader on every common variant (palettes, RLE, 16-bit 555 and
// bit fields, 24, 32 with and without alpha, top-down, OS/2 headers), a table of
// hostile inputs, and SurfaceSaveBmp read back by SDL and by the kit from a file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "kit/display.h"
#include "kit/image.h"
#include "platform/kit/surface_golden.h"

namespace {

constexpr int32_t kW = 5, kH = 3;   // 5 pixels: every depth needs row padding

struct Color { uint8_t r, g, b; };
// Red and blue follow x in opposite directions and green follows y, so a swapped channel, a
// mirrored row or a flipped picture changes the result. For the 5 x 3 picture all values stay
// between 10 and 220, without wrapping.
Color Truth(int32_t x, int32_t y) { return {uint8_t(x * 50 + 10), uint8_t(y * 100 + 20), uint8_t(200 - x * 30)}; }
// The values run from 1 to 251 and differ for every pixel, so they can be mistaken neither for the
// all-zero fourth byte nor for the opaque 255.
uint8_t TruthAlpha(int32_t x, int32_t y) { return uint8_t(x * 60 + y * 5 + 1); }
// High indexes wrap around in the byte casts. That is harmless, as the files and the expected
// pixels both take their colours from this function.
Color PaletteColor(uint32_t i) { return {uint8_t(i * 7), uint8_t(255 - i * 10), uint8_t(i * 16)}; }

// Both helpers write the low byte first and overwrite bytes that must already exist; they do not
// make the vector grow.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) { v[at] = uint8_t(x); v[at + 1] = uint8_t(x >> 8); }
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { Put16(v, at, x); Put16(v, at + 2, x >> 16); }

// The defaults describe a plain bottom-up 24-bit picture, so a test sets only what differs.
// clrUsed is what the header claims and paletteCount what is really written, which lets the two
// disagree. An infoSize of 12 selects the short OS/2 header.
struct BmpSpec {
    uint32_t infoSize = 40;
    int32_t width = kW, height = kH;
    uint16_t bpp = 24;
    uint32_t compression = 0;
    uint32_t clrUsed = 0;
    uint32_t paletteCount = 0;          // entries written
    std::vector<uint32_t> masks;        // written after a 40-byte header, or inside a larger one
    std::vector<uint8_t> pixels;
};

std::vector<uint8_t> BuildBmp(const BmpSpec& s)
{
    bool core = s.infoSize == 12;
    size_t entry = core ? 3 : 4;
    // Masks behind a 40-byte header push the palette and the pixels back, by 12 bytes for three
    // masks. In a larger header they lie inside it, so nothing is added. In both cases they start
    // at offset 54, which is 14 + 40.
    size_t extra = (s.infoSize == 40 ? s.masks.size() * 4 : 0);
    size_t offBits = 14 + s.infoSize + extra + entry * s.paletteCount;
    // The buffer starts zeroed, so header fields not set below, and the fourth byte of each long
    // palette entry, read as 0.
    std::vector<uint8_t> v(offBits, 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, uint32_t(offBits + s.pixels.size()));
    Put32(v, 10, uint32_t(offBits));
    Put32(v, 14, s.infoSize);
    if (core) {
        Put16(v, 18, uint32_t(s.width));
        Put16(v, 20, uint32_t(s.height));
        Put16(v, 22, 1);
        Put16(v, 24, s.bpp);
    } else {
        Put32(v, 18, uint32_t(s.width));
        // The cast keeps the two's complement bits of a negative height, which is how a BMP marks
        // rows stored from the top down.
        Put32(v, 22, uint32_t(s.height));
        Put16(v, 26, 1);
        Put16(v, 28, s.bpp);
        Put32(v, 30, s.compression);
        Put32(v, 46, s.clrUsed);
        for (size_t i = 0; i < s.masks.size(); ++i)
            Put32(v, 54 + 4 * i, s.masks[i]);
    }
    size_t at = 14 + s.infoSize + extra;
    for (uint32_t i = 0; i < s.paletteCount; ++i, at += entry) {
        Color c = PaletteColor(i);
        v[at] = c.b;
        v[at + 1] = c.g;
        v[at + 2] = c.r;
    }
    v.insert(v.end(), s.pixels.begin(), s.pixels.end());
    return v;
}

// Appends bytes one by one (GCC 12 misreads a range insert into an empty vector
// as an overflow when it inlines it).
void Put(std::vector<uint8_t>& row, std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes)
        row.push_back(b);
}

// Rows of the picture in file order, each padded to 4 bytes; pixel(x, y, row) appends one pixel.
template <typename F>
std::vector<uint8_t> Rows(int32_t bpp, bool topDown, F pixel)
{
    std::vector<uint8_t> out;
    // Rows are rounded up to whole 32-bit words. At 24 bits, 5 pixels take 120 bits, (120 + 31) /
    // 32 is 4 words, and so 15 bytes of colour are followed by one of padding.
    size_t stride = ((size_t(kW) * size_t(bpp) + 31) / 32) * 4;
    for (int32_t r = 0; r < kH; ++r) {
        // Without topDown the first row in the file is the bottom one: for r = 0, y is 2.
        int32_t y = topDown ? r : kH - 1 - r;
        std::vector<uint8_t> row;
        for (int32_t x = 0; x < kW; ++x)
            pixel(x, y, row);
        row.resize(stride, 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The largest index in the picture is 4 + 2 * 2 = 8, so only the 2-colour palette wraps. There the
// row drops out, and the pixels alternate between 0 and 1 along x.
uint32_t Index(int32_t x, int32_t y, uint32_t colors) { return uint32_t(x + 2 * y) % colors; }

// Palette pictures of 1, 4 and 8 bits: index bits packed from the high end.
std::vector<uint8_t> PackedRows(int32_t bpp, uint32_t colors)
{
    std::vector<uint8_t> out;
    size_t stride = ((size_t(kW) * size_t(bpp) + 31) / 32) * 4;
    for (int32_t r = 0; r < kH; ++r) {
        int32_t y = kH - 1 - r;
        std::vector<uint8_t> row(stride, 0);
        for (int32_t x = 0; x < kW; ++x) {
            uint32_t bit = uint32_t(x * bpp);
            // The leftmost pixel goes into the highest bits. At 4 bits, x = 1 starts at bit 4 and
            // is shifted by 0 into the low half of byte 0, while x = 2 is shifted by 4 into byte
            // 1. OR works because the row starts zeroed.
            row[bit / 8] |= uint8_t(Index(x, y, colors) << (8 - bpp - bit % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Scales a value of the given number of bits to 0..255, rounding to the nearest. For 5 bits, 31
// becomes 255 and 28 becomes (7140 + 15) / 31 = 230.
uint8_t Widen(uint32_t v, uint32_t bits) { uint32_t max = (1u << bits) - 1; return uint8_t((v * 255 + max / 2) / max); }

// One encoded file with the result it must decode to. The expected pixels and alpha are listed
// from the top row down, whatever the row order in the file.
struct Variant {
    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> want;
    std::vector<uint8_t> wantAlpha;
};

std::vector<uint16_t> TruthPixels()
{
    std::vector<uint16_t> v;
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            v.push_back(Rgb565(Truth(x, y).r, Truth(x, y).g, Truth(x, y).b));
    return v;
}

std::vector<uint16_t> PalettePixels(uint32_t colors)
{
    std::vector<uint16_t> v;
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            Color c = PaletteColor(Index(x, y, colors));
            v.push_back(Rgb565(c.r, c.g, c.b));
        }
    return v;
}

// Takes the indexes with the top row first, whereas the RLE streams they are compared with begin
// at the bottom row.
std::vector<uint16_t> IndexPixels(const std::vector<uint32_t>& indexes)
{
    std::vector<uint16_t> v;
    for (uint32_t i : indexes)
        v.push_back(Rgb565(PaletteColor(i).r, PaletteColor(i).g, PaletteColor(i).b));
    return v;
}

// The test of hostile inputs picks entries of this list by position (0, 6, 9 and 11), so a new
// variant belongs at the end, or those numbers must change with it.
std::vector<Variant> Variants()
{
    std::vector<Variant> out;
    std::vector<uint8_t> opaque(kW * kH, 255), alpha;
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            alpha.push_back(TruthAlpha(x, y));
    auto bgr = [](int32_t x, int32_t y, std::vector<uint8_t>& row) {
        Color c = Truth(x, y);
        Put(row, {c.b, c.g, c.r});
    };
    BmpSpec s;
    s.pixels = Rows(24, false, bgr);
    out.push_back({"24-bit", BuildBmp(s), TruthPixels(), opaque});
    // Negating the height and writing the rows from the top down must cancel out: the expected
    // pixels are the same as for the bottom-up file.
    s.height = -kH;
    s.pixels = Rows(24, true, bgr);
    out.push_back({"24-bit top-down", BuildBmp(s), TruthPixels(), opaque});

    BmpSpec p32;
    p32.bpp = 32;
    // With a fourth byte of 0 in every pixel the picture is expected to be opaque, not fully
    // transparent. The next variant uses the same layout with real alpha values, which must be
    // kept.
    p32.pixels = Rows(32, false, [](int32_t x, int32_t y, std::vector<uint8_t>& row) {
        Color c = Truth(x, y);
        Put(row, {c.b, c.g, c.r, 0});
    });
    out.push_back({"32-bit, fourth byte 0", BuildBmp(p32), TruthPixels(), opaque});
    auto bgra = [](int32_t x, int32_t y, std::vector<uint8_t>& row) {
        Color c = Truth(x, y);
        Put(row, {c.b, c.g, c.r, TruthAlpha(x, y)});
    };
    p32.pixels = Rows(32, false, bgra);
    out.push_back({"32-bit with alpha", BuildBmp(p32), TruthPixels(), alpha});
    // The pixel bytes are those of the variant before. Only the header changes, to 124 bytes with
    // the masks inside it, and the fourth mask now declares the alpha explicitly.
    p32.infoSize = 124;
    p32.compression = 3;
    p32.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    out.push_back({"32-bit V5 bit fields", BuildBmp(p32), TruthPixels(), alpha});

    // 16-bit: 555 by default, 565 through bit fields.
    std::vector<uint16_t> want555, want565;
    // Each channel fits 5 bits: red reaches 28, green takes 31, 16 and 1, and blue reaches 14.
    // Doubling green for 565 gives at most 62, which fits its 6 bits.
    auto five = [](int32_t x, int32_t y) { return std::vector<uint32_t>{uint32_t(x * 7), uint32_t(31 - y * 15), uint32_t(x * 3 + y)}; };
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            std::vector<uint32_t> c = five(x, y);
            // The 555 values are expected to go through 8 bits per channel before being reduced to
            // 565, while the 565 picture should come through with its words unchanged.
            want555.push_back(Rgb565(Widen(c[0], 5), Widen(c[1], 5), Widen(c[2], 5)));
            want565.push_back(uint16_t((c[0] << 11) | ((c[1] * 2) << 5) | c[2]));
        }
    BmpSpec p16;
    p16.bpp = 16;
    p16.pixels = Rows(16, false, [&](int32_t x, int32_t y, std::vector<uint8_t>& row) {
        std::vector<uint32_t> c = five(x, y);
        uint32_t v = (c[0] << 10) | (c[1] << 5) | c[2];
        Put(row, {uint8_t(v), uint8_t(v >> 8)});
    });
    out.push_back({"16-bit 555", BuildBmp(p16), want555, opaque});
    p16.compression = 3;
    p16.masks = {0xF800, 0x07E0, 0x001F};
    p16.pixels = Rows(16, false, [&](int32_t x, int32_t y, std::vector<uint8_t>& row) {
        std::vector<uint32_t> c = five(x, y);
        uint32_t v = (c[0] << 11) | ((c[1] * 2) << 5) | c[2];
        Put(row, {uint8_t(v), uint8_t(v >> 8)});
    });
    out.push_back({"16-bit 565 bit fields", BuildBmp(p16), want565, opaque});

    for (int32_t bpp : {1, 4, 8}) {
        BmpSpec pal;
        pal.bpp = uint16_t(bpp);
        uint32_t colors = bpp == 8 ? 20 : (1u << bpp);
        // For 1 and 4 bits the header says 0 colours used, which stands for the full 2 or 16. The
        // 8-bit picture declares its 20 colours, so both ways of giving the palette size are
        // covered.
        pal.clrUsed = bpp == 8 ? colors : 0;
        pal.paletteCount = colors;
        pal.pixels = PackedRows(bpp, colors);
        out.push_back({std::to_string(bpp) + "-bit palette", BuildBmp(pal), PalettePixels(colors), opaque});
    }
    BmpSpec core;
    core.infoSize = 12;
    core.bpp = 8;
    // The short header has no field for the number of colours, so the whole palette of 256
    // entries, of 3 bytes each, has to be written.
    core.paletteCount = 256;
    core.pixels = PackedRows(8, 256);
    out.push_back({"OS/2 8-bit", BuildBmp(core), PalettePixels(256), opaque});

    // RLE8: run, absolute run, end of line; delta; run; end of picture (rows bottom-up).
    BmpSpec rle8;
    rle8.bpp = 8;
    rle8.compression = 1;
    rle8.paletteCount = 16;
    rle8.clrUsed = 16;
    // The bottom row is two pixels of 1 and then 2, 3, 4 as an absolute run, whose odd length
    // needs a filler byte. The next row jumps over two pixels, which stay at index 0, and sets
    // three to 5. The top row is five pixels of 6.
    rle8.pixels = {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 2, 0, 3, 5, 0, 0, 5, 6, 0, 1};
    out.push_back({"RLE8", BuildBmp(rle8), IndexPixels({6, 6, 6, 6, 6, 0, 0, 5, 5, 5, 1, 1, 2, 3, 4}), opaque});
    BmpSpec rle4 = rle8;
    rle4.bpp = 4;
    rle4.compression = 2;
    // A run alternates between the two halves of its byte, so 5, 0x12 gives 1 2 1 2 1. The
    // absolute run of 5 takes three bytes and one filler. The top row sets only four pixels, so
    // its last one stays at index 0.
    rle4.pixels = {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 4, 0x89, 0, 1};
    out.push_back({"RLE4", BuildBmp(rle4), IndexPixels({8, 9, 8, 9, 0, 3, 4, 5, 6, 7, 1, 2, 1, 2, 1}), opaque});
    return out;
}

TEST(ImageBmp, DecodesEveryVariant)
{
    for (const Variant& v : Variants()) {
        WriteFuzzSeed("bmp", v.name, v.bytes);
        KitSurface s;
        ASSERT_EQ(DisplayLoadSurface(nullptr, &s, v.bytes.data(), uint32_t(v.bytes.size())), 0) << v.name;
        ASSERT_EQ(SurfaceWidth(&s), kW);
        ASSERT_EQ(SurfaceHeight(&s), kH);
        // Fifteen pixels are read in one piece, which matches the picture only as long as the
        // surface keeps its rows without gaps.
        EXPECT_EQ(std::vector<uint16_t>(s.pixels, s.pixels + kW * kH), v.want) << v.name;
        KitAlphaSurface a;
        ASSERT_EQ(DisplayLoadAlphaSurface(nullptr, &a, v.bytes.data(), uint32_t(v.bytes.size())), 0) << v.name;
        EXPECT_EQ(std::vector<uint8_t>(a.alpha, a.alpha + kW * kH), v.wantAlpha) << v.name;
        SurfaceFree(&s);
        AlphaSurfaceFree(&a);
        // Every prefix either decodes (only padding missing) or fails cleanly.
        for (size_t n = 0; n < v.bytes.size(); ++n) {
            KitSurface t;
            int status = DisplayLoadSurface(nullptr, &t, v.bytes.data(), uint32_t(n));
            EXPECT_TRUE(status == 0 || status == 3) << v.name << " prefix " << n;
            // Status and surface must agree: pixels are present exactly when decoding succeeded,
            // so a caller finds no half-read picture after an error.
            EXPECT_EQ(t.pixels == nullptr, status != 0) << v.name << " prefix " << n;
            SurfaceFree(&t);
        }
    }
}

// Each case changes one header field of a good file, so the status can be traced to that field.
// Offset 10 is the start of the pixels, 14 the header size, 18 the width, 22 the height, 28 the
// bits per pixel and 30 the compression.
struct Hostile {
    const char* name;
    size_t offset;     // patched little-endian u32 (or u16 when small is set)
    uint32_t value;
    bool small;
    int status;
};

TEST(ImageBmp, HostileInputsGiveAStatusAndAnEmptySurface)
{
    std::vector<Variant> variants = Variants();
    const std::vector<uint8_t>& good = variants[0].bytes;      // 24-bit
    const std::vector<uint8_t>& palette = variants[9].bytes;   // 8-bit, 20 colours
    const std::vector<uint8_t>& rle = variants[11].bytes;      // RLE8
    // Status 2 is expected for a picture with a side over 4096, and 3 for a file that is malformed
    // or too short. Height 4 in the last case needs 64 bytes of rows where the file holds 48.
    const Hostile cases[] = {
        {"wider than 4096", 18, 4097, false, 2},
        {"taller than 4096", 22, 4097, false, 2},
        {"top-down taller than 4096", 22, uint32_t(-4097), false, 2},
        {"height INT32_MIN", 22, 0x80000000u, false, 2},
        {"huge", 18, 0x7FFFFFFF, false, 2},
        {"zero width", 18, 0, false, 3},
        {"negative width", 18, uint32_t(-5), false, 3},
        {"zero height", 22, 0, false, 3},
        {"pixels beyond the end", 10, 100000, false, 3},
        {"pixels inside the header", 10, 20, false, 3},
        {"header larger than the file", 14, 0xFFFFFFF0u, false, 3},
        {"unknown header size", 14, 20, false, 3},
        {"7 bits per pixel", 28, 7, true, 3},
        {"JPEG compression", 30, 4, false, 3},
        {"RLE8 on 24 bits", 30, 1, false, 3},
        {"bit fields on 24 bits", 30, 3, false, 3},
        {"taller than the data", 22, 4, false, 3},
    };
    for (const Hostile& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.small)
            Put16(bytes, c.offset, c.value);
        else
            Put32(bytes, c.offset, c.value);
        KitSurface s;
        // The surface holds a picture before the load, so the check for null pixels also shows
        // that a failed load drops the old content.
        MakeTestPicture(&s, 4, 4);
        EXPECT_EQ(DisplayLoadSurface(nullptr, &s, bytes.data(), uint32_t(bytes.size())), c.status) << c.name;
        EXPECT_EQ(s.pixels, nullptr) << c.name;
        KitAlphaSurface a;
        EXPECT_EQ(DisplayLoadAlphaSurface(nullptr, &a, bytes.data(), uint32_t(bytes.size())), c.status) << c.name;
        EXPECT_EQ(a.alpha, nullptr) << c.name;
    }
    struct Bytes { const char* name; std::vector<uint8_t> bytes; };
    std::vector<Bytes> more;
    std::vector<uint8_t> b = palette;
    Put32(b, 46, 1000);
    more.push_back({"palette of 1000 colours", b});
    b = palette;
    Put32(b, 46, 2);   // indexes up to 19 now lie beyond the palette
    more.push_back({"index beyond the palette", b});
    b = palette;
    Put32(b, 46, 256);
    // The header claims 256 colours, which take 1024 bytes, but the file now ends after 100 bytes
    // of palette.
    b.resize(14 + 40 + 100);
    more.push_back({"palette beyond the end", b});
    b = rle;
    // The last two bytes are the code 0 1 that ends the picture, so all pixels are present and
    // only the end mark is gone.
    b.resize(b.size() - 2);
    more.push_back({"RLE without its end", b});
    b = rle;
    Put32(b, 22, uint32_t(-kH));
    more.push_back({"top-down RLE", b});
    b = rle;
    // The stream ends in 5, 6, 0, 1, so the third byte from the end is the colour of the last run.
    b[b.size() - 3] = 200;   // run colour beyond the 16 colours
    more.push_back({"RLE index beyond the palette", b});
    b = variants[6].bytes;   // 16-bit bit fields
    // Offset 54 holds the first mask, here red; its new bits lie above the 16 that a pixel has.
    Put32(b, 54, 0x1F0000);
    more.push_back({"16-bit mask beyond 16 bits", b});
    more.push_back({"only the magic", {'B', 'M'}});
    for (const Bytes& c : more) {
        KitSurface s;
        EXPECT_EQ(DisplayLoadSurface(nullptr, &s, c.bytes.data(), uint32_t(c.bytes.size())), 3) << c.name;
        EXPECT_EQ(s.pixels, nullptr) << c.name;
    }
}

std::string TempPath(const char* name)
{
    return std::string(K2_BINARY_DIR) + "/" + name;
}

TEST(ImageBmp, SaveBmpIsReadBySdlAndByTheKit)
{
    KitSurface picture;
    MakeTestPicture(&picture, 37, 23);   // 37 * 3 bytes: rows need padding
    std::string path = TempPath("kit_save_test.bmp");
    ASSERT_EQ(SurfaceSaveBmp(&picture, path.c_str()), 0);

    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    // The conversion gives one 32-bit word per pixel with red in bits 16 to 23, whatever format
    // SDL chose for the loaded file.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(rgb->w, 37);
    ASSERT_EQ(rgb->h, 23);
    int wrong = 0;
    for (int32_t y = 0; y < 23; ++y)
        for (int32_t x = 0; x < 37; ++x) {
            // SDL gives the pitch in bytes, so it is divided by 4 to step through 32-bit words.
            uint32_t p = static_cast<const uint32_t*>(rgb->pixels)[y * (rgb->pitch / 4) + x];
            // The kit's colour has red in the lowest byte, so red and blue change places: 0x112233
            // becomes 0x332211.
            uint32_t asKit = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
            // Mismatches are counted and checked once after the loop, so a broken writer gives one
            // failure instead of up to 851.
            if (asKit != Kit565ToColor(At(picture, x, y)))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);

    // Back through the kit, by narrow and by wide name: the same pixels.
    KitSurface back;
    ASSERT_EQ(DisplayLoadSurfaceFileA(nullptr, &back, path.c_str()), 0);
    EXPECT_EQ(std::vector<uint16_t>(back.pixels, back.pixels + 37 * 23),
              std::vector<uint16_t>(picture.pixels, picture.pixels + 37 * 23));
    // Copying char by char into wide characters is right only for an ASCII path, which the build
    // directory therefore has to have.
    std::wstring wide(path.begin(), path.end());
    ASSERT_EQ(DisplayLoadSurfaceFile(nullptr, &back, wide.c_str()), 0);
    EXPECT_EQ(SurfaceWidth(&back), 37);
    ASSERT_EQ(SurfaceSaveBmp(&picture, wide.c_str()), 0);
    std::remove(path.c_str());

    // Failures: nothing to save, nowhere to write, nothing to read.
    KitSurface empty;
    EXPECT_EQ(SurfaceSaveBmp(&empty, path.c_str()), 4);
    EXPECT_EQ(SurfaceSaveBmp(&picture, (TempPath("no such directory") + "/x.bmp").c_str()), 1);
    EXPECT_EQ(DisplayLoadSurfaceFileA(nullptr, &back, TempPath("kit_missing.bmp").c_str()), 1);
    EXPECT_EQ(back.pixels, nullptr);
    FILE* f = std::fopen(TempPath("kit_empty.bmp").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // An empty file can be opened, so it is reported as a bad picture (3) and not as a missing
    // file (1).
    EXPECT_EQ(DisplayLoadSurfaceFileA(nullptr, &back, TempPath("kit_empty.bmp").c_str()), 3);
    std::remove(TempPath("kit_empty.bmp").c_str());
    SurfaceFree(&picture);
    SurfaceFree(&back);
}

// Runs decode in a child process whose data segment may grow by only 8 MiB, so
// an allocation made for a picture the file does not hold kills it or fails.
// The child's status: the decoder's status, or 100 when it died.
int StatusWithLittleMemory(const std::vector<uint8_t>& bytes)
{
    pid_t child = fork();
    if (child == 0) {
        long dataKiB = 0;
        char line[256];
        FILE* status = std::fopen("/proc/self/status", "r");
        while (status && std::fgets(line, sizeof line, status))
            std::sscanf(line, "VmData: %ld kB", &dataKiB);
        if (status)
            std::fclose(status);
        rlimit limit;
        // The limit is the present size plus 8192 KiB, in bytes. A 4096 x 4096 surface of 16-bit
        // pixels alone would need 32 MiB and cannot fit.
        limit.rlim_cur = limit.rlim_max = rlim_t(dataKiB + 8192) * 1024;
        if (dataKiB == 0 || setrlimit(RLIMIT_DATA, &limit) != 0)
            _exit(101);
        KitSurface s;
        uint8_t* alpha = nullptr;
        int result = ImageDecodeBmp(bytes.data(), bytes.size(), &s, &alpha);
        // _exit skips the exit handlers and the flushing of output buffers copied from the parent,
        // which would otherwise run a second time in the child.
        _exit(result);
    }
    int raw = 0;
    if (child < 0 || waitpid(child, &raw, 0) != child)
        return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 100;
}

TEST(ImageBmp, AShortFileIsRefusedBeforeItsPictureIsAllocated)
{
    // 58 bytes claiming a 4096 x 4096 picture of 24 bits: 48 MiB for nothing.
    BmpSpec layout;
    // 4096 is the largest side that passes the size check, so the refusal has to come from the
    // missing data (3) and not from the dimensions (2).
    layout.width = layout.height = 4096;
    layout.pixels = {1, 2, 3, 4};
    std::vector<uint8_t> bytes = BuildBmp(layout);
    ASSERT_EQ(bytes.size(), 58u);
    EXPECT_EQ(StatusWithLittleMemory(bytes), 3);
}

TEST(ImageBmp, RleOutsideThePictureIsRefused)
{
    // A 5 x 3 picture of 16 colours; its rows are padded to 8 pixels (RLE8) and
    // 8 pixels (RLE4). Codes: run (n, colour), 0 0 end of line, 0 1 end of
    // picture, 0 2 dx dy jump, 0 n ... absolute run.
    const struct {
        const char* name;
        uint16_t bpp;
        // A run may fill the padding up to column 8, but a jump of 6 from column 0 is refused
        // although it stays below 8. Extra end-of-line codes after the last row are accepted; a
        // run or a jump that lands there is not.
        std::vector<uint8_t> codes;
        int status;
    } cases[] = {
        {"run over the row's padding", 8, {8, 1, 0, 0, 5, 2, 0, 0, 5, 3, 0, 1}, 0},
        {"absolute run over the padding", 8, {0, 8, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}, 0},
        {"run past the end of the row", 8, {9, 1, 0, 1}, 3},
        {"two runs past the end of the row", 8, {5, 1, 4, 2, 0, 1}, 3},
        {"absolute run past the end of the row", 8, {0, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}, 3},
        {"jump past the end of the row", 8, {0, 2, 6, 0, 0, 1}, 3},
        {"jump past the last row", 8, {0, 2, 0, 3, 0, 1}, 3},
        {"run past the last row", 8, {0, 0, 0, 0, 0, 0, 2, 1, 0, 1}, 3},
        {"end of line after the last row", 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0},
        {"RLE4 run over the padding", 4, {8, 0x12, 0, 1}, 0},
        {"RLE4 run past the end of the row", 4, {9, 0x12, 0, 1}, 3},
    };
    for (const auto& c : cases) {
        BmpSpec layout;
        layout.bpp = c.bpp;
        // The compression has to match the depth: 1 is RLE for 8 bits and 2 for 4 bits.
        layout.compression = c.bpp == 8 ? 1 : 2;
        layout.paletteCount = layout.clrUsed = 16;
        layout.pixels = c.codes;
        std::vector<uint8_t> bytes = BuildBmp(layout);
        KitSurface s;
        // The decoder is called directly and with no place for alpha, so a null alpha pointer has
        // to be accepted both on success and on failure.
        EXPECT_EQ(ImageDecodeBmp(bytes.data(), bytes.size(), &s, nullptr), c.status) << c.name;
        EXPECT_EQ(s.pixels != nullptr, c.status == 0) << c.name;
        SurfaceFree(&s);
    }
}

}  // namespace
