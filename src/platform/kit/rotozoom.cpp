// SurfaceBltRotoZoom: a picture turned and scaled about its centre, nearest texel.
//
// The unturned picture covers a box of boxW = floor(w * scale) by boxH pixels
// (scale in 16.16) whose top-left is (centerX - boxW / 2, centerY - boxH / 2). Box
// pixel i shows texel floor((i + 0.5) / scale), always inside the picture since
// boxW <= w * scale. A turned picture turns that box about its centre: every
// target pixel centre is turned back into box coordinates, and is drawn when it
// falls inside the box. The arithmetic is integer: positions in half pixels, the
// turn's cosine and sine in 16.16.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kit/blit_ops.h"
#include "kit/surface.h"

using namespace kitblit;

namespace {

struct Source {
    const uint16_t* pixels;   // texel (0, 0) of the source rectangle
    int64_t pitch;
    int32_t width, height;
};

// One texel s drawn over *d through the flags.
inline void Put(uint16_t* d, uint16_t s, const PixelOp& op, bool keyed, bool drawing)
{
    if (keyed && s == op.key)
        return;
    *d = drawing ? Compose(op, *d, s) : s;
}

// floor((i + 0.5) / scale) = floor((2 i + 1) 2^15 / scale) for i, i + 1, ...,
// exactly, without a division per step.
struct TexelStep {
    int64_t texel, rest, scale, stepTexel, stepRest;
    TexelStep(int64_t i, int64_t s)
        : texel(((2 * i + 1) << 15) / s), rest(((2 * i + 1) << 15) % s), scale(s),
          stepTexel(65536 / s), stepRest(65536 % s)
    {
    }
    void Next()
    {
        texel += stepTexel;
        rest += stepRest;
        if (rest >= scale) {
            rest -= scale;
            ++texel;
        }
    }
};

// Unturned: the texel of every target column and row is computed once.
int DrawStraight(KitSurface* dst, const Source& src, int64_t left, int64_t top, int64_t boxW,
                 int64_t boxH, int64_t scale, bool mirror, const PixelOp& op, bool keyed, bool drawing)
{
    int64_t x0 = left < 0 ? 0 : left, y0 = top < 0 ? 0 : top;
    int64_t x1 = left + boxW < dst->width ? left + boxW : dst->width;
    int64_t y1 = top + boxH < dst->height ? top + boxH : dst->height;
    if (x1 <= x0 || y1 <= y0)
        return 0;
    int32_t n = int32_t(x1 - x0);
    // Boxes as wide as a screen use the stack; wider targets allocate.
    int32_t local[1024];
    int32_t* columns = n <= 1024 ? local : static_cast<int32_t*>(malloc(size_t(n) * sizeof(int32_t)));
    if (!columns)
        return 2;
    TexelStep column(x0 - left, scale);
    for (int32_t k = 0; k < n; ++k, column.Next()) {
        int32_t u = int32_t(column.texel);
        columns[k] = mirror ? src.width - 1 - u : u;
    }
    TexelStep rowStep(y0 - top, scale);
    for (int64_t y = y0; y < y1; ++y, rowStep.Next()) {
        const uint16_t* row = src.pixels + rowStep.texel * src.pitch;
        uint16_t* to = dst->pixels + y * dst->pitch + x0;
        if (!keyed && !drawing) {
            // Four at a time: the loads do not wait on the stores.
            int32_t k = 0;
            for (; k + 4 <= n; k += 4) {
                uint16_t a = row[columns[k]], b = row[columns[k + 1]];
                uint16_t c = row[columns[k + 2]], d = row[columns[k + 3]];
                to[k] = a;
                to[k + 1] = b;
                to[k + 2] = c;
                to[k + 3] = d;
            }
            for (; k < n; ++k)
                to[k] = row[columns[k]];
        } else {
            for (int32_t k = 0; k < n; ++k)
                Put(to + k, row[columns[k]], op, keyed, drawing);
        }
    }
    if (columns != local)
        free(columns);
    return 0;
}

// Turned: every pixel of the turned box's bounding box is turned back.
void DrawTurned(KitSurface* dst, const Source& src, int64_t left, int64_t top, int64_t boxW,
                int64_t boxH, int64_t scale, int32_t angle, bool mirror, const PixelOp& op, bool keyed,
                bool drawing)
{
    double theta = double(angle & 4095) * (2.0 * 3.14159265358979323846 / 4096.0);
    int64_t c = int64_t(std::lround(std::cos(theta) * 65536.0));
    int64_t s = int64_t(std::lround(std::sin(theta) * 65536.0));

    // Bounding box of the turned box, one pixel wider on every side.
    double halfW = double(boxW) / 2.0, halfH = double(boxH) / 2.0;
    double ex = (std::fabs(double(c)) * halfW + std::fabs(double(s)) * halfH) / 65536.0;
    double ey = (std::fabs(double(s)) * halfW + std::fabs(double(c)) * halfH) / 65536.0;
    double cx = double(left) + halfW, cy = double(top) + halfH;
    double bx0 = std::floor(cx - ex) - 1, bx1 = std::ceil(cx + ex) + 1;
    double by0 = std::floor(cy - ey) - 1, by1 = std::ceil(cy + ey) + 1;
    int64_t x0 = bx0 < 0 ? 0 : int64_t(bx0), y0 = by0 < 0 ? 0 : int64_t(by0);
    int64_t x1 = bx1 > dst->width ? dst->width : int64_t(bx1);
    int64_t y1 = by1 > dst->height ? dst->height : int64_t(by1);

    int64_t boxW2 = boxW << 17, boxH2 = boxH << 17;   // box size, half pixels in 16.16
    int64_t divisor = 2 * scale;
    for (int64_t y = y0; y < y1; ++y) {
        int64_t qx = 2 * x0 + 1 - (2 * left + boxW);
        int64_t qy = 2 * y + 1 - (2 * top + boxH);
        int64_t i2 = c * qx + s * qy + (boxW << 16);
        int64_t j2 = -s * qx + c * qy + (boxH << 16);
        uint16_t* to = dst->pixels + y * dst->pitch;
        for (int64_t x = x0; x < x1; ++x, i2 += 2 * c, j2 -= 2 * s) {
            if (i2 < 0 || j2 < 0 || i2 >= boxW2 || j2 >= boxH2)
                continue;
            int64_t u = i2 / divisor, v = j2 / divisor;
            if (u >= src.width)
                u = src.width - 1;
            if (v >= src.height)
                v = src.height - 1;
            if (mirror)
                u = src.width - 1 - u;
            Put(to + x, src.pixels[v * src.pitch + u], op, keyed, drawing);
        }
    }
}

}  // namespace

int SurfaceBltRotoZoom(KitSurface* dst, int32_t centerX, int32_t centerY, const KitSurface* src,
                       const KitRect* srcRect, int32_t angle, int32_t scale, bool mirror,
                       uint32_t flags, uint32_t param)
{
    if (!dst || !src || scale <= 0)
        return 4;
    if (!dst->pixels || !src->pixels)
        return 0;
    KitRect r;
    if (!ClipRect(srcRect, src->width, src->height, &r))
        return 0;
    int32_t w = r.right - r.left, h = r.bottom - r.top;
    int64_t boxW = (int64_t(w) * scale) >> 16, boxH = (int64_t(h) * scale) >> 16;
    if (boxW == 0 || boxH == 0)
        return 0;

    Source from = {src->pixels + int64_t(r.top) * src->pitch + r.left, src->pitch, w, h};
    uint16_t* copy = nullptr;
    if (src->pixels == dst->pixels) {
        // Drawing onto itself: the source rectangle is read from a copy.
        copy = static_cast<uint16_t*>(malloc(size_t(w) * size_t(h) * sizeof(uint16_t)));
        if (!copy)
            return 2;
        for (int32_t row = 0; row < h; ++row)
            memcpy(copy + size_t(row) * size_t(w), from.pixels + row * from.pitch, size_t(w) * sizeof(uint16_t));
        from.pixels = copy;
        from.pitch = w;
    }

    PixelOp op = BlitOp(src, flags, param);
    bool keyed = (flags & KIT_BLT_COLORKEY) != 0;
    bool drawing = (flags & (KIT_BLT_PAINT | KIT_BLT_AVERAGE | KIT_BLT_OPACITY | KIT_BLT_ADDITIVE |
                             KIT_BLT_SUBTRACTIVE)) != 0;
    int64_t left = int64_t(centerX) - boxW / 2, top = int64_t(centerY) - boxH / 2;
    int status = 0;
    if ((angle & 4095) == 0)
        status = DrawStraight(dst, from, left, top, boxW, boxH, scale, mirror, op, keyed, drawing);
    else
        DrawTurned(dst, from, left, top, boxW, boxH, scale, angle, mirror, op, keyed, drawing);
    free(copy);
    return status;
}
