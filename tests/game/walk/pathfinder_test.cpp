// The path finder and the level's FindPath and NearestWaypoint: which route, of
// several, the heroine takes, and that every search ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "game/walk/clevel.h"
#include "game/walk/level_fixture.h"
#include "game/walk/pathfinder.h"

namespace {

// Runs route searches on small waypoint graphs and compares the chosen waypoints as lists of
// indices. Route takes two free points, lets FindPath choose the waypoints and fill a list, and
// turns the entries into positions in the level's array. The cases cover detours, ties, one-way
// links and costs that add nothing or overflow, where a search could pick another route or fail to
// end. The last test works on CLevelPathfinder itself, where Prepare has to succeed before Search
// can.
std::vector<int> Route(CLevel& level, float x0, float y0, float x1, float y1, bool* found)
{
    QeList route;
    // The entries are pointers into level.waypoints, as the subtraction in WaypointIndex requires,
    // so the list must not own them.
    route.ownsItems = 0;
    *found = level.FindPath(x0, y0, x1, y1, &route);
    std::vector<int> indices;
    // The list runs from the start to the goal. The position comes from the entry's address and
    // not from its index field, so a damaged field could not hide a wrong route.
    for (QeListNode* at = route.Head(); at; at = at->next)
        indices.push_back(WaypointIndex(level, at->item));
    return indices;
}

// One graph and one search on it. The end points need not lie on waypoints, and route stays empty
// where no route is expected.
struct RouteCase {
    const char* what;
    const char* waypoints;
    float from[2], to[2];
    bool found;
    std::vector<int> route;
};

TEST(PathFinder, RouteChoices)
{
    // In the detour row, the way over 1 is 2 x 206.2 = 412.3 long and the way over 2 is 2 x 282.8
    // = 565.7. In the row with the distant tap, (200, 601) is 501 from waypoint 1, just over the
    // limit. Links between waypoints at one place cost nothing, so two such neighbours could keep
    // improving each other for ever if equal costs reopened them; the unreachable goal makes the
    // search exhaust the graph.
    const RouteCase cases[] = {
        {"a straight line",
         "NbWaypoints 3\nWP 100 100 0 1 1 0\nWP 200 100 1 2 0 0 2 0\nWP 300 100 2 1 1 0",
         {90, 100}, {310, 100}, true, {0, 1, 2}},
        {"both ends nearest one waypoint",
         "NbWaypoints 2\nWP 100 100 0 1 1 0\nWP 400 100 1 1 0 0",
         {90, 100}, {120, 110}, true, {0}},
        {"the shorter way round",
         // 0 -> 1 -> 3 is shorter than 0 -> 2 -> 3.
         "NbWaypoints 4\nWP 100 300 0 2 1 0 2 0\nWP 300 250 1 2 0 0 3 0\nWP 300 500 2 2 0 0 3 0\n"
         "WP 500 300 3 2 1 0 2 0",
         {100, 300}, {500, 300}, true, {0, 1, 3}},
        {"equal routes: the neighbour listed last is expanded first",
         // 1 and 2 mirror each other about the line from 0 to 3.
         "NbWaypoints 4\nWP 400 100 0 2 1 0 2 0\nWP 300 300 1 1 3 0\nWP 500 300 2 1 3 0\nWP 400 500 3 0",
         {400, 100}, {400, 500}, true, {0, 2, 3}},
        {"the same, neighbours listed the other way",
         "NbWaypoints 4\nWP 400 100 0 2 2 0 1 0\nWP 300 300 1 1 3 0\nWP 500 300 2 1 3 0\nWP 400 500 3 0",
         {400, 100}, {400, 500}, true, {0, 1, 3}},
        {"a node reached again at the same cost takes the newer parent",
         // 2 (listed last) reaches 3 first; 1, expanded next, reaches 3 at the same cost.
         "NbWaypoints 5\nWP 400 100 0 2 1 0 2 0\nWP 300 300 1 1 3 0\nWP 500 300 2 1 3 0\nWP 400 400 3 1 4 0\n"
         "WP 400 500 4 0",
         {400, 100}, {400, 500}, true, {0, 1, 3, 4}},
        {"a one-way edge is walked its way",
         "NbWaypoints 2\nWP 100 100 0 1 1 0\nWP 300 100 1 0",
         {100, 100}, {300, 100}, true, {0, 1}},
        {"and not against it",
         "NbWaypoints 2\nWP 100 100 0 1 1 0\nWP 300 100 1 0",
         {300, 100}, {100, 100}, false, {}},
        {"unconnected parts",
         "NbWaypoints 4\nWP 100 100 0 1 1 0\nWP 200 100 1 1 0 0\nWP 500 100 2 1 3 0\nWP 600 100 3 1 2 0",
         {100, 100}, {600, 100}, false, {}},
        {"a tap more than 500 units from every waypoint",
         "NbWaypoints 2\nWP 100 100 0 1 1 0\nWP 200 100 1 1 0 0",
         {100, 100}, {200, 601}, false, {}},
        {"no waypoints", "NbWaypoints 0", {100, 100}, {200, 100}, false, {}},
        {"two waypoints at one place, neighbours of each other, goal out of reach",
         "NbWaypoints 3\nWP 100 100 0 1 1 0\nWP 100 100 1 1 0 0\nWP 400 100 2 0",
         {100, 100}, {400, 100}, false, {}},
        {"through a zero-length edge",
         "NbWaypoints 4\nWP 100 100 0 1 1 0\nWP 200 100 1 2 0 0 2 0\nWP 200 100 2 2 1 0 3 0\nWP 300 100 3 1 2 0",
         {100, 100}, {300, 100}, true, {0, 1, 2, 3}},
        {"an edge too short to change a large cost, goal out of reach",
         // From 0, waypoints 1 and 2 cost 1e30 and 1e30 + 1, the same float.
         "NbWaypoints 4\nWP 0 0 0 1 1 0\nWP 0 1e30 1 2 0 0 2 0\nWP 1 1e30 2 1 1 0\nWP 300 0 3 0",
         {0, 0}, {300, 0}, false, {}},
        {"costs that overflow leave nothing to expand",
         "NbWaypoints 3\nWP -3e38 0 0 1 1 0\nWP 3e38 0 1 1 2 0\nWP 3e38 1 2 0",
         {-3e38f, 0}, {3e38f, 1}, false, {}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        CLevel level(nullptr);
        // Each row gets a fresh level, so no search state is carried from one graph to the next.
        ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 0", c.waypoints)));
        bool found = false;
        std::vector<int> route = Route(level, c.from[0], c.from[1], c.to[0], c.to[1], &found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(route, c.route);
        // Every waypoint's index is its position after a search.
        for (uint32_t i = 0; i < level.waypointCount; ++i)
            EXPECT_EQ(level.waypoints[i].index, i);
    }
}

TEST(PathFinder, FailedSearchLeavesTheCallersListAlone)
{
    CLevel level(nullptr);
    // The single link leads from 0 to 1, so the same two points give a route one way and none the
    // other way.
    ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 0", "NbWaypoints 2\nWP 100 100 0 1 1 0\nWP 300 100 1 0")));
    QeList route;
    route.ownsItems = 0;
    ASSERT_TRUE(level.FindPath(100, 100, 300, 100, &route));
    ASSERT_EQ(route.Count(), 2u);
    EXPECT_FALSE(level.FindPath(300, 100, 100, 100, &route));
    // The caller's route survives a failed search, so the list must be replaced after the goal is
    // found and not emptied beforehand.
    EXPECT_EQ(route.Count(), 2u);
    // A second search replaces the list's contents.
    ASSERT_TRUE(level.FindPath(100, 100, 110, 100, &route));
    // Both points are nearest waypoint 0, so the route is that one waypoint. Appending to the old
    // contents would give 3.
    EXPECT_EQ(route.Count(), 1u);
}

TEST(PathFinder, NearestWaypoint)
{
    CLevel level(nullptr);
    // 0 and 2 lie 10 from (100, 100); 1 lies 0.005 away, 3 exactly on it.
    ASSERT_TRUE(LoadLevel(&level, LevelSource("NbDest 0", "NbWaypoints 4\nWP 110 100 0 0\nWP 100.005 100 1 0\n"
                                                          "WP 90 100 2 0\nWP 100 100 3 0")));
    struct Case {
        // The waypoints are looked at in order, and one closer than snap ends the scan at once. At
        // (100, 100) waypoint 1 is 0.005 away, under 0.01, and is returned before 3 is reached;
        // with snap 0 the scan goes on to 3 at distance 0.
        float x, y, maxDistance, snap;
        int expected;   // -1: none
    } cases[] = {
        {100, 100, 500, 0.01f, 1},   // snaps before the exact one is looked at
        {100, 100, 500, 0.0f, 3},
        {100, 90, 500, 0.01f, 3},    // 10 from 3, farther from the others
        {100, 300, 150, 0.01f, -1},  // the nearest is 200 away
        {100, 300, 200, 0.01f, -1},  // not closer than maxDistance
    };
    for (const Case& c : cases) {
        LevelWaypoint* w = level.NearestWaypoint(c.x, c.y, c.maxDistance, c.snap);
        EXPECT_EQ(w ? WaypointIndex(level, w) : -1, c.expected) << c.x << "," << c.y << " max " << c.maxDistance;
    }
    // Of two at the same distance the earlier one wins.
    CLevel tie(nullptr);
    // Waypoint 0 is 200 away and gives way to 1 at distance 10. Waypoint 2 is also 10 away but
    // would have to be strictly closer to replace it.
    ASSERT_TRUE(LoadLevel(&tie, LevelSource("NbDest 0", "NbWaypoints 3\nWP 300 100 0 0\nWP 110 100 1 0\nWP 90 100 2 0")));
    EXPECT_EQ(WaypointIndex(tie, tie.NearestWaypoint(100, 100, 500, 0.01f)), 1);
}

TEST(PathFinder, PrepareLimitsAndReusesNodes)
{
    CLevelPathfinder finder;
    LevelWaypoint waypoints[3];
    EXPECT_FALSE(finder.Prepare(3, nullptr));
    // The array holds three waypoints while the count claims far more, so the count has to be
    // refused before the array is read.
    EXPECT_FALSE(finder.Prepare(CLevelPathfinder::kMaxNodes + 1, waypoints));
    EXPECT_FALSE(finder.ready);
    // Without a successful Prepare there are no nodes to search, and the answer is false even for
    // two valid waypoints.
    EXPECT_FALSE(finder.Search(&waypoints[0], &waypoints[1]));
    ASSERT_TRUE(finder.Prepare(3, waypoints));
    PathNode* nodes = finder.nodes;
    ASSERT_TRUE(finder.Prepare(2, waypoints));
    EXPECT_EQ(finder.nodes, nodes) << "a smaller level reuses the array";
    // The capacity records the size of the array and not the current number of waypoints, so it
    // stays 3 and a later level of three would fit again.
    EXPECT_EQ(finder.capacity, 3u);
    // The finder is ready here, so the refusal comes from the null goal alone.
    EXPECT_FALSE(finder.Search(&waypoints[0], nullptr));
}

// The search as its rules read, on plain lists: nodes are added at the front of
// the open and closed lists, membership is a walk along the list, the open node
// taken is the first from the front with a strictly smaller f, an expanded node
// reopened stays listed as expanded until it improves again while open. Slow,
// but independent of the path finder's bookkeeping. Returns the route, start
// first; empty when the goal is not reached. Counts in *ties the choices a tie
// rule made: an open node taken over an older one of equal f, a node given a
// newer parent at equal cost.
std::vector<int> ReferenceRoute(const std::vector<LevelWaypoint>& wps, uint32_t start, uint32_t goal,
                                uint32_t* ties)
{
    struct Node {
        int parent = -1;
        float f = 0, g = 0, h = 0;
    };
    const uint32_t count = uint32_t(wps.size());
    std::vector<Node> nodes(count);
    auto dist = [&](uint32_t a, uint32_t b) { return WalkDistance(wps[a].x, wps[a].y, wps[b].x, wps[b].y); };
    std::list<uint32_t> open, closed;
    auto in = [](const std::list<uint32_t>& list, uint32_t k) {
        return std::find(list.begin(), list.end(), k) != list.end();
    };
    nodes[start].h = dist(goal, start);
    nodes[start].f = nodes[start].h;
    open.push_front(start);
    for (int guard = 0; guard < 1000000 && !open.empty(); ++guard) {
        auto best = open.end();
        float bestF = FLT_MAX;
        for (auto at = open.begin(); at != open.end(); ++at)
            if (nodes[*at].f < bestF) {
                bestF = nodes[*at].f;
                best = at;
            } else if (nodes[*at].f == bestF) {
                ++*ties;
            }
        if (best == open.end())
            return {};
        const uint32_t b = *best;
        open.erase(best);
        if (b == goal) {
            std::vector<int> route;
            for (int at = int(goal); at >= 0 && route.size() < 4 * count; at = nodes[at].parent)
                route.insert(route.begin(), at);
            return route;
        }
        for (uint32_t n = 0; n < wps[b].neighbourCount; ++n) {
            const uint32_t k = wps[b].neighbours[n];
            if (k >= count)
                continue;
            const float newG = nodes[b].g + dist(b, k);
            const bool inOpen = in(open, k), inClosed = in(closed, k);
            if ((inOpen || inClosed) && nodes[k].g < newG)
                continue;
            if (inClosed && !inOpen && nodes[k].g == newG && newG == nodes[b].g)
                continue;
            *ties += (inOpen || inClosed) && nodes[k].g == newG;
            nodes[k].g = newG;
            nodes[k].parent = int(b);
            nodes[k].h = dist(goal, k);
            nodes[k].f = nodes[k].g + nodes[k].h;
            if (!inOpen)
                open.push_front(k);
            else if (inClosed)
                closed.erase(std::find(closed.begin(), closed.end(), k));
        }
        closed.push_front(b);
    }
    if (!open.empty())
        ADD_FAILURE() << "the reference search did not end";
    return {};
}

// A random graph where routes often cost the same: waypoints on a coarse lattice
// (several at one place, many equal distances), edges two-way or one-way, now
// and then a loop to itself or an index past the last waypoint.
std::vector<LevelWaypoint> TieGraph(uint32_t count, uint32_t seed)
{
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<LevelWaypoint> wps(count);
    for (LevelWaypoint& wp : wps) {
        wp.x = float(100 * (next() % 5));
        wp.y = float(75 * (next() % 5));
    }
    auto link = [&](uint32_t a, uint32_t b) {
        if (wps[a].neighbourCount < kLevelMaxNeighbours)
            wps[a].neighbours[wps[a].neighbourCount++] = b;
    };
    for (uint32_t a = 0; a < count; ++a)
        for (uint32_t e = 0, edges = 1 + next() % 4; e < edges; ++e) {
            const uint32_t kind = next() % 16;
            const uint32_t b = kind == 0 ? a : kind == 1 ? count + next() % 3 : next() % count;
            link(a, b);
            if (kind >= 6 && b < count)
                link(b, a);
        }
    return wps;
}

// Every pair of ends on graphs full of ties: the same route as the rules give,
// with one Prepare serving all the searches.
TEST(PathFinder, SameRoutesAsTheRulesOnGraphsFullOfTies)
{
    const struct {
        uint32_t count, seed;
    } graphs[] = {{6, 1}, {12, 2}, {25, 3}, {40, 4}, {64, 5}, {64, 6}};
    for (const auto& graph : graphs) {
        std::vector<LevelWaypoint> wps = TieGraph(graph.count, graph.seed);
        CLevelPathfinder finder;
        ASSERT_TRUE(finder.Prepare(graph.count, wps.data()));
        uint32_t found = 0, ties = 0;
        for (uint32_t a = 0; a < graph.count; ++a)
            for (uint32_t b = 0; b < graph.count; ++b) {
                std::vector<int> expected = ReferenceRoute(wps, a, b, &ties);
                EXPECT_EQ(finder.Search(&wps[a], &wps[b]), !expected.empty());
                std::vector<int> route;
                for (QeListNode* at = finder.Route().Head(); at; at = at->next)
                    route.push_back(int(static_cast<const LevelWaypoint*>(at->item) - wps.data()));
                ASSERT_EQ(route, expected) << graph.count << " waypoints, seed " << graph.seed << ": " << a << " to "
                                           << b;
                found += !expected.empty();
            }
        // The graphs are meant to be connected enough for routes to choose, and
        // to make the tie rules choose.
        EXPECT_GT(found, graph.count * graph.count / 4) << "seed " << graph.seed;
        EXPECT_GT(ties, graph.count) << "seed " << graph.seed;
    }
}

} // namespace
