// One walking frame of the heroine on demo level 10100: StepWalk (the step along
// the segment, its placement and the arrival test) and PlaceHeroine (the frame
// loop's placement of both meshes and the animation clock), 16 ms per frame.
// When she arrives the walk starts again, about once every 300 frames. The
// reference does the same job with GLM: a step along the segment with
// glm::normalize, the bilinear blend of the four corner positions and angles with
// glm::mix, and the mesh fields from the result.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "game/walk/clevel.h"
#include "game/walk/heroine.h"
#include "qerendererkit/qemeshkit.h"

namespace {

std::string ReadDemoLevel()
{
    std::ifstream in(std::string(K2_SOURCE_DIR) + "/demo/src/scenes/10100.krv", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

constexpr int32_t kFromX = 50, kFromY = 430, kToX = 760, kToY = 570;

void BM_StepWalkAndPlace(benchmark::State& state)
{
    CLevel level(nullptr);
    const std::string text = ReadDemoLevel();
    if (!level.LoadMemory(text.data(), uint32_t(text.size()), L"10100.krv")) {
        state.SkipWithError("demo level 10100 does not load");
        return;
    }
    QeMeshKit walk, stand;
    walk.frameCount = 16;
    Heroine heroine;
    heroine.level = &level;
    heroine.walkModel = &walk;
    heroine.standModel = &stand;
    StartWalk(&heroine, kFromX, kFromY, kToX, kToY);
    int64_t restarts = 0;
    for (auto _ : state) {
        StepWalk(&heroine, 0.016f);
        PlaceHeroine(&heroine, 0.016f);
        if (!heroine.walking) {
            StartWalk(&heroine, kFromX, kFromY, kToX, kToY);
            ++restarts;
        }
        benchmark::DoNotOptimize(walk.position);
    }
    state.counters["restarts"] = double(restarts);
}
BENCHMARK(BM_StepWalkAndPlace)->Unit(benchmark::kNanosecond);

struct GlmWalker {
    glm::vec3 pos[4], ang[4];   // TL, TR, BR, BL
    glm::vec2 screenTL, screenBR;
    glm::vec2 at, target;
    int32_t meshPos[3] = {}, meshRot[3] = {};
    float clock = 0;
};

void BM_GlmStepAndPlace(benchmark::State& state)
{
    CLevel level(nullptr);
    const std::string text = ReadDemoLevel();
    if (!level.LoadMemory(text.data(), uint32_t(text.size()), L"10100.krv")) {
        state.SkipWithError("demo level 10100 does not load");
        return;
    }
    GlmWalker w;
    for (int c = 0; c < 4; ++c) {
        w.pos[c] = glm::vec3(level.corners[c].pos[0], level.corners[c].pos[1], level.corners[c].pos[2]);
        w.ang[c] = glm::vec3(level.corners[c].ang[0], level.corners[c].ang[1], level.corners[c].ang[2]);
    }
    w.screenTL = glm::vec2(level.corners[0].screen[0], level.corners[0].screen[1]);
    w.screenBR = glm::vec2(level.corners[2].screen[0], level.corners[2].screen[1]);
    const glm::vec2 from(kFromX, kFromY), to(kToX, kToY);
    w.at = from;
    w.target = to;
    const float speed = 137.0765f, dt = 0.016f, margin = 14.04956f;
    for (auto _ : state) {
        const glm::vec2 dir = glm::normalize(w.target - w.at);
        w.at += dir * (speed * dt);
        if (glm::distance(w.at, w.target) <= margin)
            w.at = from;
        const glm::vec2 f = (w.at - w.screenTL) / (w.screenBR - w.screenTL);
        const glm::vec3 top = glm::mix(w.pos[0], w.pos[1], f.x), bottom = glm::mix(w.pos[3], w.pos[2], f.x);
        const glm::vec3 p = glm::mix(top, bottom, f.y);
        const glm::vec3 angTop = glm::mix(w.ang[0], w.ang[1], f.x), angBottom = glm::mix(w.ang[3], w.ang[2], f.x);
        const glm::vec3 a = glm::mix(angTop, angBottom, f.y);
        for (int i = 0; i < 3; ++i)
            w.meshPos[i] = int32_t(p[i]);
        w.meshRot[0] = int32_t(a.x);
        w.meshRot[1] = int32_t(glm::degrees(std::atan2(dir.x, dir.y)) * 11.0f);
        w.meshRot[2] = int32_t(a.z);
        w.clock += dt * 20.0f;
        if (w.clock > 16.0f)
            w.clock -= 16.0f;
        benchmark::DoNotOptimize(w.meshPos);
    }
}
BENCHMARK(BM_GlmStepAndPlace)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
