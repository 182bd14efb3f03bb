// The cost of ticking behaviour trees shaped like a worker's: a loop over a selector whose
// guarded branches (shelter during a wave, collect loot) are re-tested every frame while a lower
// branch runs. A ten-minute headless run ticks every worker's tree 36 000 times.
#include <benchmark/benchmark.h>

#include "platform/behaviour_tree/behavior_tree.h"
#include "platform/behaviour_tree/task_registry.h"
#include "platform/behaviour_tree/tree_layout.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace morvale {
namespace {

constexpr const char* kLayout = R"({
  "variables": {"wave": "bool", "loot": "bool", "busy": {"type": "bool", "value": true}},
  "root": {"type": "Repeat", "child": {"type": "Selector", "children": [
    {"type": "Sequence", "name": "Shelter", "abort": "both", "children": [
      {"type": "CompareBool", "params": {"variable": {"var": "wave"}}},
      {"type": "Idle"}]},
    {"type": "Sequence", "name": "Loot", "abort": "lowerPriority", "children": [
      {"type": "CompareBool", "params": {"variable": {"var": "loot"}}},
      {"type": "Inverter", "child": {"type": "CompareBool", "params": {"variable": {"var": "wave"}}}},
      {"type": "Wait", "params": {"seconds": 2}}]},
    {"type": "Sequence", "name": "Work", "abort": "self", "children": [
      {"type": "CompareBool", "params": {"variable": {"var": "busy"}}},
      {"type": "Wait", "params": {"seconds": 1}},
      {"type": "SetBool", "params": {"variable": {"var": "loot"}, "value": false}}]}]}}
})";

void BM_WorkerShapedTrees(benchmark::State& state) {
    platform::Engine engine;
    platform::TaskRegistry registry;
    const auto layout = platform::TreeLayout::Load(registry, {"bench/worker_shaped.json", kLayout});
    std::vector<platform::BehaviorTree*> trees;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* tree = platform::GameObject::Create("Worker")->AddComponent<platform::BehaviorTree>();
        tree->SetLayout(layout);
        trees.push_back(tree);
    }
    engine.StepFrames(2);
    int64_t frame = 0;
    for (auto _ : state) {
        // Now and then a bag drops or a wave starts, so branches are left and entered.
        if (++frame % 90 == 0) {
            for (size_t i = 0; i < trees.size(); i += 3) {
                trees[i]->variables().Set("loot", true);
            }
        }
        if (frame % 600 == 0) {
            const bool wave = (frame / 600) % 2 == 1;
            for (auto* tree : trees) {
                tree->variables().Set("wave", wave);
            }
        }
        engine.StepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorkerShapedTrees)->Arg(10)->Arg(50)->Arg(200);

}  // namespace
}  // namespace morvale
