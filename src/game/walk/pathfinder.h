#pragma once
// CLevelPathfinder: the A* route search over a level's waypoint graph.
//
// Edge costs and the estimate to the goal are straight-line distances (single
// precision). The tie rules decide which of several equal routes the heroine
// takes, so they are part of the contract:
// - the open node with the smallest f is expanded; of equal ones, the one opened
//   last (the open nodes are kept in the order they were opened, and a scan from
//   the newest keeps the first strictly smaller f);
// - a node reached again at exactly its cost takes the newer parent, so among
//   equal-cost routes the one found last wins;
// - except that a node already expanded is not opened again at equal cost over an
//   edge that adds nothing to the cost (two waypoints at one place, or an edge
//   too short to change a large cost in single precision): without that rule
//   such a pair would re-open each other for ever.
//
// Each CLevel owns one path finder (created with QE_NEW(CLevelPathfinder)). Its
// node array and open array are tracked allocations that only grow, reused
// between searches, so a search allocates nothing but the route's list entries.
// Whether a node is open or expanded is kept in the node itself, so no search
// walks a list to find out.
#include <cstdint>

#include "qecore/qelist.h"

struct LevelWaypoint;

// One search node per waypoint. Plain data: it lives in a tracked array.
struct PathNode {
    PathNode* parent;         // best predecessor so far; null for the start
    float f, g, h;            // g + h; cost from the start; distance to the goal
    uint32_t index;           // waypoint index
    float x, y;               // the waypoint's position
    uint32_t neighbourCount;
    const uint32_t* neighbours;   // the waypoint's own neighbour array
    // Search state, cleared at the start of every search.
    bool inOpen;                  // waiting in the open array
    bool expanded;                // expanded at least once
    bool hKnown;                  // h holds this search's distance to the goal
};

class CLevelPathfinder {
public:
    // Most nodes Prepare accepts.
    static constexpr uint32_t kMaxNodes = 500000;

    // No nodes, not ready, the route empty and not owning its items.
    CLevelPathfinder();
    // Frees the node and open arrays and the route's elements.
    virtual ~CLevelPathfinder();
    CLevelPathfinder(const CLevelPathfinder&) = delete;
    CLevelPathfinder& operator=(const CLevelPathfinder&) = delete;

    // Takes count waypoints for the next searches: sets each waypoint's index to
    // its position and fills one node per waypoint. False (and not ready) for more
    // than kMaxNodes, a null array or a failed allocation.
    bool Prepare(uint32_t count, LevelWaypoint* waypoints);

    // A* from start to goal (waypoints of the prepared array). True with the
    // route in Route(), start first, goal last; false when not prepared, an end is
    // null or the goal cannot be reached. The route is cleared first in any case.
    bool Search(const LevelWaypoint* start, const LevelWaypoint* goal);

    // The last search's route: non-owning list of waypoint pointers.
    QeList& Route() { return route; }

    uint32_t capacity = 0;
    PathNode* nodes = nullptr;                // capacity nodes, owned
    PathNode** open = nullptr;                // capacity slots, owned: the open nodes, oldest first
    uint32_t openCount = 0;
    LevelWaypoint* waypointArray = nullptr;   // not owned
    bool ready = false;
    uint32_t nodeCount = 0;
    QeList route;
    PathNode* startNode = nullptr;
    PathNode* goalNode = nullptr;

private:
    // The A* loop itself over startNode and goalNode; true when it reached the goal.
    bool RunAStar();
    // Adds node as the newest open node.
    void Open(PathNode* node);
    // The open node to expand next, taken out of the open array; null when no
    // open node has a finite f below the largest float.
    PathNode* TakeBest();
    // Fills route from the goal's parent links, at most 4 x nodeCount waypoints.
    void BuildRoute();
};

// Single-precision distance between two points: sqrt(dx * dx + dy * dy) with
// dx = x2 - x1, dy = y2 - y1.
float WalkDistance(float x1, float y1, float x2, float y2);
