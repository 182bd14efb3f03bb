// One frame of the physics stage with a wave in the field: enemies and projectiles moving past
// tower ranges and walls, every contact reported.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"

namespace morvale {
namespace {

using platform::Collider2D;
using platform::GameObject;

// Gives the contacts a receiver, so the cost of the callbacks is part of the frame. A mover that
// crosses one range counts twice, on entering and on leaving.
class Counter : public platform::Component {
  public:
    int64_t contacts = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++contacts; }
    void OnTriggerExit2D(Collider2D&) override { ++contacts; }
};

void BM_PhysicsFrame(benchmark::State& state) {
    platform::Engine engine;
    for (int32_t i = 0; i < 24; ++i) {
        GameObject* tower = GameObject::Create("tower");
        // Six columns and four rows, from (0.5, 0) to (5.5, 9). With a radius of 2.5 neighbouring
        // ranges overlap, so one enemy can be inside several at once.
        tower->SetPosition({static_cast<float>(i % 6) + 0.5f, static_cast<float>(i / 6) * 3.0f, 0.0f});
        auto* range = tower->AddComponent<Collider2D>();
        range->SetShape(Collider2D::Shape::Circle);
        range->SetRadius(2.5f);
        range->SetTrigger(true);
        range->SetLayer(platform::PhysicsLayer::TowerRange);
        tower->AddComponent<Counter>();
    }
    std::vector<GameObject*> movers;
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* enemy = GameObject::Create("enemy");
        auto* body = enemy->AddComponent<Collider2D>();
        body->SetBody(Collider2D::Body::Moving);
        body->SetSize({0.4f, 0.4f});
        body->SetLayer(platform::PhysicsLayer::Enemy);
        movers.push_back(enemy);
    }
    // The first frame with the new colliders is left out of the timing.
    engine.StepFrames(1);
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < movers.size(); ++i) {
            float x = static_cast<float>(i % 7) + 0.5f;
            // Each enemy sinks 1/60 a frame from 12 to just above 0, then jumps back to the top
            // after 720 frames. The shift of 7 frames per index spreads them out: in frame 1 enemy
            // 10 is at step 71, so y is about 10.82. Positions depend on the frame number alone,
            // so runs repeat exactly.
            float y = 12.0f - static_cast<float>((frame + static_cast<int64_t>(i) * 7) % 720) / 60.0f;
            // Moving the enemies is inside the timed loop, so its cost counts towards the result.
            movers[i]->SetPosition({x, y, 0.0f});
        }
        engine.StepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The standing part of a battlefield: spots, obstacles and building footprints nested in
// segments, none of them moving; what the physics stage costs when nothing happens.
void BM_PhysicsFrameStandingStrip(benchmark::State& state) {
    platform::Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* segment = GameObject::Create("segment");
        GameObject* container = GameObject::Create("container", segment);
        // Only the innermost of the three nested objects carries a collider; the two above it add
        // depth to the hierarchy.
        GameObject* spot = GameObject::Create("spot", container);
        spot->SetPosition({static_cast<float>(i % 7), static_cast<float>(i / 7) * 1.2f, 0.0f});
        // Smaller than the 1.0 by 1.2 spacing, so no two spots touch and there are no contacts
        // between them.
        spot->AddComponent<Collider2D>()->SetSize({0.9f, 0.8f});
    }
    engine.StepFrames(1);
    for (auto _ : state) {
        engine.StepFrames(1);
    }
    // Counted per spot, not per object: each item stands for three objects and one collider.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsFrameStandingStrip)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
