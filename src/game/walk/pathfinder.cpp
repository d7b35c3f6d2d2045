/*
 * Finds a shortest route through the waypoint graph with an A* search whose edge costs and
 * estimates are both straight-line distances. Prepare mirrors the level's waypoints into nodes and
 * must succeed before Search, which looks up both ends by index and runs the search. The result
 * stays in the route list until the next Search. Nodes point to the waypoints' own neighbour
 * arrays, so the waypoints have to outlive the search.
 */
#include "game/walk/pathfinder.h"

#include <cfloat>
#include <cmath>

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
    open.ownsItems = 0;
    closed.ownsItems = 0;
}

CLevelPathfinder::~CLevelPathfinder()
{
    QeDeleteArray(nodes);
    route.Clear();
    open.Clear();
    closed.Clear();
}

bool CLevelPathfinder::Prepare(uint32_t count, LevelWaypoint* waypoints)
{
    // Cleared first, so that a refusal or a failed allocation makes the next Search return false
    // instead of using old nodes.
    ready = false;
    if (count > kMaxNodes || !waypoints)
        return false;
    if (count > capacity) {
        QeDeleteArray(nodes);
        nodes = nullptr;
        // Pointer and capacity are reset before allocating; if that fails, the next call sees
        // capacity 0 and tries again.
        capacity = 0;
        nodes = QeNewArray<PathNode>(count);
        if (!nodes)
            return false;
        capacity = count;
    }
    nodeCount = count;
    waypointArray = waypoints;
    for (uint32_t i = 0; i < count; ++i) {
        LevelWaypoint& wp = waypoints[i];
        wp.index = i;
        // The costs g, h and f are not reset here: RunAStar reads them only for nodes that it has
        // put on a list.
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

bool CLevelPathfinder::RunAStar()
{
    open.Clear();
    closed.Clear();

    startNode->g = 0.0f;
    startNode->h = NodeDistance(goalNode, startNode);
    startNode->f = startNode->h + startNode->g;
    startNode->parent = nullptr;
    if (!open.PushFront(startNode))
        return false;

    for (;;) {
        if (open.Count() == 0)
            return false;

        // The first node of the list (the newest) with the strictly smallest f.
        PathNode* best = nullptr;
        float bestF = FLT_MAX;
        for (QeListNode* at = open.Head(); at; at = at->next) {
            PathNode* node = static_cast<PathNode*>(at->item);
            if (node->f < bestF) {
                bestF = node->f;
                best = node;
            }
        }
        // Only costs that overflowed to infinity leave nothing to choose: no
        // route a heroine could walk.
        if (!best)
            return false;
        open.Find(best);
        open.RemoveCurrent();

        // The goal counts only when it is taken as the cheapest node, not when first seen: a way
        // of cost 12 may still be replaced by one of 10 while the goal waits in open.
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
            bool inOpen = open.Find(next) != nullptr;
            bool inClosed = closed.Find(next) != nullptr;
            // A node already listed keeps a strictly cheaper way. At equal cost the later way
            // usually takes over as parent.
            if ((inOpen || inClosed) && next->g < newG)
                continue;
            // An expanded node reached again at its own cost over an edge that
            // costs nothing would only be handed back and forth.
            if (inClosed && !inOpen && next->g == newG && newG == best->g)
                continue;
            next->g = newG;
            next->parent = best;
            next->h = NodeDistance(goalNode, next);
            next->f = next->g + next->h;
            if (!inOpen) {
                if (!open.PushFront(next))
                    return false;
            } else if (inClosed) {
                closed.Find(next);
                closed.RemoveCurrent();
            }
        }
        if (!closed.PushFront(best))
            return false;
    }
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
