#include "mpeg_encode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Start codes (the byte after 00 00 01).
constexpr uint8_t kPictureStart = 0x00;
constexpr uint8_t kSequenceHeader = 0xB3;
constexpr uint8_t kSequenceEnd = 0xB7;
constexpr uint8_t kGroupStart = 0xB8;

// picture_rate code 5: 30 pictures a second, the rate the game plays every stream at.
constexpr uint32_t kPictureRate30 = 5;
constexpr uint32_t kPictureRate = 30;
// A variable bit rate: the bit_rate field all ones.
constexpr uint32_t kVariableBitRate = 0x3FFFF;
// vbv_buffer_size in units of 16 384 bits: room for the largest pictures the
// encoder makes at the finest scale; decoders of elementary streams do not rely on it.
constexpr uint32_t kVbvBufferSize = 112;

// The intra quantiser matrix the sequence header loads: 16 everywhere but the
// DC position (which intra blocks do not use; the standard asks for 8 there).
// A flat matrix keeps the hard edges of drawn pictures as sharp as their
// gradients, and being flat it reads the same in zigzag and natural order.
constexpr int32_t kIntraWeight = 16;
constexpr int32_t kIntraWeightDc = 8;

// Natural (row-major) position of the coefficient at each zigzag index.
constexpr uint8_t kZigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// dct_dc_size_luminance and dct_dc_size_chrominance, sizes 0 to 8: code, length.
struct Code {
    uint32_t bits;
    int32_t length;
};
constexpr Code kDcSizeLuminance[9] = {
    {0x4, 3}, {0x0, 2}, {0x1, 2}, {0x5, 3}, {0x6, 3}, {0xE, 4}, {0x1E, 5}, {0x3E, 6}, {0x7E, 7},
};
constexpr Code kDcSizeChrominance[9] = {
    {0x0, 2}, {0x1, 2}, {0x2, 2}, {0x6, 3}, {0xE, 4}, {0x1E, 5}, {0x3E, 6}, {0x7E, 7}, {0xFE, 8},
};
constexpr Code kEscape = {0x01, 6};       // 0000 01
constexpr Code kEndOfBlock = {0x2, 2};    // 10
constexpr Code kAddressIncrement1 = {0x1, 1};
constexpr Code kIntraMacroblock = {0x1, 1};// macroblock_type of an I picture without a new scale

// The DC predictor's value at the start of a slice (128: a mid-grey block).
constexpr int32_t kDcReset = 128;
// Largest level the escape code carries.
constexpr int32_t kMaxLevel = 255;

uint8_t Clamp255(double v)
{
    long r = lround(v);
    return uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
}

// cos((2x + 1) u pi / 16) scaled by C(u) / 2, so that a pass over rows and one
// over columns give F(u, v) = C(u) C(v) / 4 sum f(x, y) cos(...) cos(...).
struct DctTable {
    double c[8][8];
    DctTable()
    {
        const double pi = 3.14159265358979323846;
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x)
                c[u][x] = (u == 0 ? std::sqrt(0.5) : 1.0) * 0.5 * std::cos((2 * x + 1) * u * pi / 16.0);
    }
};
const DctTable kDct;

// The forward DCT of an 8 x 8 block (natural order, v * 8 + u).
void ForwardDct(const int16_t* samples, int32_t stride, double* out)
{
    double rows[64];
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            double s = 0;
            for (int x = 0; x < 8; ++x)
                s += kDct.c[u][x] * samples[y * stride + x];
            rows[y * 8 + u] = s;
        }
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            double s = 0;
            for (int y = 0; y < 8; ++y)
                s += kDct.c[v][y] * rows[y * 8 + u];
            out[v * 8 + u] = s;
        }
}

// The number of bits of |value| (0 for 0): the dct_dc_size of a DC difference.
int32_t BitSize(int32_t value)
{
    int32_t magnitude = value < 0 ? -value : value;
    int32_t size = 0;
    while (magnitude) {
        ++size;
        magnitude >>= 1;
    }
    return size;
}

// Copies a plane of w x h into one of pw x ph, repeating the last column and row.
void PadPlane(const std::vector<int16_t>& plane, int32_t w, int32_t h, int32_t pw, int32_t ph,
              std::vector<int16_t>* padded)
{
    padded->assign(size_t(pw) * size_t(ph), 0);
    for (int32_t y = 0; y < ph; ++y) {
        const int16_t* row = &plane[size_t(y < h ? y : h - 1) * size_t(w)];
        for (int32_t x = 0; x < pw; ++x)
            (*padded)[size_t(y) * size_t(pw) + size_t(x)] = row[x < w ? x : w - 1];
    }
}

} // namespace

bool MpegEncoder::Begin(int32_t w, int32_t h, int32_t quantiserScale, int32_t gopSize)
{
    if (w < 2 || h < 2 || w > kMpegEncodeMaxWidth || h > kMpegEncodeMaxHeight || quantiserScale < 1 ||
        quantiserScale > 31 || gopSize < 1)
        return false;
    out.clear();
    bitBuffer = 0;
    bitCount = 0;
    width = w;
    height = h;
    scale = quantiserScale;
    gop = gopSize;
    pictures = 0;
    started = true;
    WriteSequenceHeader();
    return true;
}

void MpegEncoder::PutBits(uint32_t value, int32_t count)
{
    for (int32_t i = count - 1; i >= 0; --i) {
        bitBuffer = (bitBuffer << 1) | ((value >> i) & 1u);
        if (++bitCount == 8) {
            out.push_back(uint8_t(bitBuffer));
            bitBuffer = 0;
            bitCount = 0;
        }
    }
}

void MpegEncoder::AlignToByte()
{
    if (bitCount)
        PutBits(0, 8 - bitCount);
}

void MpegEncoder::StartCode(uint8_t code)
{
    AlignToByte();
    out.push_back(0);
    out.push_back(0);
    out.push_back(1);
    out.push_back(code);
}

void MpegEncoder::WriteSequenceHeader()
{
    StartCode(kSequenceHeader);
    PutBits(uint32_t(width), 12);
    PutBits(uint32_t(height), 12);
    PutBits(1, 4);               // pel_aspect_ratio: square pixels
    PutBits(kPictureRate30, 4);
    PutBits(kVariableBitRate, 18);
    PutBits(1, 1);               // marker
    PutBits(kVbvBufferSize, 10);
    PutBits(0, 1);               // constrained_parameters_flag
    PutBits(1, 1);               // load_intra_quantizer_matrix
    for (int i = 0; i < 64; ++i)
        PutBits(uint32_t(i == 0 ? kIntraWeightDc : kIntraWeight), 8);
    PutBits(0, 1);               // load_non_intra_quantizer_matrix
}

void MpegEncoder::WriteGroupHeader()
{
    // The time code of the group's first picture.
    const int32_t seconds = pictures / int32_t(kPictureRate);
    StartCode(kGroupStart);
    PutBits(0, 1);                                   // drop_frame_flag
    PutBits(uint32_t(seconds / 3600 % 24), 5);
    PutBits(uint32_t(seconds / 60 % 60), 6);
    PutBits(1, 1);                                   // marker
    PutBits(uint32_t(seconds % 60), 6);
    PutBits(uint32_t(pictures % int32_t(kPictureRate)), 6);
    PutBits(1, 1);                                   // closed_gop: intra pictures only
    PutBits(0, 1);                                   // broken_link
}

void MpegEncoder::CodeBlock(const double* f, bool luminance, int32_t sliceScale, int32_t* predictor)
{
    // DC: F(0, 0) / 8 is the block's mean, coded as the difference to the last one.
    int32_t dc = int32_t(lround(f[0] / 8.0));
    dc = dc < 0 ? 0 : dc > 255 ? 255 : dc;
    const int32_t diff = dc - *predictor;
    *predictor = dc;
    const int32_t size = BitSize(diff);
    const Code& sizeCode = luminance ? kDcSizeLuminance[size] : kDcSizeChrominance[size];
    PutBits(sizeCode.bits, sizeCode.length);
    if (size > 0)
        PutBits(uint32_t(diff > 0 ? diff : diff + (1 << size) - 1), size);

    // AC: the decoder rebuilds F = 2 * level * scale * weight / 16, so level =
    // F * 8 / (scale * weight), rounded to the nearest.
    const double step = double(sliceScale) * double(kIntraWeight) / 8.0;
    int32_t run = 0;
    for (int i = 1; i < 64; ++i) {
        int32_t level = int32_t(lround(f[kZigzag[i]] / step));
        if (level > kMaxLevel)
            level = kMaxLevel;
        if (level < -kMaxLevel)
            level = -kMaxLevel;
        if (level == 0) {
            ++run;
            continue;
        }
        PutBits(kEscape.bits, kEscape.length);
        PutBits(uint32_t(run), 6);
        if (level >= -127 && level <= 127)
            PutBits(uint32_t(level) & 0xFFu, 8);
        else if (level > 0)
            PutBits(uint32_t(level), 16);                          // 0000 0000, then the level
        else
            PutBits(0x8000u | (uint32_t(level + 256) & 0xFFu), 16); // 1000 0000, then level + 256
        run = 0;
    }
    PutBits(kEndOfBlock.bits, kEndOfBlock.length);
}

void MpegEncoder::AddPicture(const uint8_t* rgb)
{
    if (!started)
        return;
    const int32_t mbWidth = (width + 15) / 16, mbHeight = (height + 15) / 16;
    const int32_t lumWidth = mbWidth * 16, lumHeight = mbHeight * 16;
    const int32_t chromaWidth = mbWidth * 8, chromaHeight = mbHeight * 8;

    // Y'CbCr planes of the picture (studio range, BT.601), the last column and
    // row repeated to whole macroblocks; chroma is the mean of each 2 x 2 square.
    std::vector<int16_t> y(size_t(width) * size_t(height));
    std::vector<double> fullCb(size_t(lumWidth) * size_t(lumHeight)), fullCr(fullCb.size());
    for (int32_t row = 0; row < height; ++row)
        for (int32_t col = 0; col < width; ++col) {
            const uint8_t* p = rgb + (size_t(row) * size_t(width) + size_t(col)) * 3;
            const double r = p[0], g = p[1], b = p[2];
            y[size_t(row) * size_t(width) + size_t(col)] = Clamp255(16.0 + 0.256788 * r + 0.504129 * g + 0.097906 * b);
        }
    PadPlane(y, width, height, lumWidth, lumHeight, &lum);
    for (int32_t row = 0; row < lumHeight; ++row)
        for (int32_t col = 0; col < lumWidth; ++col) {
            const int32_t sr = row < height ? row : height - 1, sc = col < width ? col : width - 1;
            const uint8_t* p = rgb + (size_t(sr) * size_t(width) + size_t(sc)) * 3;
            const double r = p[0], g = p[1], b = p[2];
            fullCb[size_t(row) * size_t(lumWidth) + size_t(col)] = 128.0 - 0.148223 * r - 0.290993 * g + 0.439216 * b;
            fullCr[size_t(row) * size_t(lumWidth) + size_t(col)] = 128.0 + 0.439216 * r - 0.367788 * g - 0.071427 * b;
        }
    cb.assign(size_t(chromaWidth) * size_t(chromaHeight), 0);
    cr.assign(cb.size(), 0);
    for (int32_t row = 0; row < chromaHeight; ++row)
        for (int32_t col = 0; col < chromaWidth; ++col) {
            const size_t a = size_t(2 * row) * size_t(lumWidth) + size_t(2 * col);
            const size_t below = a + size_t(lumWidth);
            cb[size_t(row) * size_t(chromaWidth) + size_t(col)] =
                Clamp255((fullCb[a] + fullCb[a + 1] + fullCb[below] + fullCb[below + 1]) / 4.0);
            cr[size_t(row) * size_t(chromaWidth) + size_t(col)] =
                Clamp255((fullCr[a] + fullCr[a + 1] + fullCr[below] + fullCr[below + 1]) / 4.0);
        }

    if (pictures % gop == 0)
        WriteGroupHeader();
    StartCode(kPictureStart);
    PutBits(uint32_t((pictures % gop) & 1023), 10);   // temporal_reference within the group
    PutBits(1, 3);                                      // picture_coding_type: I
    PutBits(0xFFFF, 16);                                // vbv_delay: variable bit rate
    PutBits(0, 1);                                      // extra_bit_picture

    std::vector<double> coefficients(size_t(mbWidth) * 6 * 64);
    for (int32_t mbRow = 0; mbRow < mbHeight; ++mbRow) {
        // The row's blocks in coding order (Y0 Y1 Y2 Y3 Cb Cr per macroblock).
        double largestAc = 0;
        for (int32_t mbCol = 0; mbCol < mbWidth; ++mbCol) {
            const int16_t* top = &lum[size_t(mbRow * 16) * size_t(lumWidth) + size_t(mbCol * 16)];
            const size_t c = size_t(mbRow * 8) * size_t(chromaWidth) + size_t(mbCol * 8);
            const int16_t* blocks[6] = {top, top + 8, top + size_t(8) * size_t(lumWidth),
                                        top + size_t(8) * size_t(lumWidth) + 8, &cb[c], &cr[c]};
            for (int b = 0; b < 6; ++b) {
                double* f = &coefficients[(size_t(mbCol) * 6 + size_t(b)) * 64];
                ForwardDct(blocks[b], b < 4 ? lumWidth : chromaWidth, f);
                for (int i = 1; i < 64; ++i)
                    largestAc = std::max(largestAc, std::fabs(f[i]));
            }
        }
        // The slice's scale: the one asked for, or the finest whose levels all
        // fit the escape code's 255, so that no coefficient is ever cut.
        int32_t sliceScale = scale;
        while (sliceScale < 31 && largestAc / (double(sliceScale) * double(kIntraWeight) / 8.0) > kMaxLevel + 0.5)
            ++sliceScale;

        StartCode(uint8_t(mbRow + 1));                  // slice_vertical_position
        PutBits(uint32_t(sliceScale), 5);
        PutBits(0, 1);                                  // extra_bit_slice
        int32_t predictors[3] = {kDcReset, kDcReset, kDcReset};
        for (int32_t mbCol = 0; mbCol < mbWidth; ++mbCol) {
            // Every macroblock of the row is coded, so each follows the last.
            PutBits(kAddressIncrement1.bits, kAddressIncrement1.length);
            PutBits(kIntraMacroblock.bits, kIntraMacroblock.length);
            for (int b = 0; b < 6; ++b)
                CodeBlock(&coefficients[(size_t(mbCol) * 6 + size_t(b)) * 64], b < 4, sliceScale,
                          &predictors[b < 4 ? 0 : b - 3]);
        }
    }
    ++pictures;
}

std::vector<uint8_t> MpegEncoder::Finish()
{
    std::vector<uint8_t> stream;
    if (!started)
        return stream;
    StartCode(kSequenceEnd);
    stream.swap(out);
    started = false;
    lum.clear();
    cb.clear();
    cr.clear();
    return stream;
}
