// PNG decoding: every colour type and depth, tRNS, interlacing, alpha planes, and
// a table of hostile inputs (truncation, huge and zero sizes, corrupt chunks).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/display.h"
#include "kit/image.h"
#include "platform/kit/surface_golden.h"

namespace {

// Checks the PNG loaders against pictures whose correct pixels are computed here, not read from
// stored files. Builders fill a Variant with the samples to encode and, in the same loop, the
// RGB565 and alpha values expected back. Encoded bytes then go through both the plain and the
// alpha loader, and the results are compared pixel by pixel. Damaged inputs are assembled from
// hand-made chunks or by cutting and altering a good encoding. For these, the tests check the
// returned status and that no pixels are left behind.
constexpr int32_t kW = 13, kH = 9;   // odd, so sub-byte rows and interlace passes are uneven

// The truth of every variant: 8-bit RGBA per pixel.
struct Rgba { uint8_t r, g, b, a; };
Rgba Truth(int32_t x, int32_t y)
{
    // The casts wrap modulo 256: at (12, 8) red is 228 + 56 = 284, stored as 28. Alpha peaks at
    // 248 and differs at every pixel, so an opaque or shifted alpha plane cannot match by
    // accident.
    return {uint8_t(x * 19 + y * 7), uint8_t(255 - x * 13), uint8_t(y * 28 + 3), uint8_t(x * 20 + y)};
}

struct Variant {
    std::string name;
    PngLayout layout;
    std::vector<uint16_t> want;       // RGB565
    std::vector<uint8_t> wantAlpha;
};

Variant Rgb(int depth, bool alpha, bool interlaced)
{
    Variant v;
    v.name = std::string(alpha ? "rgba" : "rgb") + std::to_string(depth) + (interlaced ? " interlaced" : "");
    v.layout = {alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, depth, interlaced, kW, kH, {}, {}, {}};
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            Rgba t = Truth(x, y);
            // Multiplying by 257 repeats the byte in both halves of the sample, 0xAB becoming
            // 0xABAB, so reducing 16 bits to 8 gives back the exact truth value.
            uint32_t mul = depth == 16 ? 257 : 1;
            v.layout.samples.push_back(uint16_t(t.r * mul));
            v.layout.samples.push_back(uint16_t(t.g * mul));
            v.layout.samples.push_back(uint16_t(t.b * mul));
            if (alpha)
                v.layout.samples.push_back(uint16_t(t.a * mul));
            // The expected colour ignores alpha: the loaders must return it neither premultiplied
            // nor blended.
            v.want.push_back(Rgb565(t.r, t.g, t.b));
            v.wantAlpha.push_back(alpha ? t.a : 255);
        }
    return v;
}

// The trns flag changes only the name and the expected alpha. The layout carries no key, so a
// caller that sets it must add the chunk to the encoded bytes itself.
Variant Grey(int depth, bool alpha, bool trns)
{
    Variant v;
    v.name = std::string(alpha ? "grey+alpha" : "grey") + std::to_string(depth) + (trns ? " tRNS" : "");
    v.layout = {alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY, depth, false, kW, kH, {}, {}, {}};
    uint32_t max = (1u << depth) - 1;
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            uint32_t g = uint32_t(x * 7 + y * 3) % (max + 1);
            // Shallow greys are stretched to the full range: at depth 2, max is 3 and the levels 0
            // to 3 become 0, 85, 170 and 255. At depth 8 the value is unchanged.
            uint32_t g8 = depth == 16 ? g >> 8 : g * 255 / max;
            v.layout.samples.push_back(uint16_t(g));
            uint8_t a = uint8_t(x * 20 + y);
            if (alpha)
                v.layout.samples.push_back(uint16_t(depth == 16 ? a * 257 : a));
            v.want.push_back(Rgb565(g8, g8, g8));
            v.wantAlpha.push_back(alpha ? a : (trns && g == 1) ? 0 : 255);
        }
    return v;
}

Variant Palette(int depth, bool trns, bool interlaced)
{
    Variant v;
    v.name = "palette" + std::to_string(depth) + (trns ? " tRNS" : "") + (interlaced ? " interlaced" : "");
    v.layout = {PNG_COLOR_TYPE_PALETTE, depth, interlaced, kW, kH, {}, {}, {}};
    // The palette is filled to the full size the depth allows, so every index a sample can hold
    // has an entry.
    uint32_t colors = 1u << depth;
    for (uint32_t i = 0; i < colors; ++i) {
        v.layout.palette.push_back(uint8_t(i * 37));
        v.layout.palette.push_back(uint8_t(255 - i * 11));
        v.layout.palette.push_back(uint8_t(i * 5 + 60));
    }
    if (trns)
        v.layout.trns = {0, 128, 255};   // entries beyond are opaque
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            uint32_t i = uint32_t(x + y * 3) % colors;
            v.layout.samples.push_back(uint16_t(i));
            v.want.push_back(Rgb565(v.layout.palette[3 * i], v.layout.palette[3 * i + 1], v.layout.palette[3 * i + 2]));
            // The index test keeps the lookup inside the three tRNS entries; higher indices expect
            // 255.
            v.wantAlpha.push_back(trns && i < 3 ? v.layout.trns[i] : 255);
        }
    return v;
}

std::vector<Variant> Variants()
{
    std::vector<Variant> v = {
        Rgb(8, false, false), Rgb(8, true, false), Rgb(16, false, false), Rgb(16, true, false),
        Rgb(8, false, true), Rgb(8, true, true), Grey(1, false, false), Grey(2, false, false),
        Grey(4, false, false), Grey(8, false, false), Grey(16, false, false), Grey(8, true, false),
        Grey(16, true, false), Palette(1, false, false), Palette(2, true, false), Palette(4, false, false),
        Palette(8, false, false), Palette(8, true, false), Palette(8, true, true),
    };
    return v;
}

TEST(ImagePng, DecodesEveryVariant)
{
    for (Variant& v : Variants()) {
        std::vector<uint8_t> bytes = EncodePng(v.layout);
        ASSERT_FALSE(bytes.empty()) << v.name;
        // The bytes are handed over before any decoding, so a variant that fails below has already
        // been passed on.
        WriteFuzzSeed("png", v.name, bytes);
        KitSurface s;
        ASSERT_EQ(DisplayLoadSurface(nullptr, &s, bytes.data(), uint32_t(bytes.size())), 0) << v.name;
        ASSERT_EQ(SurfaceWidth(&s), kW);
        ASSERT_EQ(SurfaceHeight(&s), kH);
        // The pixels are read as one unbroken run, so this comparison also needs rows stored
        // without padding between them. The size assertions above must come first, as they guard
        // the length of this read.
        EXPECT_EQ(std::vector<uint16_t>(s.pixels, s.pixels + kW * kH), v.want) << v.name;
        KitAlphaSurface a;
        ASSERT_EQ(DisplayLoadAlphaSurface(nullptr, &a, bytes.data(), uint32_t(bytes.size())), 0) << v.name;
        EXPECT_EQ(std::vector<uint16_t>(a.color.pixels, a.color.pixels + kW * kH), v.want) << v.name;
        EXPECT_EQ(std::vector<uint8_t>(a.alpha, a.alpha + kW * kH), v.wantAlpha) << v.name;
        SurfaceFree(&s);
        AlphaSurfaceFree(&a);
    }
}

// A PNG chunk with its CRC.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out;
    uint32_t n = uint32_t(data.size());
    // The length is big-endian and counts the data alone, not the type or the CRC.
    out = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum starts at the type bytes; the length field is left out of it.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, data.data(), uInt(data.size()));
    // The counter must be signed: it passes 24, 16, 8 and 0, then ends the loop at -8.
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(crc >> s));
    return out;
}

// Width, height, depth and type are written unchecked, so impossible values reach the decoder
// under a matching CRC and must be refused for themselves. The result is always 33 bytes.
std::vector<uint8_t> Header(uint32_t w, uint32_t h, uint8_t depth = 8, uint8_t type = 2)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                                 uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h),
                                 depth, type, 0, 0, 0};
    std::vector<uint8_t> c = Chunk("IHDR", ihdr);
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

TEST(ImagePng, GreyTransparencyKey)
{
    Variant v = Grey(8, false, true);
    std::vector<uint8_t> bytes = EncodePng(v.layout);
    // Insert a tRNS chunk (grey value 1) before the first IDAT.
    std::vector<uint8_t> trns = Chunk("tRNS", {0, 1});
    // Offset 33 is the end of IHDR: 8 signature bytes, then 4 of length, 4 of type, 13 of data and
    // 4 of CRC.
    bytes.insert(bytes.begin() + 33, trns.begin(), trns.end());
    KitAlphaSurface a;
    ASSERT_EQ(DisplayLoadAlphaSurface(nullptr, &a, bytes.data(), uint32_t(bytes.size())), 0);
    EXPECT_EQ(std::vector<uint8_t>(a.alpha, a.alpha + kW * kH), v.wantAlpha);
    AlphaSurfaceFree(&a);
}

struct Hostile {
    const char* name;
    std::vector<uint8_t> bytes;
    // Expected from both loaders: 2 when a side exceeds the 4096 limit, 3 when the data is no
    // valid PNG. A side of 0x7FFFFFFF gives 2, but 0x80000000 gives 3 because PNG itself forbids
    // it.
    int status;
};

TEST(ImagePng, HostileInputsGiveAStatusAndAnEmptySurface)
{
    std::vector<uint8_t> good = EncodePng(Rgb(8, true, false).layout);
    std::vector<uint8_t> end = Chunk("IEND", {});
    std::vector<Hostile> cases = {
        {"signature only", Header(1, 1), 3},
        {"wider than 4096", Header(4097, 16), 2},
        {"taller than 4096", Header(16, 4097), 2},
        {"huge", Header(0x7FFFFFFF, 0x7FFFFFFF), 2},
        {"zero width", Header(0, 16), 3},
        {"beyond 2^31", Header(0x80000000u, 1), 3},
        {"bad depth", Header(4, 4, 7, 2), 3},
        {"palette without PLTE", Header(4, 4, 8, 3), 3},
        {"nothing but the signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, 3},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a'}, 3},
        {"empty", {}, 3},
    };
    std::vector<uint8_t> noData = Header(4, 4);
    noData.insert(noData.end(), end.begin(), end.end());
    cases.push_back({"no image data", noData, 3});
    std::vector<uint8_t> flipped = good;
    // Counted from the end, IEND takes 12 bytes and the IDAT CRC 4, so 20 back is the fourth-last
    // data byte.
    flipped.at(flipped.size() - 20) ^= 0x55;   // inside the IDAT: the CRC no longer matches
    cases.push_back({"corrupt IDAT", flipped, 3});
    // The cuts fall inside the IHDR length, right after IHDR, inside the next chunk's first 8
    // bytes, halfway, and one byte before the final IEND chunk.
    for (size_t n : {size_t(9), size_t(33), size_t(40), good.size() / 2, good.size() - 13})
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(n)), 3});

    for (const Hostile& c : cases) {
        KitSurface s;
        MakeTestPicture(&s, 4, 4);   // a failed load empties the surface
        EXPECT_EQ(DisplayLoadSurface(nullptr, &s, c.bytes.data(), uint32_t(c.bytes.size())), c.status) << c.name;
        EXPECT_EQ(s.pixels, nullptr) << c.name;
        EXPECT_EQ(SurfaceWidth(&s), 0) << c.name;
        KitAlphaSurface a;
        EXPECT_EQ(DisplayLoadAlphaSurface(nullptr, &a, c.bytes.data(), uint32_t(c.bytes.size())), c.status)
            << c.name;
        EXPECT_EQ(a.color.pixels, nullptr);
        EXPECT_EQ(a.alpha, nullptr);
    }
    // Every prefix of a good picture fails cleanly (the missing IEND alone is accepted).
    for (size_t n = 0; n + 12 < good.size(); ++n) {
        KitSurface s;
        // The buffer stays whole and only the stated length shrinks, so a decoder reading past n
        // would find valid bytes and could return something other than 3. The loop stops 12 bytes
        // short because that is the size of an empty IEND.
        EXPECT_EQ(DisplayLoadSurface(nullptr, &s, good.data(), uint32_t(n)), 3) << n;
        EXPECT_EQ(s.pixels, nullptr);
    }
    KitSurface s;
    // A missing target gives 4 even with a good picture, while missing data with a nonzero length
    // counts as bad data, 3.
    EXPECT_EQ(DisplayLoadSurface(nullptr, nullptr, good.data(), uint32_t(good.size())), 4);
    EXPECT_EQ(DisplayLoadSurface(nullptr, &s, nullptr, 100), 3);
}

}  // namespace
