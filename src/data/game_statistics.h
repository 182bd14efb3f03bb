#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvale {

// What the player's fights added up to: each wave of the run being played in detail, every run
// before it as its totals, and the totals of all time. Kept in "statistics.json" beside the save
// (StatisticsFile), never in the save game itself.
struct GameStatistics {
    // The five enemy kinds, in the order of their ids (Meatball first).
    static constexpr size_t kEnemyKinds = 5;
    // The four tower types (the basic tower first, then Sniper, Gunner, Bomber).
    static constexpr size_t kTowerTypes = 4;
    // Bounds that keep the file small however long the player plays: the oldest waves of a run and
    // the oldest runs are dropped first (their numbers stay in the totals).
    static constexpr size_t kMaxWaves = 200;
    static constexpr size_t kMaxRuns = 100;
    static constexpr size_t kMaxTowersPerWave = 64;

    // The damage one tower dealt in a wave, and where it stood.
    struct TowerDamage {
        int32_t slot = -1;
        int32_t row = 0;
        int32_t type = 0;
        float damage = 0;
    };

    // The measures that add up.
    struct Totals {
        std::array<float, kEnemyKinds> kills{};
        std::array<float, kTowerTypes> damageByType{};
        float damageTaken = 0;
        float lootBolts = 0;
        float lootDrops = 0;
        float boltsEarned = 0;
        float boltsSpent = 0;
        float seconds = 0;
        int32_t waves = 0;
        // The highest wave reached, as the player counts them (1 for the first).
        int32_t highestWave = 0;

        float Kills() const;
        float Damage() const;
        void Add(const Totals& other);
    };

    // One wave, from its start to the start of the next (the loot is carried home after it).
    struct Wave {
        int32_t wave = 0;
        std::array<float, kEnemyKinds> kills{};
        std::vector<TowerDamage> towers;
        float damageTaken = 0;
        float lootBolts = 0;
        float lootDrops = 0;
        float boltsEarned = 0;
        float boltsSpent = 0;
        float seconds = 0;
        // The wave was lost: the game ended in it.
        bool lost = false;

        float Kills() const;
        float Damage() const;
        Totals AsTotals() const;
        // The tower's entry, made when it first hurts an enemy in the wave (none past the bound).
        TowerDamage* Tower(int32_t slot, int32_t row, int32_t type);
    };

    struct Run {
        // Counted 1, 2, … over all the player's runs.
        int32_t number = 1;
        // The game was lost at its last wave: the next game begins a new run.
        bool ended = false;
        Totals totals;
        std::vector<Wave> waves;
    };

    Run current;
    // The runs that ended before this one, oldest first: their totals (their waves are not kept).
    std::vector<Run> runs;
    // Every wave ever closed, the current run's included.
    Totals allTime;

    // Ends the wave being played: it joins the run and the totals (the oldest wave beyond the
    // bound leaves the run's detail).
    void CloseWave(const Wave& wave);
    // The run ended (the game was lost): it joins the history and a new one begins.
    void EndRun();
    // Keeps what was read within the bounds and the values playable: negative or non-finite
    // numbers become 0, the lists are cut to their bounds.
    void Clamp();
    // The towers over the waves, by the spot they stand on, the most damage first; the type and
    // row are those of each tower's latest wave (it may have been specialised since).
    static std::vector<TowerDamage> TopTowers(const std::vector<Wave>& waves, size_t count);
};

}  // namespace morvale
