// A video scene's picture: decoding one 320 x 160 picture of the demo's intro and
// copying it into the 320 x 240 back buffer as RGB565 (MpegPlayer), beside
// libmpeg2 decoding the same picture to RGB24 alone, fed from the same file in
// the same 1024-byte chunks, as the mpeg2dec sample does. At the end of the
// stream both start again from its first picture (outside the timing). The goal
// is PlayerDecodeAndCopy <= 1.15 x Libmpeg2Decode; PlayerDecodeOnly and CopyOnly
// show where the difference lies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "mpeg2_reference.h"

#include "game/scene/mpegplayer.h"
#include "kit/surface.h"

namespace {

const std::string kIntro = std::string(K2_SOURCE_DIR) + "/demo/assets/root/DATA/90000.krv";

// The player's DecodeFrame from the first picture again once the stream has
// ended; the rewind is outside the timing.
void DecodeLooping(benchmark::State& state, MpegPlayer& player)
{
    if (!player.playing) {
        state.PauseTiming();
        player.Rewind();
        state.ResumeTiming();
    }
    player.DecodeFrame();
}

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
        DecodeLooping(state, player);
        player.CopyPicture(&screen, 0, (240 - player.PictureHeight()) / 2);
        benchmark::DoNotOptimize(screen.pixels[120 * screen.pitch + 160]);
    }
    SurfaceFree(&screen);
}

void Libmpeg2Decode(benchmark::State& state)
{
    Libmpeg2Reference ref;
    if (!ref.Open(kIntro.c_str())) {
        state.SkipWithError("no intro stream");
        return;
    }
    for (auto _ : state) {
        ref.DecodeLooping(state);
        benchmark::DoNotOptimize(ref.info->display_fbuf);
    }
    ref.Close();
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
        DecodeLooping(state, player);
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
