// One headless frame of the game scene with workers walking on a 12-segment strip: their
// behaviour trees, path searches and movement. The cost per worker-frame should stay flat from
// 10 to 200 workers (target: under 0.1 ms).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "battlefield/segment_manager.h"
#include "core/event_broker.h"
#include "data/data_manager.h"
#include "data/game_data_reader.h"
#include "game/scenes.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/random.h"
#include "workers/worker.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

// Sends the workers that have reached the meeting point back up the strip, so that every one of
// them is always on its way down (re-planning through the rows of obstacles).
void KeepWalking(float top) {
    const float meetingPoint = WorkerManager::Instance->spotIdle->position().y;
    for (const auto& worker : WorkerManager::Instance->workers) {
        platform::GameObject* body = worker->gameObject();
        if (body->position().y < meetingPoint + 1.0f) {
            auto* agent = body->GetComponent<platform::PathAgent>();
            const platform::Vector3 up{platform::Random::Range(-2.4f, 2.4f),
                                       platform::Random::Range(top - 3, top), 0};
            if (agent != nullptr) {
                agent->Teleport(up);
            } else {
                body->SetPosition(up);
            }
        }
    }
}

void BM_HeadlessFrameWithWorkers(benchmark::State& state) {
    EventBroker::ResetForTesting();
    platform::Random::InitState(3);
    platform::Engine engine;
    auto* dataManager = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    dataManager->SetEnabled(false);
    dataManager->gameData = std::move(ReadGameData(BuiltInGameData()).data);
    // Twelve rows are open from wave 28 on.
    dataManager->data.wave = 28;
    RegisterScenes();
    engine.LoadSceneNow(kGameScene);
    engine.StepFrames(1);
    EventBroker::ExecuteEvent("Data.Loaded");
    for (int64_t i = WorkerManager::Instance->GetTotalWorkers(); i < state.range(0); ++i) {
        WorkerManager::Instance->SpawnWorker();
    }
    const float top = SegmentManager::Instance->posY();
    KeepWalking(top);
    engine.StepFrames(2);
    int64_t frame = 0;
    for (auto _ : state) {
        engine.StepFrames(1);
        if (++frame % 10 == 0) {
            KeepWalking(top);
        }
    }
    const auto workerFrames = static_cast<double>(state.iterations() * state.range(0));
    state.counters["per_worker_frame"] =
        benchmark::Counter(workerFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    int32_t spawned = 0;
    for (const SegmentRecord& segment : SegmentManager::Instance->segments) {
        spawned += segment.spawned ? 1 : 0;
    }
    int32_t walking = 0;
    for (const auto& worker : WorkerManager::Instance->workers) {
        const auto* agent = worker->gameObject()->GetComponent<platform::PathAgent>();
        walking += agent != nullptr && agent->hasPath() && !agent->reachedEndOfPath() ? 1 : 0;
    }
    state.counters["segments"] = spawned;
    state.counters["walking"] = walking;
    EventBroker::ResetForTesting();
}
BENCHMARK(BM_HeadlessFrameWithWorkers)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
