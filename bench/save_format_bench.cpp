// How long the save game takes to encode and decode, for a long-played game: the save happens
// at every wave start and end, so it must stay well below a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/nrbf_save_format.h"
#include "data/save_data.h"

namespace morvale {
namespace {

SaveData LongPlayedGame() {
    SaveData data;
    data.userId = "5D1C2E7A-0B44-4F1E-9C3B-6A0F2B9D8E11";
    data.currentLanguage = "de";
    data.wave = 180;
    for (int32_t i = 0; i < 12; ++i) {
        data.upgradeSaveData.push_back(
            std::make_shared<UpgradeSaveData>(UpgradeSaveData{"upgrade_" + std::to_string(i), i * 3, -1}));
    }
    for (int32_t slot = 0; slot < 80; ++slot) {
        data.specialAbilitySaveData.push_back(
            std::make_shared<SpecialAbilitySaveData>(SpecialAbilitySaveData{"sniper_rof", 1, slot}));
        data.buildingSaveData.push_back(std::make_shared<BuildingSaveData>(
            BuildingSaveData{slot, BuildingState::Active, BuildingType::Tower, TowerTypes::Sniper, 3}));
        data.workerSaveData.push_back(
            std::make_shared<WorkerSaveData>(WorkerSaveData{slot % 10, 0.5f * slot, 1.25f * slot}));
        data.destroyedSpots.push_back(slot);
    }
    for (int32_t i = 0; i < 40; ++i) {
        data.questSaveData.push_back(std::make_shared<QuestSaveData>(QuestSaveData{"build_towers", i, true}));
    }
    return data;
}

void BM_EncodeSave(benchmark::State& state) {
    SaveData data = LongPlayedGame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NrbfSaveFormat::Encode(data));
    }
}
BENCHMARK(BM_EncodeSave);

void BM_DecodeSave(benchmark::State& state) {
    std::vector<uint8_t> bytes = NrbfSaveFormat::Encode(LongPlayedGame());
    for (auto _ : state) {
        benchmark::DoNotOptimize(NrbfSaveFormat::Decode(bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSave);

}  // namespace
}  // namespace morvale
