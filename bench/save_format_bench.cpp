// How long the save game takes to encode and decode, for a long-played game: the save happens
// at every wave start and end, so it must stay well below a frame.
//
// BM_SaveRead, BM_SaveWrite and BM_SaveReadWrite take a wave-170 save of about 11 KB, the
// one bench/save_against_mono.sh measures Mono's BinaryFormatter on (MORVALE_SAVE_BENCH_FILE
// names a file to write it to). Target: read and write together at least 20 times Mono's
// speed, reading alone at least 15 times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "data/nrbf_save_format.h"
#include "data/save_data.h"

namespace morvale {
namespace {

// Builds two synthetic saves in memory and times NrbfSaveFormat turning them into bytes and back.
// LongPlayedGame feeds BM_EncodeSave and BM_DecodeSave; Wave170Game feeds the three BM_Save
// benchmarks, directly or already encoded by Wave170Bytes. Each benchmark prepares its input
// before the state loop, so building the save stays out of the measured time. Results go through
// DoNotOptimize, since the compiler could otherwise drop work nobody reads.
SaveData LongPlayedGame() {
    SaveData data;
    data.userId = "5D1C2E7A-0B44-4F1E-9C3B-6A0F2B9D8E11";
    data.currentLanguage = "de";
    data.wave = 180;
    for (int32_t i = 0; i < 12; ++i) {
        data.upgradeSaveData.push_back(
            std::make_shared<UpgradeSaveData>(UpgradeSaveData{"upgrade_" + std::to_string(i), i * 3, -1}));
    }
    // One pass adds an entry to four lists, 80 each. The same slot ends up both built on and
    // destroyed, so this data gives the encoder bulk and does not describe a battlefield that
    // makes sense.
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

// Late in a long game: a full strip of towers, huts and walls, their workers, every upgrade
// and quest under way.
SaveData Wave170Game() {
    SaveData data;
    data.userId = "9B2E61C4-7D3A-4E58-A1F0-3C6B8D2E4F70";
    data.currentLanguage = "en";
    data.wave = 170;
    data.bolts = 182734.5f;
    data.drops = 412.0f;
    data.expLevel = 58;
    data.segmentSpawned = 24;
    data.segmentUnlocked = 22;
    data.appStarts = 61;
    data.timeTotal = 90412.25f;
    data.finishedTutorial = {0, 1, 2, 3, 4, 5, 6};
    data.dailyRewardsClaimed = {1, 2, 3, 4, 5, 6, 7};
    for (int32_t i = 0; i < 15; ++i) {
        data.upgradeSaveData.push_back(
            std::make_shared<UpgradeSaveData>(UpgradeSaveData{"upgrade_" + std::to_string(i), 10 + i, -1}));
    }
    const TowerTypes kinds[] = {TowerTypes::Normal, TowerTypes::Sniper, TowerTypes::Gunner,
                                TowerTypes::Bomber};
    for (int32_t slot = 0; slot < 56; ++slot) {
        // Slots 3, 10, 17 and so on up to 52 become huts: 8 huts and 48 towers out of 56. A hut
        // still stores a tower kind from kinds, but 0 in its last field, where towers cycle
        // through 2, 3 and 4.
        const bool hut = slot % 7 == 3;
        data.buildingSaveData.push_back(std::make_shared<BuildingSaveData>(
            BuildingSaveData{slot, BuildingState::Active, hut ? BuildingType::Hut : BuildingType::Tower,
                             kinds[slot % 4], hut ? 0 : 2 + slot % 3}));
        // Even slots that are not huts: 28 even slots less the huts at 10, 24, 38 and 52 leave 24
        // abilities.
        if (!hut && slot % 2 == 0) {
            data.specialAbilitySaveData.push_back(std::make_shared<SpecialAbilitySaveData>(
                SpecialAbilitySaveData{"sniper_rof", 1 + slot % 3, slot}));
        }
    }
    for (int32_t i = 0; i < 60; ++i) {
        // i % 8 * 7 + 3 yields exactly the hut slots chosen above: i = 9 gives 1 * 7 + 3 = 10.
        // Changing the hut rule means changing this too, or workers point at towers.
        data.workerSaveData.push_back(
            std::make_shared<WorkerSaveData>(WorkerSaveData{i % 8 * 7 + 3, 0.37f * i, 1.9f * i}));
    }
    for (int32_t i = 0; i < 24; ++i) {
        data.questSaveData.push_back(
            std::make_shared<QuestSaveData>(QuestSaveData{"quest_" + std::to_string(i), i % 9, i % 3 == 0}));
    }
    for (int32_t i = 0; i < 8; ++i) {
        data.questCounterSaveData.push_back(std::make_shared<QuestCounterSaveData>(
            QuestCounterSaveData{"counter_" + std::to_string(i), 12.5f * i}));
    }
    // Spots 0, 5, 10 up to 55, so they stay within the 56 slots used above.
    for (int32_t spot = 0; spot < 12; ++spot) {
        data.destroyedSpots.push_back(spot * 5);
    }
    return data;
}

std::vector<uint8_t> Wave170Bytes() {
    std::vector<uint8_t> bytes = NrbfSaveFormat::Encode(Wave170Game());
    // The stream is a temporary, closed at the end of the statement, so the file is written before
    // any timing starts. Each call replaces it with the same save.
    if (const char* path = std::getenv("MORVALE_SAVE_BENCH_FILE")) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return bytes;
}

void BM_SaveRead(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Wave170Bytes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NrbfSaveFormat::Decode(bytes));
    }
    // A plain value printed beside the time, not a rate; it shows when a format change alters the
    // size of the save.
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

void BM_SaveWrite(benchmark::State& state) {
    const SaveData data = Wave170Game();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NrbfSaveFormat::Encode(data));
    }
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveReadWrite(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Wave170Bytes();
    for (auto _ : state) {
        auto data = NrbfSaveFormat::Decode(bytes);
        // Encodes the object just decoded, so one iteration is a full load and save. The
        // dereference needs Decode to have accepted the bytes, which come straight from Encode.
        benchmark::DoNotOptimize(NrbfSaveFormat::Encode(*data));
    }
}
BENCHMARK(BM_SaveReadWrite)->Unit(benchmark::kMicrosecond);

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
    // Set after the loop, when the iteration count is final; the library divides the total by the
    // elapsed time to report throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSave);

}  // namespace
}  // namespace morvale
