#include "game/walk/pathfinder.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/walk/clevel.h"
#include "qecore/qeallocator.h"

float WalkDistance(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

namespace {

float NodeDistance(const PathNode* a, const PathNode* b)
{
    return WalkDistance(a->x, a->y, b->x, b->y);
}

} // namespace

CLevelPathfinder::CLevelPathfinder()
{
    route.ownsItems = 0;
}

CLevelPathfinder::~CLevelPathfinder()
{
    QeDeleteArray(nodes);
    QeDeleteArray(open);
    route.Clear();
}

bool CLevelPathfinder::Prepare(uint32_t count, LevelWaypoint* waypoints)
{
    ready = false;
    if (count > kMaxNodes || !waypoints)
        return false;
    if (count > capacity) {
        QeDeleteArray(nodes);
        QeDeleteArray(open);
        nodes = nullptr;
        open = nullptr;
        capacity = 0;
        nodes = QeNewArray<PathNode>(count);
        open = QeNewArray<PathNode*>(count);
        if (!nodes || !open)
            return false;
        capacity = count;
    }
    nodeCount = count;
    waypointArray = waypoints;
    for (uint32_t i = 0; i < count; ++i) {
        LevelWaypoint& wp = waypoints[i];
        wp.index = i;
        PathNode& node = nodes[i];
        node.index = i;
        node.x = wp.x;
        node.y = wp.y;
        node.neighbourCount = wp.neighbourCount;
        node.neighbours = wp.neighbours;
        node.parent = nullptr;
    }
    ready = true;
    return true;
}

bool CLevelPathfinder::Search(const LevelWaypoint* start, const LevelWaypoint* goal)
{
    route.Clear();
    if (!ready || !start || !goal || start->index >= nodeCount || goal->index >= nodeCount)
        return false;
    startNode = &nodes[start->index];
    goalNode = &nodes[goal->index];
    return RunAStar();
}

void CLevelPathfinder::Open(PathNode* node)
{
    // A node is open at most once, so the array (one slot per node) has room.
    node->inOpen = true;
    open[openCount++] = node;
}

PathNode* CLevelPathfinder::TakeBest()
{
    // From the newest open node back, the first with the strictly smallest f.
    uint32_t bestAt = openCount;
    float bestF = FLT_MAX;
    for (uint32_t i = openCount; i-- > 0;) {
        if (open[i]->f < bestF) {
            bestF = open[i]->f;
            bestAt = i;
        }
    }
    // Only costs that overflowed to infinity leave nothing to choose: no route a
    // heroine could walk.
    if (bestAt == openCount)
        return nullptr;
    PathNode* best = open[bestAt];
    memmove(open + bestAt, open + bestAt + 1, (openCount - bestAt - 1) * sizeof *open);
    --openCount;
    best->inOpen = false;
    return best;
}

bool CLevelPathfinder::RunAStar()
{
    for (uint32_t i = 0; i < nodeCount; ++i) {
        nodes[i].inOpen = false;
        nodes[i].hKnown = false;
        nodes[i].expanded = false;
    }
    openCount = 0;

    startNode->g = 0.0f;
    startNode->h = NodeDistance(goalNode, startNode);
    startNode->hKnown = true;
    startNode->f = startNode->h + startNode->g;
    startNode->parent = nullptr;
    Open(startNode);

    // A node stays expanded once it has been: the rules' list of expanded nodes
    // drops a node only while it is open again, and lists it anew when it
    // leaves the open list, so for a node that is not open both say the same.
    // Whether an open node is listed never matters: the tests below read it only
    // for nodes that are not open.
    while (PathNode* best = TakeBest()) {
        if (best == goalNode) {
            BuildRoute();
            return true;
        }
        for (uint32_t n = 0; n < best->neighbourCount; ++n) {
            uint32_t k = best->neighbours[n];
            if (k >= nodeCount)
                continue;
            PathNode* next = &nodes[k];
            float newG = best->g + NodeDistance(best, next);
            bool inOpen = next->inOpen;
            bool inClosed = next->expanded;
            if ((inOpen || inClosed) && next->g < newG)
                continue;
            // An expanded node reached again at its own cost over an edge that
            // costs nothing would only be handed back and forth.
            if (inClosed && !inOpen && next->g == newG && newG == best->g)
                continue;
            next->g = newG;
            next->parent = best;
            if (!next->hKnown) {
                next->h = NodeDistance(goalNode, next);
                next->hKnown = true;
            }
            next->f = next->g + next->h;
            if (!inOpen)
                Open(next);
        }
        best->expanded = true;
    }
    return false;
}

void CLevelPathfinder::BuildRoute()
{
    // Parent links cannot form a cycle under the rules above; the bound keeps a
    // route builder from hanging should they ever do.
    uint64_t limit = uint64_t(nodeCount) * 4;
    uint64_t taken = 0;
    // Parent links lead from the goal back to the start, and PushFront reverses them: G, B, A
    // becomes the route A, B, G. When start and goal are the same, the route is that one waypoint.
    for (PathNode* node = goalNode; node && taken < limit; node = node->parent, ++taken)
        route.PushFront(&waypointArray[node->index]);
}
