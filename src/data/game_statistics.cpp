/*
 * Keeps play figures at three levels: the waves of the current run, the totals of that run and of
 * earlier ones, and the totals of all time. CloseWave adds a finished wave to both the run's and
 * the all-time totals; EndRun moves the run into the list of past runs and starts the next. The
 * lists of waves and runs are bounded by dropping their oldest entries. Clamp brings all these
 * figures back into range.
 */
#include "data/game_statistics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace morvale {
namespace {

// The start value must be a float: accumulate adds in the type of that value, so a plain 0 would
// cut each step to an integer.
float Sum(const auto& values) {
    return std::accumulate(values.begin(), values.end(), 0.0f);
}

// A number read back or added up: never below zero, never infinite.
void Clean(float& value) {
    // The isfinite test also catches NaN, which the comparison with zero would let through.
    if (!std::isfinite(value) || value < 0) {
        value = 0;
    }
}

void Clean(int32_t& value, int32_t max) {
    value = std::clamp(value, 0, max);
}

void Clean(GameStatistics::Totals& totals) {
    for (float& value : totals.kills) {
        Clean(value);
    }
    for (float& value : totals.damageByType) {
        Clean(value);
    }
    // Pointers, since a loop over the values themselves would change copies.
    for (float* value : {&totals.damageTaken, &totals.lootBolts, &totals.lootDrops, &totals.boltsEarned,
                         &totals.boltsSpent, &totals.seconds}) {
        Clean(*value);
    }
    Clean(totals.waves, INT32_MAX);
    Clean(totals.highestWave, INT32_MAX);
}

void Clean(GameStatistics::Wave& wave) {
    for (float& value : wave.kills) {
        Clean(value);
    }
    for (float* value : {&wave.damageTaken, &wave.lootBolts, &wave.lootDrops, &wave.boltsEarned,
                         &wave.boltsSpent, &wave.seconds}) {
        Clean(*value);
    }
    Clean(wave.wave, INT32_MAX);
    if (wave.towers.size() > GameStatistics::kMaxTowersPerWave) {
        wave.towers.resize(GameStatistics::kMaxTowersPerWave);
    }
    for (GameStatistics::TowerDamage& tower : wave.towers) {
        Clean(tower.damage);
        Clean(tower.row, INT32_MAX);
        // The type serves as an index into damageByType, so its upper bound is the last valid
        // index.
        Clean(tower.type, static_cast<int32_t>(GameStatistics::kTowerTypes) - 1);
    }
}

template <class T>
void KeepLast(std::vector<T>& list, size_t bound) {
    if (list.size() > bound) {
        // New entries go at the back, so the front holds the oldest. With 12 entries and a bound
        // of 10, the first two go.
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - bound));
    }
}

}  // namespace

float GameStatistics::Totals::Kills() const {
    return Sum(kills);
}

float GameStatistics::Totals::Damage() const {
    return Sum(damageByType);
}

void GameStatistics::Totals::Add(const Totals& other) {
    for (size_t i = 0; i < kEnemyKinds; ++i) {
        kills[i] += other.kills[i];
    }
    for (size_t i = 0; i < kTowerTypes; ++i) {
        damageByType[i] += other.damageByType[i];
    }
    damageTaken += other.damageTaken;
    lootBolts += other.lootBolts;
    lootDrops += other.lootDrops;
    boltsEarned += other.boltsEarned;
    boltsSpent += other.boltsSpent;
    seconds += other.seconds;
    waves += other.waves;
    // The one field not added up: 7 and 5 give 7, not 12.
    highestWave = std::max(highestWave, other.highestWave);
}

float GameStatistics::Wave::Kills() const {
    return Sum(kills);
}

float GameStatistics::Wave::Damage() const {
    float damage = 0;
    for (const TowerDamage& tower : towers) {
        damage += tower.damage;
    }
    return damage;
}

GameStatistics::Totals GameStatistics::Wave::AsTotals() const {
    Totals totals;
    totals.kills = kills;
    for (const TowerDamage& tower : towers) {
        // A type outside the table adds nothing here, though the wave's Damage() still counts it.
        if (tower.type >= 0 && static_cast<size_t>(tower.type) < kTowerTypes) {
            totals.damageByType[static_cast<size_t>(tower.type)] += tower.damage;
        }
    }
    totals.damageTaken = damageTaken;
    totals.lootBolts = lootBolts;
    totals.lootDrops = lootDrops;
    totals.boltsEarned = boltsEarned;
    totals.boltsSpent = boltsSpent;
    totals.seconds = seconds;
    totals.waves = 1;
    totals.highestWave = wave;
    return totals;
}

// Finds or adds the entry for a slot. A known slot takes the new type but keeps its row and
// damage. The pointer is null when the wave is full, and otherwise holds only until another tower
// is added, which may move the list.
GameStatistics::TowerDamage* GameStatistics::Wave::Tower(int32_t slot, int32_t row, int32_t type) {
    for (TowerDamage& tower : towers) {
        if (tower.slot == slot) {
            tower.type = type;
            return &tower;
        }
    }
    if (towers.size() >= kMaxTowersPerWave) {
        return nullptr;
    }
    towers.push_back({slot, row, type, 0});
    return &towers.back();
}

void GameStatistics::CloseWave(const Wave& wave) {
    const Totals totals = wave.AsTotals();
    // Added before the list is cut, so the totals still cover waves that drop out of it.
    current.totals.Add(totals);
    allTime.Add(totals);
    current.waves.push_back(wave);
    KeepLast(current.waves, kMaxWaves);
}

void GameStatistics::EndRun() {
    Run ended = current;
    ended.ended = true;
    ended.waves.clear();
    runs.push_back(ended);
    KeepLast(runs, kMaxRuns);
    current = Run{};
    current.number = ended.number + 1;
}

void GameStatistics::Clamp() {
    // One below the maximum leaves room for the + 1 in EndRun.
    Clean(current.number, INT32_MAX - 1);
    current.number = std::max(current.number, 1);
    Clean(current.totals);
    KeepLast(current.waves, kMaxWaves);
    for (Wave& wave : current.waves) {
        Clean(wave);
    }
    KeepLast(runs, kMaxRuns);
    for (Run& run : runs) {
        Clean(run.number, INT32_MAX - 1);
        Clean(run.totals);
        run.waves.clear();
    }
    Clean(allTime);
}

std::vector<GameStatistics::TowerDamage> GameStatistics::TopTowers(const std::vector<Wave>& waves,
                                                                   size_t count) {
    std::map<int32_t, TowerDamage> bySlot;
    for (const Wave& wave : waves) {
        for (const TowerDamage& tower : wave.towers) {
            TowerDamage& entry = bySlot[tower.slot];
            // The entry takes the row and type of the slot's latest wave while damage builds up:
            // 10 and then 15 give 25.
            const float before = entry.damage;
            entry = tower;
            entry.damage += before;
        }
    }
    std::vector<TowerDamage> list;
    for (const auto& [slot, tower] : bySlot) {
        list.push_back(tower);
    }
    // The map yields slots in ascending order and the sort is stable, so towers with equal damage
    // stay in slot order.
    std::stable_sort(list.begin(), list.end(),
                     [](const TowerDamage& a, const TowerDamage& b) { return a.damage > b.damage; });
    if (list.size() > count) {
        list.resize(count);
    }
    return list;
}

}  // namespace morvale
