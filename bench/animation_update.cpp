// An in-scene animation's update: the pacing, the decoding and the copy of the
// demo's waves (192 x 64, looping) into the 320 x 240 back buffer, beside
// libmpeg2 decoding the same pictures to RGB24 alone, fed from the same file in
// the same 1024-byte chunks. Both count the pictures they decode (items), so
// the ratio of their items per second is the cost of an update per picture.
// The animation loops inside its update as in the game; the reference starts
// again outside its timing. The update without its picture copy shows the two
// apart.
#include <cstdint>
extern "C" {
#include <mpeg2.h>
#include <mpeg2convert.h>
}
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "game/globals.h"
#include "game/scene/animation.h"
#include "game/scene/mpegplayer.h"
#include "kit/surface.h"

namespace {

const std::string kWaves = std::string(K2_SOURCE_DIR) + "/demo/assets/root/GFX/QVGA/ANIMATION/001.krv";

// copy: the picture goes into the back buffer (the update the game makes);
// without it the update is the pacing and the decoding alone.
void Update(benchmark::State& state, bool copy)
{
    std::wstring path(kWaves.begin(), kWaves.end());
    Globals* globals = Globals::Instance();
    MpegPlayer player;
    KitSurface screen;
    uint32_t number = 1, x = 64, y = 100;
    bool playing = false;
    const char* endStates = nullptr;
    AnimationFields animation = {&number, &x, &y, &playing, &endStates, &player};
    if (!globals || SurfaceCreate(&screen, 320, 240) != 0 || !player.Open(path.c_str())) {
        state.SkipWithError("no waves stream");
        return;
    }
    // Decodings of one pass of the stream, its end included.
    int32_t pass = 0;
    {
        MpegPlayer counter;
        counter.Open(path.c_str());
        while (counter.playing && pass < 100000) {
            counter.DecodeFrame();
            ++pass;
        }
    }
    playing = true;
    globals->videoFrameCount = 0;
    globals->videoFrameRate = 30;
    int64_t pictures = 0;
    for (auto _ : state) {
        // A frame time of 34 ms asks for one picture an update, and now and
        // then two.
        globals->frameTime = 34;
        int32_t before = globals->videoFrameCount;
        UpdateSceneAnimation(animation, true, copy ? &screen : nullptr);
        int32_t after = globals->videoFrameCount;
        // A restart counts the frame count from 0 again.
        pictures += after >= before ? after - before : pass - before + after;
        benchmark::DoNotOptimize(screen.pixels[120 * screen.pitch + 160]);
    }
    state.SetItemsProcessed(pictures);
    SurfaceFree(&screen);
    Globals::Destroy();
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
    ref.file = fopen(kWaves.c_str(), "rb");
    ref.decoder = mpeg2_init();
    if (!ref.file || !ref.decoder) {
        state.SkipWithError("no waves stream");
        return;
    }
    ref.info = mpeg2_info(ref.decoder);
    int64_t pictures = 0;
    for (auto _ : state) {
        if (ref.ended) {
            state.PauseTiming();
            mpeg2_reset(ref.decoder, 0);
            fseek(ref.file, 0, SEEK_SET);
            ref.ended = ref.endGiven = false;
            state.ResumeTiming();
        }
        ref.DecodeFrame();
        ++pictures;
        benchmark::DoNotOptimize(ref.info->display_fbuf);
    }
    state.SetItemsProcessed(pictures);
    mpeg2_close(ref.decoder);
    fclose(ref.file);
}

void AnimationUpdate(benchmark::State& state)
{
    Update(state, true);
}

void AnimationUpdateWithoutCopy(benchmark::State& state)
{
    Update(state, false);
}

} // namespace

BENCHMARK(AnimationUpdate);
BENCHMARK(AnimationUpdateWithoutCopy);
BENCHMARK(Libmpeg2Decode);
BENCHMARK_MAIN();
