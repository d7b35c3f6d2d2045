// FindPath on a level of 64 waypoints, the most a level holds: an 8 x 8 grid
// with two-way edges to the four neighbours (argument 0) or to all eight,
// diagonals included (argument 1), from one corner to the opposite one, as a tap
// across a large scene asks. The reference finds the same route with Boost
// Graph's astar_search over the same graph, with the same straight-line costs and
// estimate, stopping when the goal is examined (the visitor throws, as Boost's
// own example does); a second reference keeps Boost's colour, cost and distance
// maps between searches, its fastest form. Before timing, each benchmark checks
// that both give the same route.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "boost_astar.h"
#include "game/walk/clevel.h"

namespace {

// The level text's "NbWaypoints 64" and the goal index 63 in BM_FindPath64 are written out for
// this side and must change with it.
constexpr int kSide = 8;

// Column and row spacing plus a small repeatable offset, 0 to 10 across and 0 to 6 down, so edges
// differ in length. Waypoint 9 is at x = 50 + 95 + 333 % 11 = 148 and y = 40 + 70 + 477 % 7 = 111.
float GridX(int i) { return 50.0f + 95.0f * float(i % kSide) + float((i * 37) % 11); }
float GridY(int i) { return 40.0f + 70.0f * float(i / kSide) + float((i * 53) % 7); }

// Neighbours of waypoint i: left, right, up, down; with diagonals then also the
// four corners around it.
std::vector<int> GridNeighbours(int i, bool diagonals)
{
    std::vector<int> out;
    const int x = i % kSide, y = i / kSide;
    const int steps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int s = 0; s < (diagonals ? 8 : 4); ++s) {
        const int dx = steps[s][0], dy = steps[s][1];
        if (x + dx >= 0 && x + dx < kSide && y + dy >= 0 && y + dy < kSide)
            out.push_back(i + dy * kSide + dx);
    }
    return out;
}

std::string GridLevel(bool diagonals)
{
    std::string text = "KRVL\nBackground \"grid\"\n"
                       "Top_Left Ang 0 0 0 Pos 0 0 1000 2DPos 0 0\n"
                       "Top_Right Ang 0 0 0 Pos 800 0 1000 2DPos 800 0\n"
                       "Bottom_Right Ang 0 0 0 Pos 800 0 400 2DPos 800 600\n"
                       "Bottom_Left Ang 0 0 0 Pos 0 0 400 2DPos 0 600\n"
                       "NbDest 0\nNbWaypoints 64\n";
    for (int i = 0; i < kSide * kSide; ++i) {
        std::vector<int> next = GridNeighbours(i, diagonals);
        text += "WP " + std::to_string(GridX(i)) + " " + std::to_string(GridY(i)) + " " + std::to_string(i) + " " +
                std::to_string(next.size());
        for (int n : next)
            text += " " + std::to_string(n) + " 0";
        text += "\n";
    }
    return text;
}

constexpr int kCount = kSide * kSide;
constexpr int kStart = 0, kGoal = kCount - 1;

BoostWalkGraph GridGraph(bool diagonals)
{
    std::vector<float> xs(kCount), ys(kCount);
    std::vector<std::vector<int>> neighbours(kCount);
    for (int i = 0; i < kCount; ++i) {
        xs[size_t(i)] = GridX(i);
        ys[size_t(i)] = GridY(i);
        neighbours[size_t(i)] = GridNeighbours(i, diagonals);
    }
    return BoostWalkGraph(xs, ys, neighbours);
}

// FindPath's route over the grid level, start first; empty when none.
std::vector<int> LevelRoute(CLevel& level, QeList* route)
{
    const LevelWaypoint& from = level.waypoints[kStart];
    const LevelWaypoint& to = level.waypoints[kGoal];
    std::vector<int> out;
    if (level.FindPath(from.x, from.y, to.x, to.y, route))
        for (QeListNode* at = route->Head(); at; at = at->next)
            out.push_back(int(static_cast<const LevelWaypoint*>(at->item) - level.waypoints));
    return out;
}

// True when FindPath and both forms of Boost's search agree on the grid's route
// (checked before timing).
bool SameRoutes(bool diagonals)
{
    CLevel level(nullptr);
    const std::string text = GridLevel(diagonals);
    if (!level.LoadMemory(text.data(), uint32_t(text.size()), L"grid.krv"))
        return false;
    QeList route;
    route.ownsItems = 0;
    std::vector<int> ours = LevelRoute(level, &route);
    BoostWalkGraph boost = GridGraph(diagonals);
    std::vector<BoostWalkGraph::Vertex> theirs, kept;
    boost.Search(kStart, kGoal, &theirs);
    boost.SearchWithKeptMaps(kStart, kGoal, &kept);
    return !ours.empty() && std::vector<BoostWalkGraph::Vertex>(ours.begin(), ours.end()) == theirs &&
           theirs == kept;
}

// The graph of the benchmark's argument (1: with diagonals); skips the
// benchmark when FindPath and Boost differ on its route.
bool GridOfArgument(benchmark::State& state, bool* diagonals)
{
    *diagonals = state.range(0) != 0;
    if (SameRoutes(*diagonals))
        return true;
    state.SkipWithError("FindPath and Boost differ on the grid's route");
    return false;
}

void BM_FindPath64(benchmark::State& state)
{
    bool diagonals = false;
    if (!GridOfArgument(state, &diagonals))
        return;
    CLevel level(nullptr);
    const std::string text = GridLevel(diagonals);
    level.LoadMemory(text.data(), uint32_t(text.size()), L"grid.krv");
    QeList route;
    route.ownsItems = 0;
    const LevelWaypoint& from = level.waypoints[kStart];
    const LevelWaypoint& to = level.waypoints[kGoal];
    for (auto _ : state) {
        bool found = level.FindPath(from.x, from.y, to.x, to.y, &route);
        benchmark::DoNotOptimize(found);
    }
    state.counters["route"] = double(route.Count());
}
BENCHMARK(BM_FindPath64)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// search: BoostWalkGraph::Search (astar_search as documented) or
// SearchWithKeptMaps (its maps kept between searches).
void BM_BoostAStar64(benchmark::State& state,
                     bool (BoostWalkGraph::*search)(BoostWalkGraph::Vertex, BoostWalkGraph::Vertex,
                                                    std::vector<BoostWalkGraph::Vertex>*))
{
    bool diagonals = false;
    if (!GridOfArgument(state, &diagonals))
        return;
    BoostWalkGraph graph = GridGraph(diagonals);
    std::vector<BoostWalkGraph::Vertex> route;
    for (auto _ : state) {
        bool found = (graph.*search)(kStart, kGoal, &route);
        benchmark::DoNotOptimize(found);
    }
    state.counters["route"] = double(route.size());
}
BENCHMARK_CAPTURE(BM_BoostAStar64, documented, &BoostWalkGraph::Search)->Arg(0)->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BoostAStar64, kept_maps, &BoostWalkGraph::SearchWithKeptMaps)->Arg(0)->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
