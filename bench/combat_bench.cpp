// The cost of battle: the heaviest wave of the built-in data against the bot's defence, and a
// stress field of many enemies against 40 manned towers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battlefield/tower.h"
#include "bot/player_bot.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "combat/tower_shooting.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "data/data_manager.h"
#include "data/experience_manager.h"
#include "data/game_data.h"
#include "data/game_data_reader.h"
#include "data/quest_manager.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "game/combat_templates.h"
#include "game/scenes.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/random.h"
#include "ui/popup_manager.h"
#include "workers/worker.h"

namespace morvale {
namespace {

// The wave index whose enemies bring the most health.
int32_t HeaviestWave(const GameData& game) {
    int32_t heaviest = 0;
    double most = -1;
    for (size_t w = 0; w < game.waves.size(); ++w) {
        double health = 0;
        for (const auto& group : game.waves[w]) {
            const auto id = static_cast<size_t>(group[0]);
            if (id < game.enemies.size()) {
                health +=
                    group[1] * (game.enemies[id].health + game.enemies[id].rate * static_cast<double>(w));
            }
        }
        if (health > most) {
            most = health;
            heaviest = static_cast<int32_t>(w);
        }
    }
    return heaviest;
}

// Ten minutes of game time of the heaviest wave, after the bot has built its defence over the
// first ten waves (not timed). Target: under 0.6 s, a thousand times real time.
void BM_HeaviestWaveWithTheBotsDefence(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        EventBroker::ResetForTesting();
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "morvale_combat_bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto engine = std::make_unique<platform::Engine>();
        // The bot plays through taps and keys, as the headless game gives it.
        auto input = std::make_unique<platform::Input>(*engine);
        input->SetKeyHandler(PopupManager::KeyPressed);
        platform::Application::SetPersistentDataPath(folder.string());
        platform::Random::InitState(1);
        RegisterScenes();
        engine->LoadSceneNow(kStartScene);
        PlayerBot::Create(PlayerBot::Mode::Normal, 1);
        engine->StepUntil(
            [] { return DataManager::CurrentSave() != nullptr && DataManager::CurrentSave()->wave >= 10; },
            3600 * 60);
        // Between waves: the next one is the heaviest.
        engine->StepUntil([] { return WaveManager::Instance && !WaveManager::Instance->IsWaveActive(); },
                          600 * 60);
        DataManager::CurrentSave()->wave = HeaviestWave(*DataManager::CurrentGameData());
        WaveManager::Instance->PrepareWave();
        state.ResumeTiming();
        // The most enemies alive at once over the ten minutes, looked at after every frame.
        int32_t peak = 0;
        engine->StepUntil(
            [&peak] {
                if (EnemyManager::Instance) {
                    peak = std::max(peak, EnemyManager::Instance->AliveCount());
                }
                return false;
            },
            600 * 60);
        state.PauseTiming();
        state.counters["max_alive"] = peak;
        input.reset();
        engine.reset();
        EventBroker::ResetForTesting();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeaviestWaveWithTheBotsDefence)->Unit(benchmark::kMillisecond)->Iterations(3);

// A field of `range(0)` enemies kept alive (the fallen and those through respawn at the top) against 40
// towers with two workers each. Target: 500 enemies at a hundred times real time, and a cost per enemy-frame
// that stays flat from 50 to 1000.
class StressField {
  public:
    explicit StressField(int32_t enemies) : _enemies(enemies) {
        EventBroker::ResetForTesting();
        platform::Random::InitState(1);
        auto* dataManager = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
        dataManager->SetEnabled(false);
        dataManager->gameData = std::move(*ReadGameData(BuiltInGameData()).data);
        for (EnemyData& kind : dataManager->gameData->gameData.enemies) {
            kind.health *= 20;  // they must live long enough to crowd the field
        }
        platform::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
        platform::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
        platform::GameObject::Create("ExperienceManager")->AddComponent<ExperienceManager>();
        platform::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
        BuildCombat();
        for (int32_t i = 0; i < 40; ++i) {
            platform::GameObject* object = platform::GameObject::Create("Tower");
            object->SetPosition({-2.0f + static_cast<float>(i % 5), -3.0f + static_cast<float>(i / 5), 0});
            auto* tower = object->AddComponent<Tower>();
            tower->shootingArea = platform::GameObject::Create("ShootingArea", object);
            auto* shooting = object->AddComponent<TowerShooting>();
            TowerSpecialization entry;
            entry.bullet = "BulletNormal";
            shooting->towerSettings = {entry};
            tower->SetSpecialization(TowerTypes::Normal, false);
            for (int w = 0; w < 2; ++w) {
                Worker* worker = platform::GameObject::Create("Worker")->AddComponent<Worker>();
                worker->building = tower;
                tower->AddWorker(worker);
                worker->gameObject()->SetActive(false);
            }
        }
        _engine.StepFrames(1);
        TopUp();
        _engine.StepFrames(60);
    }
    ~StressField() { EventBroker::ResetForTesting(); }

    // The field is topped up every tenth frame, so the harness costs little of the measure. Kept
    // out of line so a profiler can count this frame alone (callgrind --toggle-collect).
    [[gnu::noinline]] void Frame() {
        _engine.StepFrames(1);
        if (++_frames % 10 == 0) {
            TopUp();
        }
    }

  private:
    // Those that got through leave the field and come again from the top, as a new wave would.
    void TopUp() {
        for (const auto& enemy : EnemyManager::Instance->enemies()) {
            if (enemy && enemy->gameObject()->activeSelf() && enemy->gameObject()->position().y < -4.5f) {
                enemy->Hide();
            }
        }
        for (int32_t alive = EnemyManager::Instance->AliveCount(); alive < _enemies; ++alive) {
            EnemyManager::Instance->SpawnEnemy(alive % 5, -1, 0, 6.0f + static_cast<float>(alive % 7));
        }
    }

    platform::Engine _engine;
    int32_t _enemies;
    int64_t _frames = 0;
};

void BM_StressField(benchmark::State& state) {
    StressField field(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        field.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Frames of 1/60 s: real time multiple = (1/60) / seconds per frame.
    state.counters["x_real_time"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StressField)->Arg(50)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same field for a fixed number of frames, so instruction counts compare between builds:
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*StressField::Frame*'
//   ./combat_bench --benchmark_filter=StressFieldFixed
void BM_StressFieldFixed(benchmark::State& state) {
    BM_StressField(state);
}
BENCHMARK(BM_StressFieldFixed)->Arg(500)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
