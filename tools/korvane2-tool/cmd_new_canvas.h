#pragma once
// The drawing `korvane2-tool new` makes a game's pictures with: an RGBA canvas
// of 8-bit channels with filled and anti-aliased shapes, and text drawn with
// the game's own font.
//
// Coordinates are pixels with y downwards; a pixel's centre is at (x + 0.5,
// y + 0.5). Rectangles are given as left, top, right, bottom with right and
// bottom excluded. Shapes are painted over what is there ("over" blending with
// the colour's alpha times the shape's coverage); Set and Clear replace.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/surface.h"

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr Rgba RgbaOf(uint32_t rgb, uint8_t a = 255)
{
    return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
}
// a and b mixed: t = 0 gives a, 1 gives b (alpha too).
Rgba Mix(Rgba a, Rgba b, double t);

struct Point {
    double x, y;
};

// The smallest box holding every point (left, top, right, bottom); all 0 for none.
struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;
};
Bounds BoundsOf(const std::vector<Point>& points);

class Canvas {
public:
    Canvas(int32_t width, int32_t height, Rgba fill = Rgba{0, 0, 0, 0});

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    Rgba At(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, Rgba c);
    // Paints c over the pixel with the extra opacity coverage (0-1).
    void Blend(int32_t x, int32_t y, Rgba c, double coverage = 1.0);

    void Clear(Rgba c);
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba c);
    // A rectangle shaded from top to bottom (vertical) or left to right.
    void FillGradient(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba from, Rgba to, bool vertical = true);
    // The outline of a rectangle, `thickness` pixels inside its edge.
    void FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba c, int32_t thickness = 1);
    // A rectangle with rounded corners of the radius, anti-aliased.
    void FillRoundRect(double left, double top, double right, double bottom, double radius, Rgba c);
    void FillEllipse(double cx, double cy, double rx, double ry, Rgba c);
    // Makes an ellipse transparent (a hole), anti-aliased; colours stay.
    void ClearEllipse(double cx, double cy, double rx, double ry);
    // A polygon (even-odd rule), anti-aliased.
    void FillPolygon(const std::vector<Point>& corners, Rgba c);
    // A straight stroke of the width between two points.
    void Line(Point a, Point b, double strokeWidth, Rgba c);
    // Darkens or lightens every pixel of the rectangle by a small deterministic
    // grain of up to +-amount in each channel (seed picks the pattern).
    void Grain(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t amount, uint32_t seed);

    // Draws other with its top-left at (x, y), blended with its alpha.
    void Draw(const Canvas& other, int32_t x, int32_t y);
    // A copy of the rectangle (clipped to the canvas).
    Canvas Crop(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

    // The pixels as a PNG (with its alpha channel, or opaque), or as rows of
    // red, green, blue bytes (for the video encoder). Empty when it cannot encode.
    std::vector<uint8_t> Png(bool alpha) const;
    std::vector<uint8_t> Rgb() const;

private:
    int32_t width, height;
    std::vector<Rgba> pixels;
};

// The game's font (font.bmp, 256 glyphs in a row) made by the kit as the game
// makes it, to draw text into canvases with its glyphs' own colours.
class PictureFont {
public:
    // False when the bytes are not a picture the kit decodes or hold no glyph.
    bool Load(const std::vector<uint8_t>& bmp);
    ~PictureFont();

    // The glyphs' height on the canvas at the scale (the marker row left out).
    int32_t Height(int32_t scale = 1) const;
    // Width of the text (Latin-1 bytes) at the scale, `spacing` columns between
    // glyphs (-1: one, as the game spaces them).
    int32_t Width(const std::string& text, int32_t scale = 1, int32_t spacing = -1) const;
    // True when every byte of the text has a glyph of at least one column.
    bool Covers(const std::string& text) const;
    // Draws the text with its top-left at (x, y): each glyph pixel that is not
    // the key colour, in the font's RGB565 colour widened to 8 bits (so that the
    // game, cutting it to RGB565 again, shows the font's own colour), or, with
    // a tint, as ink: only the letters' light pixels (not their dark shadow), in
    // the tint. scale repeats each pixel.
    void Draw(Canvas* canvas, const std::string& text, int32_t x, int32_t y, int32_t scale = 1,
              const Rgba* tint = nullptr, int32_t spacing = -1) const;
    // Draws it centred on x.
    void DrawCentred(Canvas* canvas, const std::string& text, int32_t centreX, int32_t y, int32_t scale = 1,
                     const Rgba* tint = nullptr, int32_t spacing = -1) const;

    const KitSurface& Surface() const { return font; }

private:
    KitSurface font;
};
