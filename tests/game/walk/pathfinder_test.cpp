// The path finder and the level's FindPath and NearestWaypoint: which route, of
// several, the heroine takes, and that every search ends.
#include <gtest/gtest.h>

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

} // namespace
