// Whole games of the player bot, headless, as `morvale --headless --autoplay` plays them (in
// this process, on a fresh save): how many times real time a two-hour game runs, and whether
// the memory stays flat over an eight-hour one. For the program itself, see
// bench/bot_game.sh.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bot/player_bot.h"
#include "core/event_broker.h"
#include "game/scenes.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "ui/popup_manager.h"

namespace morvale {
namespace {

constexpr int64_t kFramesPerHour = 3600 * 60;

// The bot's game from its first frame, on a save folder of its own.
class BotGame {
  public:
    explicit BotGame(int32_t seed)
        : _folder(std::filesystem::temp_directory_path() /
                  ("morvale_game_bench_" + std::to_string(getpid()))) {
        EventBroker::ResetForTesting();
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        _engine = std::make_unique<platform::Engine>();
        // The bot plays through taps and keys, as the headless game gives it.
        _input = std::make_unique<platform::Input>(*_engine);
        _input->SetKeyHandler(PopupManager::KeyPressed);
        platform::Application::SetPersistentDataPath(_folder.string());
        platform::Random::InitState(seed);
        RegisterScenes();
        _engine->LoadSceneNow(kStartScene);
        PlayerBot::Create(PlayerBot::Mode::Normal, seed);
    }
    ~BotGame() {
        _input.reset();
        _engine.reset();
        EventBroker::ResetForTesting();
        std::filesystem::remove_all(_folder);
    }
    void Play(int64_t frames) { _engine->StepFrames(static_cast<int32_t>(frames)); }

  private:
    std::filesystem::path _folder;
    std::unique_ptr<platform::Engine> _engine;
    std::unique_ptr<platform::Input> _input;
};

// Resident memory of this process, in megabytes.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the game holds on the heap, in megabytes: resident memory less what the allocator keeps
// free, so growth here is the game's and not the allocator's.
double HeapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// A two-hour game. Target: twice as many times real time as before this was tuned.
void BM_WholeBotGame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<BotGame>(1);
        state.ResumeTiming();
        game->Play(2 * kFramesPerHour);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    // Simulated seconds a wall second.
    state.counters["x_real_time"] = benchmark::Counter(7200.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WholeBotGame)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

// An eight-hour game, its resident memory after every hour. Target: flat after the first
// waves, the last hour within 5 % of the second.
void BM_LongGameMemory(benchmark::State& state) {
    for (auto _ : state) {
        BotGame game(1);
        double secondHour = 0;
        double highest = 0;
        double last = 0;
        double heapSecondHour = 0;
        for (int hour = 1; hour <= 8; ++hour) {
            game.Play(kFramesPerHour);
            last = ResidentMegabytes();
            highest = std::max(highest, last);
            if (hour == 2) {
                secondHour = last;
                heapSecondHour = HeapMegabytes();
            }
        }
        state.counters["heap_hour2_MB"] = heapSecondHour;
        state.counters["heap_hour8_MB"] = HeapMegabytes();
        state.counters["rss_hour2_MB"] = secondHour;
        state.counters["rss_hour8_MB"] = last;
        state.counters["rss_peak_MB"] = highest;
        state.counters["growth_pct"] = secondHour > 0 ? 100.0 * (last - secondHour) / secondHour : 0.0;
    }
}
BENCHMARK(BM_LongGameMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace morvale
