// An in-scene animation's update: the pacing, the decoding and the copy of the
// demo's waves (192 x 64, looping) into the 320 x 240 back buffer, beside
// libmpeg2 decoding the same pictures to RGB24 alone, fed from the same file in
// the same 1024-byte chunks. Both count the pictures they decode (items), so
// the ratio of their items per second is the cost of an update per picture.
// The animation loops inside its update as in the game; the reference starts
// again outside its timing. The update without its picture copy shows the two
// apart.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "mpeg2_reference.h"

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

void Libmpeg2Decode(benchmark::State& state)
{
    Libmpeg2Reference ref;
    if (!ref.Open(kWaves.c_str())) {
        state.SkipWithError("no waves stream");
        return;
    }
    int64_t pictures = 0;
    for (auto _ : state) {
        ref.DecodeLooping(state);
        ++pictures;
        benchmark::DoNotOptimize(ref.info->display_fbuf);
    }
    state.SetItemsProcessed(pictures);
    ref.Close();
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
