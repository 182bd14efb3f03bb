#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/enemy_type.h"
#include "data/building_type.h"
#include "data/game_statistics.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

// Counts what the player's fights bring, by listening to the game: kills by enemy kind, the
// damage each tower deals, the damage buildings take, loot carried home, bolts earned and spent,
// and how long each wave lasts. A wave counts from its start; what comes after its end (the loot
// carried home, the bolts spent on the next wave) joins it until the next one starts. The
// statistics live in "statistics.json" beside the save, written at each wave's end, at the game's
// end and when the game is paused or closed; a wave under way is not written (the game goes back
// to its start after a restart too). Reads only; it changes nothing in play. A single instance of
// the game scene.
class StatisticsManager : public platform::Component {
  public:
    static platform::Ref<StatisticsManager> Instance;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    const GameStatistics& statistics() const { return _statistics; }
    // The run's waves in order, the one under way last.
    std::vector<GameStatistics::Wave> RunWaves() const;
    // The run's totals with the wave under way.
    GameStatistics::Totals RunTotals() const;
    // All time's totals with the wave under way.
    GameStatistics::Totals AllTimeTotals() const;
    bool WaveUnderWay() const { return _open.has_value(); }

    // The file; empty without a data folder (then nothing is read or written).
    static std::filesystem::path FilePath();
    // Replaces the statistics (the gallery shows made-up ones); nothing is written.
    void SetStatistics(const GameStatistics& statistics);
    void Save() const;

    void OnWaveStart();
    void OnWaveEnd();
    void OnGameOver();
    void OnEnemyKilled(EnemyType type);
    void OnTowerDamage(int32_t slot, float damage);
    void OnBuildingDamage(BuildingType type, float damage);
    void OnLootDelivered(float bolts, float drops);
    void OnBoltsEarned(float bolts);
    void OnBoltsSpent(float bolts);

  private:
    void Load();
    // The wave that what happens now belongs to: the one under way, else the run's last one.
    GameStatistics::Wave* Current();
    // Adds to the wave it belongs to and, after that wave's end, to the totals too.
    void Count(float GameStatistics::Wave::*wave, float GameStatistics::Totals::*totals, float amount);
    void CloseOpenWave(bool lost);

    GameStatistics _statistics;
    std::optional<GameStatistics::Wave> _open;
    float _openedAt = 0;
    bool _loaded = false;
    bool _writable = true;
    // A text's length and hash: two texts with the same are taken for the same.
    struct Digest {
        size_t size = 0;
        size_t hash = 0;
        bool operator==(const Digest&) const = default;
    };
    static Digest DigestOf(std::string_view text);
    // What the file holds as far as this game knows (a missing file holds no statistics): a save
    // with nothing new leaves the file, and the disk, alone. Only a digest is kept, so a long run
    // does not keep a second copy of its statistics as text.
    mutable std::optional<Digest> _written;
};

}  // namespace morvale
