#pragma once
// The reference the MPEG benchmarks measure against: libmpeg2 alone, its parse
// loop with the rgb24 converter and nothing after it, fed from the file in
// 1024-byte chunks as the mpeg2dec sample feeds it. Not copyable; Close frees
// the decoder and the file.
#include <benchmark/benchmark.h>

#include <cstdint>
extern "C" {
#include <mpeg2.h>
#include <mpeg2convert.h>
}

#include <cstdio>

struct Libmpeg2Reference {
    FILE* file = nullptr;
    mpeg2dec_t* decoder = nullptr;
    const mpeg2_info_t* info = nullptr;
    uint8_t chunk[1024];
    uint8_t endCode[4] = {0x00, 0x00, 0x01, 0xB7};
    bool endGiven = false;
    bool ended = false;

    // False, with nothing held, when the file or the decoder cannot be had.
    bool Open(const char* path)
    {
        file = fopen(path, "rb");
        decoder = mpeg2_init();
        if (!file || !decoder) {
            Close();
            return false;
        }
        info = mpeg2_info(decoder);
        return true;
    }

    // Back to the first picture after the end of the stream.
    void Rewind()
    {
        mpeg2_reset(decoder, 0);
        fseek(file, 0, SEEK_SET);
        ended = endGiven = false;
    }

    void Close()
    {
        if (decoder)
            mpeg2_close(decoder);
        if (file)
            fclose(file);
        decoder = nullptr;
        file = nullptr;
    }

    // Decodes up to the next picture; sets ended at the end of the stream.
    void DecodeFrame()
    {
        for (;;) {
            switch (mpeg2_parse(decoder)) {
            case STATE_BUFFER: {
                size_t got = fread(chunk, 1, sizeof chunk, file);
                if (got > 0) {
                    mpeg2_buffer(decoder, chunk, chunk + got);
                } else if (!endGiven) {
                    endGiven = true;
                    mpeg2_buffer(decoder, endCode, endCode + 4);
                } else {
                    ended = true;
                    return;
                }
                break;
            }
            case STATE_SEQUENCE:
                mpeg2_convert(decoder, mpeg2convert_rgb24, nullptr);
                break;
            case STATE_SLICE:
                return;
            case STATE_END:
            case STATE_INVALID_END:
                ended = true;
                return;
            default:
                break;
            }
        }
    }

    // DecodeFrame from the first picture again once the stream has ended; the
    // rewind is outside the benchmark's timing.
    void DecodeLooping(benchmark::State& state)
    {
        if (ended) {
            state.PauseTiming();
            Rewind();
            state.ResumeTiming();
        }
        DecodeFrame();
    }
};
