// What making the game's sounds costs. The window makes them on a background thread as the game
// scene loads; the planning music is needed once the intro (about six seconds) is over, so
// making everything should stay well under a second on this machine.
#include <benchmark/benchmark.h>

#include "core/sound_manager.h"
#include "platform/sound_bank.h"
#include "platform/synthesiser.h"

namespace {

using morvale::SoundManager;
using morvale::platform::SoundBank;
using morvale::platform::Synthesiser;

void BM_AllEffects(benchmark::State& state) {
    const SoundBank& bank = SoundManager::GameSounds();
    for (auto _ : state) {
        size_t samples = 0;
        for (const auto& sound : bank.sounds) {
            samples += Synthesiser::Render(bank.parameters.at(sound.clip->name())).size();
        }
        for (const auto& group : bank.groups) {
            for (const auto& clip : group.clips) {
                samples += Synthesiser::Render(bank.parameters.at(clip->name())).size();
            }
        }
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

void BM_Music(benchmark::State& state, const char* name) {
    const SoundBank& bank = SoundManager::GameSounds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Synthesiser::Render(bank.parameters.at(name)));
    }
}
BENCHMARK_CAPTURE(BM_Music, intro, "music-intro")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Music, planning, "music-plan")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Music, wave, "music-wave")->Unit(benchmark::kMillisecond);

}  // namespace
