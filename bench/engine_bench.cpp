// The cost of one headless frame with a battlefield's worth of scene objects, each with an
// Update and a timed routine: a ten-minute headless run is 36 000 of these frames.
#include <benchmark/benchmark.h>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/wait.h"

namespace morvale {
namespace {

class Ticker : public platform::Component {
  public:
    int64_t ticks = 0;
    void Start() override { StartCoroutine(Pulse()); }
    void Update() override { ++ticks; }

  private:
    platform::Routine Pulse() {
        for (;;) {
            co_await platform::WaitForSeconds(0.25f);
            ++ticks;
        }
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    platform::Engine engine;
    platform::GameObject* root = platform::GameObject::Create("Battlefield");
    for (int64_t i = 0; i < state.range(0); ++i) {
        platform::GameObject::Create("Unit", root)->AddComponent<Ticker>();
    }
    engine.StepFrames(2);
    for (auto _ : state) {
        engine.StepFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessFrame)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace morvale
