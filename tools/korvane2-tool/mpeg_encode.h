#pragma once
// MpegEncoder: a small MPEG-1 video encoder of intra pictures, so that the tool
// makes the video scenes of a new game without an external encoder.
//
// The output is an MPEG-1 video elementary stream, what the game's player and
// libmpeg2 read: a sequence header (picture size, square pixels, 30 pictures a
// second, a variable bit rate and a flat intra quantiser matrix of its own), a
// group of pictures every `gopSize` pictures (closed, with its time code), and
// for every picture a picture header of an I picture, one slice per row of
// macroblocks and the macroblocks of that row, each of its six 8 x 8 blocks
// (four of luminance, Cb, Cr: 4:2:0) transformed by a forward DCT, quantised
// with the slice's quantiser scale, its DC coefficient coded as a difference to
// the previous block of the same component with the dct_dc_size tables and its
// AC coefficients, in zigzag order, each as the escape code with its run and
// level (which the standard allows for every pair), then end-of-block. A row
// whose coefficients would not fit the escape code's levels at the scale asked
// for is coded with the finest scale at which they do. The stream ends with
// the sequence end code.
//
// Pictures come as rows of red, green, blue bytes and are converted to Y'CbCr
// with the ITU-R BT.601 studio-range matrix that decoders assume for MPEG-1;
// sizes that are not multiples of 16 are coded with their last column and row
// repeated, and decoders show the size given.
//
// Usage:
//   MpegEncoder encoder;
//   if (!encoder.Begin(320, 160, 3)) ...;       // false: a size or scale it cannot code
//   for each picture: encoder.AddPicture(rgb);  // width * height * 3 bytes
//   std::vector<uint8_t> stream = encoder.Finish();
#include <cstdint>
#include <vector>

// Largest picture side the encoder codes (the sequence header holds 12 bits,
// and a slice's row number 175 rows of macroblocks).
constexpr int32_t kMpegEncodeMaxWidth = 4095;
constexpr int32_t kMpegEncodeMaxHeight = 2800;

class MpegEncoder {
public:
    // Starts a stream of pictures of width x height (2 to the maxima above) with
    // the quantiser scale 1 (finest) to 31 and a group of pictures every gopSize
    // pictures (at least 1). Writes the sequence header. False, nothing started,
    // for a value outside those ranges.
    bool Begin(int32_t width, int32_t height, int32_t quantiserScale, int32_t gopSize = 15);
    // Codes one picture: width * height pixels of red, green, blue bytes, row
    // after row. Nothing before a successful Begin.
    void AddPicture(const uint8_t* rgb);
    // The whole stream, ended with the sequence end code; the encoder is then
    // empty again.
    std::vector<uint8_t> Finish();

    int32_t Pictures() const { return pictures; }

private:
    void PutBits(uint32_t value, int32_t count);
    void AlignToByte();
    void StartCode(uint8_t code);
    void WriteSequenceHeader();
    void WriteGroupHeader();
    // One block's coefficients (natural order) with the slice's scale.
    void CodeBlock(const double* f, bool luminance, int32_t sliceScale, int32_t* predictor);

    std::vector<uint8_t> out;
    uint32_t bitBuffer = 0;   // bits not yet written, in the low bitCount bits
    int32_t bitCount = 0;
    int32_t width = 0, height = 0;
    int32_t scale = 0;
    int32_t gop = 0;
    int32_t pictures = 0;
    bool started = false;
    // The planes of the picture being coded, padded to whole macroblocks.
    std::vector<int16_t> lum, cb, cr;
};
