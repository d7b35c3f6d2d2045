#pragma once
// Helpers of the surface tests: reference pictures compared to the pixel, and
// deterministic test pictures.
//
// Reference pictures live in tests/data/kit/<name>.png as 8-bit RGB whose
// channels widen RGB565 by repeating high bits, so they convert back exactly.
// Run the tests with K2_UPDATE_GOLDENS=1 to (re)write them, look at them, commit.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/surface.h"

// Compares the surface with the reference picture (zero tolerance); with
// K2_UPDATE_GOLDENS=1 writes it instead.
void ExpectGolden(const KitSurface& surface, const std::string& name);

// An owned w x h picture: colour bands, a gradient and a magenta (key) block,
// different at every pixel position so that misplaced pixels show.
void MakeTestPicture(KitSurface* surface, int32_t w, int32_t h);

// With K2_UPDATE_GOLDENS=1, also writes bytes as a fuzz seed fuzz/corpus/<target>/<name>
// (the name made file-safe); otherwise does nothing.
void WriteFuzzSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes);

// Fills a surface with one RGB565 value.
void FillPixels(KitSurface* surface, uint16_t value);

// Pixel (x, y).
inline uint16_t At(const KitSurface& s, int32_t x, int32_t y)
{
    return s.pixels[y * s.pitch + x];
}

// A PNG written by libpng from 8-bit or 16-bit samples (channels per colour type).
struct PngLayout {
    int colorType;          // PNG_COLOR_TYPE_*
    int bitDepth;
    bool interlaced;
    int32_t width, height;
    std::vector<uint16_t> samples;      // row after row, channels per pixel
    std::vector<uint8_t> palette;       // RGB triples for palette pictures
    std::vector<uint8_t> trns;          // palette alpha, or empty
};
std::vector<uint8_t> EncodePng(const PngLayout& layout);

// The kit's expected RGB565 of 8-bit r, g, b.
inline uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
