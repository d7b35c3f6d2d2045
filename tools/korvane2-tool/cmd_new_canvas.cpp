/*
 * Draws pictures in memory as rows of RGBA pixels and turns them into PNG or plain RGB bytes.
 * Rounded shapes, polygons and lines first work out how much of each pixel they cover, then hand
 * that share to Blend, which clips to the canvas and composites over what is there. Rectangles,
 * gradients, copied canvases and font text go through Blend too, so later drawing lies on top of
 * earlier drawing. Set, Clear, Grain and ClearEllipse change the stored pixels directly instead.
 * PictureFont needs a successful Load before its measuring and drawing methods give usable
 * results.
 */
#include "cmd_new_canvas.h"

#include <algorithm>
#include <cmath>

#include "kit/display.h"
#include "kit/file.h"
#include "kit/font.h"
#include "kit/image.h"

namespace {

// Shapes are anti-aliased by sampling each pixel on a grid of kSamples x kSamples.
constexpr int kSamples = 4;

// Clamps before rounding, so the cast cannot wrap: -3 gives 0, 254.6 gives 255 and 300 gives 255.
uint8_t Channel(double v)
{
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
}

// Even-odd rule: counts the edges crossed by a ray from the point towards larger x, and an odd
// count means inside. In the square (0,0) to (4,4), the point (2,2) crosses only the edge at x =
// 4. Where a polygon overlaps itself twice, the overlap counts as outside.
bool InsidePolygon(const std::vector<Point>& corners, double x, double y)
{
    bool inside = false;
    // j trails i by one and starts at the last corner, which closes the outline without repeating
    // the first point.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point& a = corners[i];
        const Point& b = corners[j];
        // The first test takes each edge as half-open in y, so a ray through a shared corner is
        // not counted twice. It also skips horizontal edges, which keeps the division from having
        // a zero divisor.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The share of pixel (x, y) whose samples `inside` (a test of a point) takes.
template <typename Inside>
double Coverage(int32_t x, int32_t y, Inside inside)
{
    // Samples sit at 0.125, 0.375, 0.625 and 0.875 along each axis, so the result is a multiple of
    // 1/16; 8 hits give 0.5.
    int count = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples))
                ++count;
    return double(count) / (kSamples * kSamples);
}

// The share of pixel (x, y) inside the ellipse.
double EllipseCoverage(int32_t x, int32_t y, double cx, double cy, double rx, double ry)
{
    // Divides by both radii, so callers must rule out zero first, as FillEllipse and ClearEllipse
    // do.
    return Coverage(x, y, [&](double px, double py) {
        const double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1;
    });
}

// A small hash for the grain: the same (x, y, seed) always gives the same value.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    // The arithmetic is unsigned and wraps by definition, so the grain comes out the same on each
    // run.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

} // namespace

Bounds BoundsOf(const std::vector<Point>& points)
{
    Bounds box;
    if (points.empty())
        return box;
    // Starting from the first point, not from zero, keeps the origin out of the box when no corner
    // lies there.
    box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// t = 0 gives a and t = 1 gives b, alpha included; 100 and 200 at t = 0.25 give 125. Beyond that
// range the value is extrapolated and clamped by Channel.
Rgba Mix(Rgba a, Rgba b, double t)
{
    return Rgba{Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t), Channel(a.b + (b.b - a.b) * t),
                Channel(a.a + (b.a - a.a) * t)};
}

Canvas::Canvas(int32_t w, int32_t h, Rgba fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

// Reading outside the canvas gives a fully transparent pixel.
Rgba Canvas::At(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Rgba{0, 0, 0, 0};
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

// Replaces the pixel, alpha included, without compositing; positions outside are ignored.
void Canvas::Set(int32_t x, int32_t y, Rgba c)
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        pixels[size_t(y) * size_t(width) + size_t(x)] = c;
}

void Canvas::Blend(int32_t x, int32_t y, Rgba c, double coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0)
        return;
    Rgba& d = pixels[size_t(y) * size_t(width) + size_t(x)];
    const double sa = c.a / 255.0 * std::min(coverage, 1.0);
    const double da = d.a / 255.0;
    const double oa = sa + da * (1 - sa);
    // Two fully transparent inputs leave no colour to weigh, and the division by oa below would be
    // by zero.
    if (oa <= 0) {
        d = Rgba{0, 0, 0, 0};
        return;
    }
    auto mix = [&](uint8_t s, uint8_t t) { return Channel((s * sa + t * da * (1 - sa)) / oa); };
    d = Rgba{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), Channel(oa * 255)};
}

void Canvas::Clear(Rgba c)
{
    std::fill(pixels.begin(), pixels.end(), c);
}

// The right and bottom edges are exclusive. The loops are clipped first, so a rectangle far larger
// than the canvas costs no extra work.
void Canvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba c)
{
    for (int32_t y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, width); ++x)
            Blend(x, y, c);
}

void Canvas::FillGradient(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba from, Rgba to, bool vertical)
{
    // Counting steps rather than pixels lets the last row or column reach `to` exactly: 5 rows
    // give 0, 0.25, 0.5, 0.75 and 1. The minimum of 1 covers a single row, which gets `from`.
    // Positions count from the unclipped edge, so clipping does not shift the colours.
    const int32_t span = std::max(1, vertical ? bottom - top - 1 : right - left - 1);
    for (int32_t y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, width); ++x)
            Blend(x, y, Mix(from, to, double(vertical ? y - top : x - left) / span));
}

void Canvas::FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba c, int32_t thickness)
{
    FillRect(left, top, right, top + thickness, c);
    FillRect(left, bottom - thickness, right, bottom, c);
    // The sides leave out the rows of the top and bottom strips; otherwise a translucent colour
    // would be blended twice at the corners.
    FillRect(left, top + thickness, left + thickness, bottom - thickness, c);
    FillRect(right - thickness, top + thickness, right, bottom - thickness, c);
}

// The radius may be at most half the shorter side, since std::clamp needs its lower bound not to
// exceed its upper one.
void Canvas::FillRoundRect(double left, double top, double right, double bottom, double radius, Rgba c)
{
    const int32_t x0 = int32_t(std::floor(left)), y0 = int32_t(std::floor(top));
    const int32_t x1 = int32_t(std::ceil(right)), y1 = int32_t(std::ceil(bottom));
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            Blend(x, y, c, Coverage(x, y, [&](double px, double py) {
                      if (px < left || px > right || py < top || py > bottom)
                          return false;
                      // Finds the nearest point of the rectangle shrunk by the radius; the sample
                      // is inside when it lies within the radius of it. With left and top 0 and
                      // radius 10, the sample (4,4) has squared distance 72 and is in, while (2,2)
                      // has 128 and is out.
                      const double cx = std::clamp(px, left + radius, right - radius);
                      const double cy = std::clamp(py, top + radius, bottom - radius);
                      return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
                  }));
}

// Scales down the alpha and keeps the colours, so half coverage turns alpha 200 into 100. The cut
// shows only where alpha is used, such as Png with its alpha channel.
void Canvas::ClearEllipse(double cx, double cy, double rx, double ry)
{
    if (rx <= 0 || ry <= 0)
        return;
    for (int32_t y = int32_t(std::floor(cy - ry)); y < int32_t(std::ceil(cy + ry)); ++y)
        for (int32_t x = int32_t(std::floor(cx - rx)); x < int32_t(std::ceil(cx + rx)); ++x)
            if (x >= 0 && y >= 0 && x < width && y < height) {
                Rgba& p = pixels[size_t(y) * size_t(width) + size_t(x)];
                p.a = Channel(p.a * (1 - EllipseCoverage(x, y, cx, cy, rx, ry)));
            }
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgba c)
{
    if (rx <= 0 || ry <= 0)
        return;
    for (int32_t y = int32_t(std::floor(cy - ry)); y < int32_t(std::ceil(cy + ry)); ++y)
        for (int32_t x = int32_t(std::floor(cx - rx)); x < int32_t(std::ceil(cx + rx)); ++x)
            Blend(x, y, c, EllipseCoverage(x, y, cx, cy, rx, ry));
}

void Canvas::FillPolygon(const std::vector<Point>& corners, Rgba c)
{
    if (corners.size() < 3)
        return;
    // Sampling is limited to the part of the corners' box that lies on the canvas, since each
    // pixel tests 16 points against all edges.
    const Bounds box = BoundsOf(corners);
    const int32_t x0 = std::max(0, int32_t(std::floor(box.left))), x1 = std::min(width, int32_t(std::ceil(box.right)));
    const int32_t y0 = std::max(0, int32_t(std::floor(box.top))), y1 = std::min(height, int32_t(std::ceil(box.bottom)));
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            Blend(x, y, c, Coverage(x, y, [&](double px, double py) { return InsidePolygon(corners, px, py); }));
}

void Canvas::Line(Point a, Point b, double strokeWidth, Rgba c)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0)
        return;
    // (nx, ny) is half the stroke, at right angles to the line. From (0,0) to (10,0) with width 4
    // it is (0,2), giving a rectangle from y = -2 to 2 with flat ends at a and b.
    const double nx = -dy / length * strokeWidth / 2, ny = dx / length * strokeWidth / 2;
    FillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, c);
}

void Canvas::Grain(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t amount, uint32_t seed)
{
    for (int32_t y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, width); ++x) {
            Rgba& p = pixels[size_t(y) * size_t(width) + size_t(x)];
            // The remainder runs from 0 to 2 * amount, so d lies between -amount and amount;
            // amount 3 gives -3 to 3. One d for all three channels changes the brightness, not the
            // tint, apart from clamping.
            const int32_t d = int32_t(Hash(uint32_t(x), uint32_t(y), seed) % uint32_t(2 * amount + 1)) - amount;
            p.r = Channel(p.r + d);
            p.g = Channel(p.g + d);
            p.b = Channel(p.b + d);
        }
}

// Honours the other canvas's alpha, so its clear pixels leave this one as it was; parts beyond the
// edge are dropped by Blend.
void Canvas::Draw(const Canvas& other, int32_t x, int32_t y)
{
    for (int32_t j = 0; j < other.height; ++j)
        for (int32_t i = 0; i < other.width; ++i)
            Blend(x + i, y + j, other.pixels[size_t(j) * size_t(other.width) + size_t(i)]);
}

Canvas Canvas::Crop(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    // Each near edge is clamped before its far edge, which then cannot fall below it. On a width
    // of 320, left 400 and right 500 both become 320, giving an empty canvas.
    left = std::clamp(left, 0, width);
    right = std::clamp(right, left, width);
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, top, height);
    Canvas out(right - left, bottom - top);
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            out.Set(x - left, y - top, At(x, y));
    return out;
}

// Without alpha, the stored colour of a transparent pixel is written as if opaque. An encoding
// failure gives an empty vector.
std::vector<uint8_t> Canvas::Png(bool alpha) const
{
    std::vector<uint8_t> raw;
    raw.reserve(pixels.size() * (alpha ? 4 : 3));
    for (const Rgba& p : pixels) {
        raw.push_back(p.r);
        raw.push_back(p.g);
        raw.push_back(p.b);
        if (alpha)
            raw.push_back(p.a);
    }
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (ImageEncodePng(raw.data(), width, height, alpha, &data, &size) != 0)
        return {};
    // The encoder hands over its own buffer, which is copied and then released with MemFree.
    std::vector<uint8_t> png(data, data + size);
    MemFree(data);
    return png;
}

std::vector<uint8_t> Canvas::Rgb() const
{
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (const Rgba& p : pixels) {
        rgb.push_back(p.r);
        rgb.push_back(p.g);
        rgb.push_back(p.b);
    }
    return rgb;
}

bool PictureFont::Load(const std::vector<uint8_t>& bmp)
{
    // Releases any font loaded earlier, so Load can be called again on the same object.
    SurfaceFree(&font);
    // As the game makes its font: decoded, magenta as the key, 256 glyphs, one
    // pixel of spacing.
    if (bmp.empty() || DisplayLoadSurface(nullptr, &font, bmp.data(), uint32_t(bmp.size())) != 0)
        return false;
    SurfaceSetColorKey(&font, 0xFF00FF);
    if (SurfaceMakeFont(&font, 256) != 0 || font.glyphCount == 0)
        return false;
    SurfaceSetFontSpacing(&font, 1, 1);
    return true;
}

PictureFont::~PictureFont()
{
    SurfaceFree(&font);
}

int32_t PictureFont::Height(int32_t scale) const
{
    // Row 0 of the font is not drawn, so a font height of 13 at scale 2 gives 24.
    return (font.height - 1) * scale;
}

int32_t PictureFont::Width(const std::string& text, int32_t scale, int32_t spacing) const
{
    int32_t width = SurfaceTextWidth(&font, text.c_str());
    // A negative spacing keeps the font's own. Otherwise each gap between glyphs is changed by the
    // difference: 5 glyphs with spacing 3 instead of 1 add 2 * 4 = 8 pixels before scaling.
    if (spacing >= 0) {
        int32_t glyphs = 0;
        for (unsigned char c : text)
            glyphs += int32_t(c) < font.glyphCount ? 1 : 0;
        width += (spacing - font.spacingX) * std::max(0, glyphs - 1);
    }
    return width * scale;
}

bool PictureFont::Covers(const std::string& text) const
{
    // The byte is taken as unsigned, so Latin-1 letters above 0x7F index the glyph tables
    // correctly. A glyph of width 0 counts as missing.
    for (unsigned char c : text)
        if (int32_t(c) >= font.glyphCount || font.glyphWidth[c] == 0)
            return false;
    return true;
}

void PictureFont::Draw(Canvas* canvas, const std::string& text, int32_t x, int32_t y, int32_t scale,
                       const Rgba* tint, int32_t spacing) const
{
    const int32_t gap = spacing >= 0 ? spacing : font.spacingX;
    // The surface holds 16-bit pixels, so the key colour is converted to the same format for an
    // exact comparison.
    const uint16_t key = KitColorTo565(font.colorKey);
    int32_t penX = x;
    for (unsigned char c : text) {
        if (int32_t(c) >= font.glyphCount)
            continue;
        const int32_t gx = font.glyphX[c], gw = font.glyphWidth[c];
        // Starting at row 1 is why y is reduced by one row below; the text's top then lies exactly
        // at y.
        for (int32_t row = 1; row < font.height; ++row)
            for (int32_t col = 0; col < gw; ++col) {
                const uint16_t p = font.pixels[size_t(row) * size_t(font.pitch) + size_t(gx + col)];
                if (p == key)
                    continue;
                const uint32_t rgb = Kit565ToColor(p);   // 0x00BBGGRR
                Rgba colour{uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 255};
                if (tint) {
                    // Ink: the letters' light pixels only, without their shadow.
                    if (0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b < 128)
                        continue;
                    colour = *tint;
                }
                // Each font pixel becomes a square block: at scale 2, column 3 fills penX + 6 and
                // penX + 7.
                for (int32_t sy = 0; sy < scale; ++sy)
                    for (int32_t sx = 0; sx < scale; ++sx)
                        canvas->Blend(penX + col * scale + sx, y + (row - 1) * scale + sy, colour);
            }
        penX += (gw + gap) * scale;
    }
}

void PictureFont::DrawCentred(Canvas* canvas, const std::string& text, int32_t centreX, int32_t y, int32_t scale,
                              const Rgba* tint, int32_t spacing) const
{
    // Width gets the same scale and spacing as Draw, or the text would sit off centre. Text 25
    // pixels wide around 100 starts at 88.
    Draw(canvas, text, centreX - Width(text, scale, spacing) / 2, y, scale, tint, spacing);
}
