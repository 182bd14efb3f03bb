/*
 * Gathers fight statistics from game events into a wave record and folds them into run and
 * all-time totals. While a wave is under way its counts sit in _open alone; closing it hands them
 * to _statistics, and later counts go to the last closed wave and both totals directly. The Run
 * and AllTime queries add _open to copies, so nothing is counted twice. Load must come before the
 * first Save, since it decides whether the file may be written and what it already holds.
 */
#include "meta/statistics_manager.h"

#include <cmath>
#include <functional>

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/statistics_file.h"
#include "platform/application.h"
#include "platform/time.h"

namespace morvale {

platform::Ref<StatisticsManager> StatisticsManager::Instance;

void StatisticsManager::Awake() {
    SetupSingleton(this, Instance, false);
    Load();
}

void StatisticsManager::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void StatisticsManager::OnEnable() {
    EventBroker::RegisterEvent(events::kWaveStart, this, &StatisticsManager::OnWaveStart);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &StatisticsManager::OnWaveEnd);
    EventBroker::RegisterEvent(events::kGameOver, this, &StatisticsManager::OnGameOver);
    EventBroker::RegisterEvent(events::kEnemyDied, this, &StatisticsManager::OnEnemyKilled);
    EventBroker::RegisterEvent(events::kTowerDamage, this, &StatisticsManager::OnTowerDamage);
    EventBroker::RegisterEvent(events::kBuildingDamage, this, &StatisticsManager::OnBuildingDamage);
    EventBroker::RegisterEvent(events::kLootDelivered, this, &StatisticsManager::OnLootDelivered);
    EventBroker::RegisterEvent(events::kWalletBoltsEarned, this, &StatisticsManager::OnBoltsEarned);
    EventBroker::RegisterEvent(events::kWalletBoltsSpent, this, &StatisticsManager::OnBoltsSpent);
}

void StatisticsManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kWaveStart, this, &StatisticsManager::OnWaveStart);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &StatisticsManager::OnWaveEnd);
    EventBroker::UnregisterEvent(events::kGameOver, this, &StatisticsManager::OnGameOver);
    EventBroker::UnregisterEvent(events::kEnemyDied, this, &StatisticsManager::OnEnemyKilled);
    EventBroker::UnregisterEvent(events::kTowerDamage, this, &StatisticsManager::OnTowerDamage);
    EventBroker::UnregisterEvent(events::kBuildingDamage, this, &StatisticsManager::OnBuildingDamage);
    EventBroker::UnregisterEvent(events::kLootDelivered, this, &StatisticsManager::OnLootDelivered);
    EventBroker::UnregisterEvent(events::kWalletBoltsEarned, this, &StatisticsManager::OnBoltsEarned);
    EventBroker::UnregisterEvent(events::kWalletBoltsSpent, this, &StatisticsManager::OnBoltsSpent);
}

void StatisticsManager::OnApplicationPause(bool paused) {
    if (paused) {
        Save();
    }
}

void StatisticsManager::OnApplicationQuit() {
    Save();
}

std::filesystem::path StatisticsManager::FilePath() {
    const std::string& folder = platform::Application::persistentDataPath();
    // The empty path is the signal Load and Save test for; a bare file name would instead point
    // into the working directory.
    return folder.empty() ? std::filesystem::path()
                          : std::filesystem::path(folder) / StatisticsFile::kFileName;
}

void StatisticsManager::Load() {
    // A second read would replace everything counted since the first.
    if (_loaded) {
        return;
    }
    _loaded = true;
    const std::filesystem::path path = FilePath();
    if (path.empty()) {
        return;
    }
    StatisticsFile::ReadResult read = StatisticsFile::Read(path);
    // A file that could not be read at all is not written over.
    _writable = read.status != StatisticsFile::Status::Inaccessible;
    _statistics = std::move(read.statistics);
    // The digest is taken from the statistics encoded again, not from the file's own bytes, so it
    // compares like with like in Save. Any other status leaves _written empty, and then no digest
    // holds back a later save.
    if (read.status == StatisticsFile::Status::Missing || read.status == StatisticsFile::Status::Loaded) {
        _written = DigestOf(StatisticsFile::Encode(_statistics));
    }
    // The game after a lost one is a new run.
    if (_statistics.current.ended) {
        // OnGameOver stored the flag that leads here. Saving at once lets the file show the new
        // run without waiting for its first wave to end.
        _statistics.EndRun();
        Save();
    }
}

void StatisticsManager::Save() const {
    const std::filesystem::path path = FilePath();
    if (path.empty() || !_writable) {
        return;
    }
    const std::string text = StatisticsFile::Encode(_statistics);
    const Digest digest = DigestOf(text);
    // The digest moves on only after a successful write, so a failed one is tried again at the
    // next save even if nothing new was counted.
    if (digest != _written && StatisticsFile::Write(path, text)) {
        _written = digest;
    }
}

StatisticsManager::Digest StatisticsManager::DigestOf(std::string_view text) {
    // The standard promises equal std::hash results only within one run of the program, so a
    // digest is for comparing in memory and must not be stored.
    return {text.size(), std::hash<std::string_view>{}(text)};
}

void StatisticsManager::SetStatistics(const GameStatistics& statistics) {
    _statistics = statistics;
    // The wave under way belongs to the replaced statistics; kept, it would be added to the new
    // ones when it closes.
    _open.reset();
}

std::vector<GameStatistics::Wave> StatisticsManager::RunWaves() const {
    std::vector<GameStatistics::Wave> waves = _statistics.current.waves;
    if (_open) {
        GameStatistics::Wave open = *_open;
        // The record has no duration until it closes, so the copy gets the time so far: opened at
        // 100 and asked at 112.5, it shows 12.5 seconds. The lower bound keeps the duration from
        // going negative.
        open.seconds = std::max(0.0f, platform::Time::time() - _openedAt);
        waves.push_back(open);
    }
    return waves;
}

GameStatistics::Totals StatisticsManager::RunTotals() const {
    GameStatistics::Totals totals = _statistics.current.totals;
    // With 40 bolts spent in the stored totals and 5 in the open wave this returns 45, while the
    // stored figure stays 40 until the wave closes.
    if (_open) {
        totals.Add(_open->AsTotals());
    }
    return totals;
}

GameStatistics::Totals StatisticsManager::AllTimeTotals() const {
    GameStatistics::Totals totals = _statistics.allTime;
    if (_open) {
        totals.Add(_open->AsTotals());
    }
    return totals;
}

// Null before the run's first wave. The pointer goes stale when the wave closes or the list of
// waves changes, so callers use it at once and don't keep it.
GameStatistics::Wave* StatisticsManager::Current() {
    if (_open) {
        return &*_open;
    }
    return _statistics.current.waves.empty() ? nullptr : &_statistics.current.waves.back();
}

// The two member pointers name the same quantity in a wave and in the totals. 5 bolts spent during
// a wave go into _open alone; spent after it, they go into the last wave, the run's totals and all
// time's. Before the first wave there is no record to add to, but the totals still grow.
void StatisticsManager::Count(float GameStatistics::Wave::*wave, float GameStatistics::Totals::*totals,
                              float amount) {
    // One NaN or infinity would spoil a running sum for good, so it is dropped before it reaches
    // any of them.
    if (!std::isfinite(amount) || amount <= 0) {
        return;
    }
    if (GameStatistics::Wave* current = Current()) {
        current->*wave += amount;
    }
    // A wave under way reaches the totals when it ends; an ended one is already in them.
    if (!_open) {
        _statistics.current.totals.*totals += amount;
        _statistics.allTime.*totals += amount;
    }
}

void StatisticsManager::OnWaveStart() {
    // A wave still open here is closed as not lost before _open is overwritten, which keeps its
    // counts.
    CloseOpenWave(false);
    _open = GameStatistics::Wave{};
    // With Wave() at 0 the record is numbered 1.
    _open->wave = WaveManager::Instance->Wave() + 1;
    _openedAt = platform::Time::time();
}

void StatisticsManager::OnWaveEnd() {
    CloseOpenWave(false);
    Save();
}

void StatisticsManager::OnGameOver() {
    // The lost wave is closed and the run marked ended before the save, so the file holds both and
    // the next Load can begin a new run.
    CloseOpenWave(true);
    _statistics.current.ended = true;
    Save();
}

void StatisticsManager::CloseOpenWave(bool lost) {
    if (!_open) {
        return;
    }
    // Copied out because the reset destroys the original. With nothing open the function returns
    // early, so a second closing event adds no second record.
    GameStatistics::Wave wave = *_open;
    _open.reset();
    wave.seconds = std::max(0.0f, platform::Time::time() - _openedAt);
    wave.lost = lost;
    _statistics.CloseWave(wave);
}

void StatisticsManager::OnEnemyKilled(EnemyType type) {
    // Enemy types count from 1 and the array from 0: type 1 goes to index 0, while type 0 gives -1
    // and is ignored.
    const int32_t kind = static_cast<int32_t>(type) - 1;
    if (kind < 0 || static_cast<size_t>(kind) >= GameStatistics::kEnemyKinds) {
        return;
    }
    const auto index = static_cast<size_t>(kind);
    if (GameStatistics::Wave* current = Current()) {
        current->kills[index] += 1;
    }
    if (!_open) {
        _statistics.current.totals.kills[index] += 1;
        _statistics.allTime.kills[index] += 1;
    }
}

void StatisticsManager::OnTowerDamage(int32_t slot, float damage) {
    // Tower damage needs a wave to hold the tower's entry, so before the run's first wave it is
    // left out of the totals too.
    GameStatistics::Wave* current = Current();
    if (current == nullptr || !std::isfinite(damage) || damage <= 0) {
        return;
    }
    const BuildingSpot* spot = BuildingManager::Instance->SpotBySlot(slot);
    // The damage event carries only a slot, so the type is taken from what stands there now. An
    // empty spot or a building that is no tower ends the count here.
    const auto* tower =
        spot != nullptr ? dynamic_cast<const Tower*>(BuildingManager::Instance->BuildingOn(spot)) : nullptr;
    if (tower == nullptr) {
        return;
    }
    const auto type = static_cast<int32_t>(tower->TowerType());
    // The entry is looked up by slot, segment and type, the segment counted from 1 here: segmentId
    // 0 is passed as 1. A null entry skips the wave's part only.
    if (GameStatistics::TowerDamage* entry = current->Tower(slot, spot->segmentId + 1, type)) {
        entry->damage += damage;
    }
    // The type indexes the arrays directly, hence the range check on both sides.
    if (!_open && type >= 0 && static_cast<size_t>(type) < GameStatistics::kTowerTypes) {
        _statistics.current.totals.damageByType[static_cast<size_t>(type)] += damage;
        _statistics.allTime.damageByType[static_cast<size_t>(type)] += damage;
    }
}

void StatisticsManager::OnBuildingDamage(BuildingType, float damage) {
    Count(&GameStatistics::Wave::damageTaken, &GameStatistics::Totals::damageTaken, damage);
}

void StatisticsManager::OnLootDelivered(float bolts, float drops) {
    // Counted separately, so a delivery of 12 bolts and 0 drops still records the bolts.
    Count(&GameStatistics::Wave::lootBolts, &GameStatistics::Totals::lootBolts, bolts);
    Count(&GameStatistics::Wave::lootDrops, &GameStatistics::Totals::lootDrops, drops);
}

void StatisticsManager::OnBoltsEarned(float bolts) {
    Count(&GameStatistics::Wave::boltsEarned, &GameStatistics::Totals::boltsEarned, bolts);
}

void StatisticsManager::OnBoltsSpent(float bolts) {
    Count(&GameStatistics::Wave::boltsSpent, &GameStatistics::Totals::boltsSpent, bolts);
}

}  // namespace morvale
