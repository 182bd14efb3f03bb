// Path-finding on a battlefield-sized strip: rows of seven tiles built from the game data's
// segments (obstacles block, every other spot carries a building), nodes a quarter of a tile.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "data/data_manager.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/grid_graph.h"
#include "platform/navigation/path_agent.h"
#include "platform/navigation/path_mover.h"
#include "platform/physics/collider2d.h"

namespace morvale {
namespace {

using platform::Bounds2D;
using platform::Collider2D;
using platform::GameObject;
using platform::PhysicsLayer;

constexpr float kRowHeight = 1.2f;
constexpr float kTileWidth = 1.0f;

// The area is given as centre and size, and the object's position is the collider's centre.
// Callers may drop the returned object, as BuildStrip does, or keep it to switch the block on and
// off.
GameObject* Block(Bounds2D area, PhysicsLayer layer) {
    GameObject* object = GameObject::Create("block");
    object->SetPosition({area.center.x, area.center.y, 0.0f});
    auto* collider = object->AddComponent<Collider2D>();
    collider->SetSize(area.size);
    collider->SetLayer(layer);
    return object;
}

// Builds `rows` segments, cycling through the game data's list, and returns the strip's area.
Bounds2D BuildStrip(int32_t rows) {
    // Held as a copy: the parsed document is a temporary that is gone after this line, so a
    // reference into it would dangle.
    auto segments = nlohmann::json::parse(BuiltInGameData())["game_data"]["segments"];
    float width = 0.0f;
    for (int32_t row = 0; row < rows; ++row) {
        // The list must not be empty, as the row is taken modulo its size.
        const auto& structure = segments[static_cast<size_t>(row) % segments.size()]["structure"];
        float y = (static_cast<float>(row) + 0.5f) * kRowHeight;
        int32_t spot = 0;
        for (size_t column = 0; column < structure.size(); ++column) {
            float x = (static_cast<float>(column) + 0.5f) * kTileWidth;
            int tile = structure[column].get<int>();
            if (tile == 2) {
                // An obstacle fills its column but only 0.72 of the 1.2 row height, so a passage
                // 0.48 high stays open between two rows of obstacles.
                Block({{x, y}, {kTileWidth, kRowHeight * 0.6f}}, PhysicsLayer::Obstacle);
            } else if (tile == 1 && spot++ % 2 == 0) {
                // The counter moves only on tiles of value 1 and starts again in each row, so the
                // first, third and fifth such tile get a building.
                Block({{x, y}, {kTileWidth * 0.6f, kRowHeight * 0.5f}}, PhysicsLayer::Building);
            }
        }
        // Rows may differ in length; the widest sets the strip's width.
        width = std::max(width, static_cast<float>(structure.size()) * kTileWidth);
    }
    // Twenty rows of seven tiles give a strip from (0, 0) to (7, 24).
    return Bounds2D::FromMinMax({0.0f, 0.0f}, {width, static_cast<float>(rows) * kRowHeight});
}

platform::GridGraph* MakeGraph(const Bounds2D& strip) {
    auto* graph = GameObject::Create("Pathfinding")->AddComponent<platform::GridGraph>();
    graph->nodeSize = 0.25f;
    // A strip of 7 by 24 has about 28 x 96 = 2688 nodes. Even 200 agents each visiting all of them
    // make 537 600, far below this budget of 1 073 741 824.
    graph->frameSearchBudget = 1 << 30;
    graph->SetBounds(strip);
    return graph;
}

void BM_PathAcrossStrip(benchmark::State& state) {
    platform::Engine engine;
    Bounds2D strip = BuildStrip(static_cast<int32_t>(state.range(0)));
    platform::GridGraph* graph = MakeGraph(strip);
    int64_t expanded = 0;
    for (auto _ : state) {
        // Both ends lie clear of the blocks: obstacles in the first row start at y = 0.24, above
        // 0.1, and those in the twentieth end at 23.76, below 23.9.
        platform::NavPath path = graph->FindPath({0.5f, 0.1f}, {strip.max().x - 0.5f, strip.max().y - 0.1f});
        expanded += path.expanded;
        benchmark::DoNotOptimize(path);
    }
    // The sum over the whole run is divided by the iterations, which gives the nodes expanded per
    // search.
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathAcrossStrip)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_FullRescan(benchmark::State& state) {
    platform::Engine engine;
    platform::GridGraph* graph = MakeGraph(BuildStrip(static_cast<int32_t>(state.range(0))));
    for (auto _ : state) {
        graph->Rescan();
    }
}
BENCHMARK(BM_FullRescan)->Arg(20)->Unit(benchmark::kMicrosecond);

// Agents spread over the lower strip walking to the top; every iteration a wall across the
// middle rises or falls, the graph is rescanned there, and one frame re-plans every agent.
void BM_AgentsReplanAfterRescan(benchmark::State& state) {
    platform::Engine engine;
    Bounds2D strip = BuildStrip(20);
    platform::GridGraph* graph = MakeGraph(strip);
    std::vector<platform::PathAgent*> agents;
    auto count = static_cast<int32_t>(state.range(0));
    for (int32_t i = 0; i < count; ++i) {
        GameObject* worker = GameObject::Create("worker");
        // Thirteen agents a row, half a unit apart. Agent 199 has column 4 and row 15, so it
        // starts at (2.3, 0.85).
        worker->SetPosition(
            {0.3f + static_cast<float>(i % 13) * 0.5f, 0.1f + static_cast<float>(i / 13) * 0.05f, 0.0f});
        auto* agent = worker->AddComponent<platform::PathAgent>();
        agent->maxSpeed = 1.5f;
        worker->AddComponent<platform::PathMover>();
        agent->SetDestination({0.5f + static_cast<float>(i % 7), strip.max().y - 0.2f, 0.0f});
        agents.push_back(agent);
    }
    // The agents' first frames are spent before timing, so the loop measures re-planning and not
    // the start.
    engine.StepFrames(2);
    float middle = strip.center.y;
    // On the strip of 7 by 24 the wall covers x from 0 to 6 at y = 12. The last unit on the right
    // stays open, so the wall forces a detour and does not cut the strip in two.
    Bounds2D wallArea{{strip.center.x - 0.5f, middle}, {strip.size.x - 1.0f, 0.3f}};
    GameObject* wall = Block(wallArea, PhysicsLayer::Wall);
    // Reaches half a unit past each end of the wall and 0.35 above and below it, so nodes at its
    // edges are rescanned too.
    Bounds2D rescanArea{wallArea.center, {wallArea.size.x + 1.0f, 1.0f}};
    for (auto _ : state) {
        wall->SetActive(!wall->activeSelf());
        // Must follow the switch of the wall, so that the graph reads its new state, and come
        // before the frame in which the agents plan.
        graph->Rescan(rescanArea);
        engine.StepFrames(1);
    }
    int32_t pending = 0;
    for (platform::PathAgent* agent : agents) {
        pending += agent->pathPending() ? 1 : 0;
    }
    // Agents still waiting for a path after the last frame. Anything above 0 means that one frame
    // did not serve them all, and the time per agent is then too flattering.
    state.counters["pending"] = pending;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AgentsReplanAfterRescan)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
