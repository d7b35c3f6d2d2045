#pragma once
// The pictures of an MPEG stream as libmpeg2 makes them on its own, for
// checking the game's player against: fed in 1024-byte chunks (and the
// sequence-end code once the file runs out), converted by libmpeg2's 24-bit RGB
// converter, taken in display order as the decoder names them at each
// completed picture and at the end.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <mpeg2.h>
#include <mpeg2convert.h>
}

// One picture at its displayed size: rows of red, green, blue bytes, no gaps.
struct MpegRgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;

    // Pixel (x, y) as the game keeps it: (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3).
    uint16_t At565(int32_t x, int32_t y) const
    {
        const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
    }
};

// Every picture the stream in `file` shows; empty when it cannot be read.
inline std::vector<MpegRgbPicture> MpegReferencePictures(const std::string& file)
{
    std::vector<MpegRgbPicture> pictures;
    FILE* in = fopen(file.c_str(), "rb");
    mpeg2dec_t* decoder = mpeg2_init();
    if (!in || !decoder) {
        if (in)
            fclose(in);
        if (decoder)
            mpeg2_close(decoder);
        return pictures;
    }
    const mpeg2_info_t* info = mpeg2_info(decoder);
    uint8_t chunk[1024];
    uint8_t endCode[4] = {0x00, 0x00, 0x01, 0xB7};   // the decoder only reads it
    bool endGiven = false, ended = false;
    while (!ended) {
        mpeg2_state_t state = mpeg2_parse(decoder);
        if (state == STATE_BUFFER) {
            size_t got = fread(chunk, 1, sizeof chunk, in);
            if (got > 0)
                mpeg2_buffer(decoder, chunk, chunk + got);
            else if (!endGiven)
                mpeg2_buffer(decoder, endCode, endCode + sizeof endCode), endGiven = true;
            else
                ended = true;
        } else if (state == STATE_SEQUENCE) {
            mpeg2_convert(decoder, mpeg2convert_rgb24, nullptr);
        } else if (state == STATE_SLICE || state == STATE_END || state == STATE_INVALID_END) {
            ended = state != STATE_SLICE;
            if (!info->display_fbuf)
                continue;
            const mpeg2_sequence_t* sequence = info->sequence;
            MpegRgbPicture picture;
            picture.width = int32_t(sequence->display_width);
            picture.height = int32_t(sequence->display_height);
            const size_t row = size_t(picture.width) * 3, stride = size_t(sequence->width) * 3;
            for (int32_t y = 0; y < picture.height; ++y) {
                const uint8_t* from = info->display_fbuf->buf[0] + size_t(y) * stride;
                picture.rgb.insert(picture.rgb.end(), from, from + row);
            }
            pictures.push_back(std::move(picture));
        }
    }
    mpeg2_close(decoder);
    fclose(in);
    return pictures;
}
