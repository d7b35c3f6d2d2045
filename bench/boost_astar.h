#pragma once
// The path finder's reference: Boost Graph's astar_search over a waypoint graph
// with straight-line edge costs and the straight-line estimate to the goal,
// stopped when the goal is examined (the visitor throws, as Boost's own example
// does). Routes come back start first, as FindPath hands back its list.
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <vector>

namespace {

class BoostWalkGraph {
public:
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, float>>;
    using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

    // Waypoint i at (xs[i], ys[i]) with directed edges to neighbours[i].
    BoostWalkGraph(const std::vector<float>& xs, const std::vector<float>& ys,
                   const std::vector<std::vector<int>>& neighbours)
        : graph_(xs.size()), xs_(xs), ys_(ys), parent_(xs.size()), cost_(xs.size()), rank_(xs.size()),
          colors_(xs.size())
    {
        for (size_t i = 0; i < xs.size(); ++i)
            for (int n : neighbours[i]) {
                float dx = xs[size_t(n)] - xs[i], dy = ys[size_t(n)] - ys[i];
                boost::add_edge(Vertex(i), Vertex(n), std::sqrt(dx * dx + dy * dy), graph_);
            }
    }

    // astar_search as its documentation shows it: it makes its colour map and
    // its estimate map for each search. False, with route empty, when the goal
    // cannot be reached.
    bool Search(Vertex start, Vertex goal, std::vector<Vertex>* route)
    {
        bool found = false;
        try {
            boost::astar_search(graph_, start, StraightLine(this, goal),
                                boost::predecessor_map(parent_.data()).distance_map(cost_.data()).visitor(GoalVisitor(goal)));
        } catch (const Found&) {
            found = true;
        }
        return ReadRoute(found, start, goal, route);
    }

    // The same with the colour and estimate maps given, kept from one search to
    // the next: Boost's fastest form.
    bool SearchWithKeptMaps(Vertex start, Vertex goal, std::vector<Vertex>* route)
    {
        bool found = false;
        try {
            boost::astar_search(graph_, start, StraightLine(this, goal),
                                boost::predecessor_map(parent_.data())
                                    .distance_map(cost_.data())
                                    .rank_map(rank_.data())
                                    .color_map(colors_.data())
                                    .visitor(GoalVisitor(goal)));
        } catch (const Found&) {
            found = true;
        }
        return ReadRoute(found, start, goal, route);
    }

private:
    struct Found {};

    struct GoalVisitor : boost::default_astar_visitor {
        Vertex goal;
        explicit GoalVisitor(Vertex goal) : goal(goal) {}
        void examine_vertex(Vertex u, const Graph&)
        {
            if (u == goal)
                throw Found();
        }
    };

    struct StraightLine : boost::astar_heuristic<Graph, float> {
        const float* xs;
        const float* ys;
        Vertex goal;
        StraightLine(const BoostWalkGraph* graph, Vertex goal)
            : xs(graph->xs_.data()), ys(graph->ys_.data()), goal(goal)
        {
        }
        float operator()(Vertex u) const
        {
            float dx = xs[goal] - xs[u], dy = ys[goal] - ys[u];
            return std::sqrt(dx * dx + dy * dy);
        }
    };

    // The route read from the predecessor map, start first.
    bool ReadRoute(bool found, Vertex start, Vertex goal, std::vector<Vertex>* route) const
    {
        route->clear();
        if (!found)
            return false;
        for (Vertex v = goal; v != start; v = parent_[v])
            route->push_back(v);
        route->push_back(start);
        for (size_t i = 0, j = route->size() - 1; i < j; ++i, --j)
            std::swap((*route)[i], (*route)[j]);
        return true;
    }

    Graph graph_;
    std::vector<float> xs_, ys_;
    std::vector<Vertex> parent_;
    std::vector<float> cost_, rank_;
    std::vector<boost::default_color_type> colors_;
};

} // namespace
