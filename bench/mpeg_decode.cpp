// A video scene's picture: decoding one 320 x 160 picture of the demo's intro and
// copying it into the 320 x 240 back buffer as RGB565 (MpegPlayer), beside
// libmpeg2 decoding the same picture to RGB24 alone, fed from the same file in
// the same 1024-byte chunks, as the mpeg2dec sample does. At the end of the
// stream both start again from its first picture (outside the timing). The goal
// is PlayerDecodeAndCopy <= 1.15 x Libmpeg2Decode; PlayerDecodeOnly and CopyOnly
// show where the difference lies.
#include <cstdint>
extern "C" {
#include <mpeg2.h>
#include <mpeg2convert.h>
}
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "game/scene/mpegplayer.h"
#include "kit/surface.h"

namespace {

const std::string kIntro = std::string(K2_SOURCE_DIR) + "/demo/assets/root/DATA/90000.krv";

void PlayerDecodeAndCopy(benchmark::State& state)
{
    std::wstring path(kIntro.begin(), kIntro.end());
    MpegPlayer player;
    KitSurface screen;
    if (!player.Open(path.c_str()) || SurfaceCreate(&screen, 320, 240) != 0) {
        state.SkipWithError("no intro stream");
        return;
    }
    for (auto _ : state) {
        if (!player.playing) {
            state.PauseTiming();
            player.Rewind();
            state.ResumeTiming();
        }
        player.DecodeFrame();
        player.CopyPicture(&screen, 0, (240 - player.PictureHeight()) / 2);
        benchmark::DoNotOptimize(screen.pixels[120 * screen.pitch + 160]);
    }
    SurfaceFree(&screen);
}

// libmpeg2 alone: the parse loop with its rgb24 converter and nothing after it.
struct Reference {
    FILE* file = nullptr;
    mpeg2dec_t* decoder = nullptr;
    const mpeg2_info_t* info = nullptr;
    uint8_t chunk[1024];
    uint8_t endCode[4] = {0x00, 0x00, 0x01, 0xB7};
    bool endGiven = false;
    bool ended = false;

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
};

void Libmpeg2Decode(benchmark::State& state)
{
    Reference ref;
    ref.file = fopen(kIntro.c_str(), "rb");
    ref.decoder = mpeg2_init();
    if (!ref.file || !ref.decoder) {
        state.SkipWithError("no intro stream");
        return;
    }
    ref.info = mpeg2_info(ref.decoder);
    for (auto _ : state) {
        if (ref.ended) {
            state.PauseTiming();
            mpeg2_reset(ref.decoder, 0);
            fseek(ref.file, 0, SEEK_SET);
            ref.ended = ref.endGiven = false;
            state.ResumeTiming();
        }
        ref.DecodeFrame();
        benchmark::DoNotOptimize(ref.info->display_fbuf);
    }
    mpeg2_close(ref.decoder);
    fclose(ref.file);
}

// The two halves of the player's work on their own, to read the ratio by:
// decoding through the player's file reads, and copying one picture.
void PlayerDecodeOnly(benchmark::State& state)
{
    std::wstring path(kIntro.begin(), kIntro.end());
    MpegPlayer player;
    if (!player.Open(path.c_str())) {
        state.SkipWithError("no intro stream");
        return;
    }
    for (auto _ : state) {
        if (!player.playing) {
            state.PauseTiming();
            player.Rewind();
            state.ResumeTiming();
        }
        player.DecodeFrame();
    }
}

void CopyOnly(benchmark::State& state)
{
    std::wstring path(kIntro.begin(), kIntro.end());
    MpegPlayer player;
    KitSurface screen;
    if (!player.Open(path.c_str()) || SurfaceCreate(&screen, 320, 240) != 0) {
        state.SkipWithError("no intro stream");
        return;
    }
    while (player.playing && !player.HasPicture())
        player.DecodeFrame();
    for (auto _ : state) {
        player.CopyPicture(&screen, 0, 40);
        benchmark::DoNotOptimize(screen.pixels[120 * screen.pitch + 160]);
    }
    SurfaceFree(&screen);
}

} // namespace

BENCHMARK(PlayerDecodeAndCopy);
BENCHMARK(Libmpeg2Decode);
BENCHMARK(PlayerDecodeOnly);
BENCHMARK(CopyOnly);
BENCHMARK_MAIN();
