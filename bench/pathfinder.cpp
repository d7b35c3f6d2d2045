// FindPath on a level of 64 waypoints, the most a level holds: an 8 x 8 grid
// with two-way edges to the right and down neighbours, from one corner to the
// opposite one, as a tap across a large scene asks. The reference finds the same
// route with Boost Graph's astar_search over the same graph, with the same
// straight-line costs and estimate.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "game/walk/clevel.h"

namespace {

// The level text's "NbWaypoints 64" and the goal index 63 in BM_FindPath64 are written out for
// this side and must change with it.
constexpr int kSide = 8;

// Column and row spacing plus a small repeatable offset, 0 to 10 across and 0 to 6 down, so edges
// differ in length. Waypoint 9 is at x = 50 + 95 + 333 % 11 = 148 and y = 40 + 70 + 477 % 7 = 111.
float GridX(int i) { return 50.0f + 95.0f * float(i % kSide) + float((i * 37) % 11); }
float GridY(int i) { return 40.0f + 70.0f * float(i / kSide) + float((i * 53) % 7); }

// Indexes run row by row, and the tests on x and y stop links from wrapping to another row or
// leaving the grid. Waypoint 0 gives {1, 8}, waypoint 9 gives {8, 10, 1, 17}. Each link appears in
// both ends' lists, which makes it two-way.
std::vector<int> GridNeighbours(int i)
{
    std::vector<int> out;
    const int x = i % kSide, y = i / kSide;
    if (x > 0)
        out.push_back(i - 1);
    if (x < kSide - 1)
        out.push_back(i + 1);
    if (y > 0)
        out.push_back(i - kSide);
    if (y < kSide - 1)
        out.push_back(i + kSide);
    return out;
}

std::string GridLevel()
{
    std::string text = "KRVL\nBackground \"grid\"\n"
                       "Top_Left Ang 0 0 0 Pos 0 0 1000 2DPos 0 0\n"
                       "Top_Right Ang 0 0 0 Pos 800 0 1000 2DPos 800 0\n"
                       "Bottom_Right Ang 0 0 0 Pos 800 0 400 2DPos 800 600\n"
                       "Bottom_Left Ang 0 0 0 Pos 0 0 400 2DPos 0 600\n"
                       "NbDest 0\nNbWaypoints 64\n";
    for (int i = 0; i < kSide * kSide; ++i) {
        std::vector<int> next = GridNeighbours(i);
        // The neighbour count has to precede the pairs that follow it. Waypoint 0 becomes "WP
        // 50.000000 40.000000 0 2 1 0 8 0".
        text += "WP " + std::to_string(GridX(i)) + " " + std::to_string(GridY(i)) + " " + std::to_string(i) + " " +
                std::to_string(next.size());
        for (int n : next)
            text += " " + std::to_string(n) + " 0";
        text += "\n";
    }
    return text;
}

void BM_FindPath64(benchmark::State& state)
{
    CLevel level(nullptr);
    const std::string text = GridLevel();
    if (!level.LoadMemory(text.data(), uint32_t(text.size()), L"grid.krv")) {
        state.SkipWithError("the grid level does not load");
        return;
    }
    QeList route;
    route.ownsItems = 0;
    const LevelWaypoint& from = level.waypoints[0];
    const LevelWaypoint& to = level.waypoints[63];
    for (auto _ : state) {
        bool found = level.FindPath(from.x, from.y, to.x, to.y, &route);
        benchmark::DoNotOptimize(found);
    }
    state.counters["route"] = double(route.Count());
}
BENCHMARK(BM_FindPath64)->Unit(benchmark::kMicrosecond);

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// Thrown to leave astar_search early, since it otherwise runs on until its queue is empty.
struct Found {};

struct GoalVisitor : boost::default_astar_visitor {
    Vertex goal;
    explicit GoalVisitor(Vertex goal) : goal(goal) {}
    // Called when a vertex is taken off the queue, not when it is first discovered. With a
    // consistent estimate its cost and predecessor are final by then, so stopping here still
    // yields a shortest route.
    void examine_vertex(Vertex u, const Graph&)
    {
        if (u == goal)
            throw Found();
    }
};

// No route is shorter than the straight line, so the estimate does not exceed the true remaining
// cost. Boost takes the heuristic by value; holding pointers keeps copies cheap, but both vectors
// must outlive the search.
struct StraightLine : boost::astar_heuristic<Graph, float> {
    const std::vector<float>* xs;
    const std::vector<float>* ys;
    Vertex goal;
    StraightLine(const std::vector<float>* xs, const std::vector<float>* ys, Vertex goal) : xs(xs), ys(ys), goal(goal) {}
    float operator()(Vertex u) const
    {
        float dx = (*xs)[goal] - (*xs)[u], dy = (*ys)[goal] - (*ys)[u];
        return std::sqrt(dx * dx + dy * dy);
    }
};

void BM_BoostAStar64(benchmark::State& state)
{
    const int count = kSide * kSide;
    Graph graph(count);
    std::vector<float> xs(count), ys(count);
    for (int i = 0; i < count; ++i) {
        xs[i] = GridX(i);
        ys[i] = GridY(i);
    }
    // The graph is directed, so each two-way link becomes two edges, one from each end's list: 224
    // in all.
    for (int i = 0; i < count; ++i)
        for (int n : GridNeighbours(i)) {
            float dx = xs[n] - xs[i], dy = ys[n] - ys[i];
            boost::add_edge(Vertex(i), Vertex(n), std::sqrt(dx * dx + dy * dy), graph);
        }
    const Vertex start = 0, goal = Vertex(count - 1);
    // astar_search initialises both maps at the start of every call, so these vectors can be
    // reused between iterations without clearing.
    std::vector<Vertex> parent(count);
    std::vector<float> cost(count);
    std::vector<Vertex> route;
    for (auto _ : state) {
        // The route is read from the predecessor map once the goal is examined,
        // as FindPath hands back its list.
        try {
            boost::astar_search(graph, start, StraightLine(&xs, &ys, goal),
                                boost::predecessor_map(parent.data()).distance_map(cost.data()).visitor(GoalVisitor(goal)));
        } catch (const Found&) {
        }
        route.clear();
        // Walks back from the goal, so the route is in reverse order. It ends because the grid is
        // connected: the search has given each vertex on the way a predecessor leading to start.
        for (Vertex v = goal; v != start; v = parent[v])
            route.push_back(v);
        route.push_back(start);
        benchmark::DoNotOptimize(route.data());
    }
    // Counts vertices with both ends included; 7 steps across and 7 down make 15 the least
    // possible.
    state.counters["route"] = double(route.size());
}
BENCHMARK(BM_BoostAStar64)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
