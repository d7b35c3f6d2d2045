// One walking frame of the heroine on demo level 10100: StepWalk (the step along
// the segment, its placement and the arrival test) and PlaceHeroine (the frame
// loop's placement of both meshes and the animation clock), 16 ms per frame.
// When she arrives the walk starts again from the same point, about once every
// 300 frames: a route search and the facing towards its first waypoint. The
// reference does the same job with GLM and Boost: the same restarts (the
// waypoints nearest both ends, a route by Boost's astar_search over the level's
// graph, the facing from the placements of both ends of the first segment), the
// same route walked waypoint by waypoint (a step along the segment with
// glm::normalize, the arrival test, a new facing at each waypoint), the bilinear
// blend of the four corner positions and angles with glm::mix each frame, and
// the mesh fields from the result.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "boost_astar.h"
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
    state.counters["frames_per_walk"] = double(state.iterations()) / double(restarts + 1);
}
BENCHMARK(BM_StepWalkAndPlace)->Unit(benchmark::kNanosecond);

// The heroine's walk as a GLM program would keep it.
struct GlmWalker {
    glm::vec3 pos[4], ang[4];   // TL, TR, BR, BL
    glm::vec2 screenTL, screenBR;
    std::vector<glm::vec2> waypoints;
    std::vector<BoostWalkGraph::Vertex> route;
    size_t next = 0;            // route entry walked to
    bool walking = false;
    glm::vec2 at, segmentStart;
    float facing = 0;
    int32_t meshPos[3] = {}, meshRot[3] = {};
    float clock = 0;

    // Mesh position and angles at a level point: the corners blended bilinearly.
    void Place(glm::vec2 p, glm::vec3* position, glm::vec3* angles) const
    {
        const glm::vec2 f = (p - screenTL) / (screenBR - screenTL);
        *position = glm::mix(glm::mix(pos[0], pos[1], f.x), glm::mix(pos[3], pos[2], f.x), f.y);
        *angles = glm::mix(glm::mix(ang[0], ang[1], f.x), glm::mix(ang[3], ang[2], f.x), f.y);
    }
    // The facing from a placed point towards another, in degrees.
    float FacingTowards(glm::vec2 from, glm::vec2 to) const
    {
        glm::vec3 a, b, unused;
        Place(from, &a, &unused);
        Place(to, &b, &unused);
        return glm::degrees(std::atan2(a.x - b.x, a.z - b.z)) + 180.0f;
    }
    // The waypoint nearest p within 500 units, or -1.
    int Nearest(glm::vec2 p) const
    {
        int best = -1;
        float bestDistance = 500.0f;
        for (size_t i = 0; i < waypoints.size(); ++i) {
            float d = glm::distance(waypoints[i], p);
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
            }
        }
        return best;
    }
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
    std::vector<float> xs, ys;
    std::vector<std::vector<int>> neighbours;
    for (uint32_t i = 0; i < level.waypointCount; ++i) {
        const LevelWaypoint& wp = level.waypoints[i];
        w.waypoints.push_back(glm::vec2(wp.x, wp.y));
        xs.push_back(wp.x);
        ys.push_back(wp.y);
        neighbours.emplace_back(wp.neighbours, wp.neighbours + wp.neighbourCount);
    }
    BoostWalkGraph graph(xs, ys, neighbours);
    const glm::vec2 from(kFromX, kFromY), to(kToX, kToY);
    const float speed = 137.0765f, dt = 0.016f, margin = 14.04956f;
    int64_t restarts = 0;
    for (auto _ : state) {
        if (!w.walking) {
            // A tap: a route between the waypoints nearest both ends.
            const int a = w.Nearest(from), b = w.Nearest(to);
            if (a < 0 || b < 0 || !graph.Search(BoostWalkGraph::Vertex(a), BoostWalkGraph::Vertex(b), &w.route)) {
                state.SkipWithError("no route");
                return;
            }
            w.at = w.segmentStart = from;
            w.next = 0;
            w.facing = w.FacingTowards(from, w.waypoints[w.route[0]]);
            w.walking = true;
            ++restarts;
        }
        // A step along the segment; the waypoint is reached within the margin
        // or when she passes it.
        const glm::vec2 target = w.waypoints[w.route[w.next]];
        const glm::vec2 before = target - w.at;
        if (target != w.segmentStart)
            w.at += glm::normalize(target - w.segmentStart) * (speed * dt);
        const glm::vec2 after = target - w.at;
        glm::vec3 p, a;
        w.Place(w.at, &p, &a);
        if (glm::length(after) <= margin || target == w.segmentStart || (before.x > 0) != (after.x > 0) ||
            (before.y > 0) != (after.y > 0)) {
            w.at = w.segmentStart = target;
            if (++w.next == w.route.size())
                w.walking = false;
            else
                w.facing = w.FacingTowards(w.segmentStart, w.waypoints[w.route[w.next]]);
        }
        for (int i = 0; i < 3; ++i)
            w.meshPos[i] = int32_t(p[i]);
        w.meshRot[0] = int32_t(a.x);
        w.meshRot[1] = int32_t(w.facing * 11.0f);
        w.meshRot[2] = int32_t(a.z);
        w.clock += dt * 20.0f;
        if (w.clock > 16.0f)
            w.clock -= 16.0f;
        benchmark::DoNotOptimize(w.meshPos);
    }
    state.counters["frames_per_walk"] = double(state.iterations()) / double(restarts);
}
BENCHMARK(BM_GlmStepAndPlace)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
