/*
 * Takes a wave from preparation to payout, steered by three flags: active, finishing and game
 * over. Loaded data prepares the groups and counts, StartWave launches a coroutine that spawns
 * them, and death events lower the count to zero. After a two-second wait FinishWave runs,
 * directly or once a nuke event arrives, and prepares the following wave. The wave number and the
 * stock of walls live in the save data, the counts and flags in the manager. Once the game is
 * over, this instance neither starts nor finishes another wave.
 */
#include "combat/wave_manager.h"

#include <cmath>
#include <string>

#include "battlefield/segment_manager.h"
#include "combat/enemy_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/scene_names.h"
#include "core/singleton.h"
#include "core/sound_seam.h"
#include "data/analytics_seam.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/quest_manager.h"
#include "data/wallet_manager.h"
#include "data/wave_snapshots.h"
#include "platform/navigation/grid_graph.h"
#include "platform/scene_manager.h"
#include "platform/wait.h"

namespace morvale {
namespace {

// The waves of the game data; none without loaded data.
const std::vector<std::vector<std::vector<float>>>* Waves() {
    const GameData* gameData = DataManager::CurrentGameData();
    return gameData != nullptr ? &gameData->waves : nullptr;
}

// A group's entry at `index`, or its default when the group is shorter.
float GroupValue(const std::vector<float>& group, size_t index, float fallback) {
    return index < group.size() ? group[index] : fallback;
}

// Ids and counts arrive as floats, so 2.9 becomes 2. NaN and infinity become 0, because casting
// them to an integer is undefined.
int32_t Truncated(float value) {
    return std::isfinite(value) ? static_cast<int32_t>(value) : 0;
}

}  // namespace

platform::Ref<WaveManager> WaveManager::Instance;

bool WaveManager::SpawnBossBomber(int32_t wave) {
    const GameData* gameData = DataManager::CurrentGameData();
    if (gameData == nullptr) {
        return false;
    }
    const auto& spots = gameData->waveDestroySpots;
    // With a list of {0, 1}, wave 0 has no bomber, wave 1 has one, and so does wave 2, where the
    // list has run out. The range tests come first so the list is not read outside its bounds.
    return wave < 0 || static_cast<size_t>(wave) >= spots.size() || spots[static_cast<size_t>(wave)] == 1;
}

void WaveManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void WaveManager::Start() {
    StartCoroutine(AnnounceLoadedData());
}

// A game scene loaded again (the restart after a game over) hears "Data.Loaded" from nobody
// else: the data is long in place. So a moment after the scene's first frame it is announced
// again, which builds the map, restores the level and prepares the wave.
platform::Routine WaveManager::AnnounceLoadedData() {
    co_await platform::WaitForSeconds(0.25f);
    if (DataManager::Instance && DataManager::Instance->IsDataLoaded()) {
        EventBroker::ExecuteEvent(events::kDataLoaded);
    }
}

void WaveManager::OnEnable() {
    // A wave that a test drives by hand keeps its place.
    if (WaveSeam::Current() == nullptr) {
        WaveSeam::Install(this);
    }
    EventBroker::RegisterEvent(events::kDataLoaded, this, &WaveManager::OnDataLoaded);
    EventBroker::RegisterEvent(events::kEnemyDied, this, &WaveManager::OnEnemyDied);
    // Both outcomes of the nuke share one handler, since a wave held open for the bomber has to
    // end either way.
    EventBroker::RegisterEvent(events::kNukeExploded, this, &WaveManager::OnNukeDone);
    EventBroker::RegisterEvent(events::kNukeFailed, this, &WaveManager::OnNukeDone);
    EventBroker::RegisterEvent(events::kBuildingDestroyed, this, &WaveManager::FindLowestY);
}

void WaveManager::OnDisable() {
    WaveSeam::Uninstall(this);
    EventBroker::UnregisterEvent(events::kDataLoaded, this, &WaveManager::OnDataLoaded);
    EventBroker::UnregisterEvent(events::kEnemyDied, this, &WaveManager::OnEnemyDied);
    EventBroker::UnregisterEvent(events::kNukeExploded, this, &WaveManager::OnNukeDone);
    EventBroker::UnregisterEvent(events::kNukeFailed, this, &WaveManager::OnNukeDone);
    EventBroker::UnregisterEvent(events::kBuildingDestroyed, this, &WaveManager::FindLowestY);
}

int32_t WaveManager::Wave() const {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr ? save->wave : 0;
}

int32_t WaveManager::WallsRemaining() const {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr ? save->wallsRemaining : 0;
}

void WaveManager::OnDataLoaded() {
    // "Data.Loaded" comes again when the scene has loaded and once more shortly after; a wave
    // under way keeps its counts.
    if (!_isWaveActive && !_finishing) {
        PrepareWave();
    }
}

void WaveManager::PrepareWave() {
    _enemiesToKill = 0;
    _rewardNextWave = 0;
    _wallsDestroyedInWave = 0;
    _waveData.clear();
    const auto* waves = Waves();
    const GameData* gameData = DataManager::CurrentGameData();
    if (waves != nullptr && !waves->empty()) {
        const size_t wave = static_cast<size_t>(std::max(0, Wave()));
        // Past the end of the list the last wave repeats: with 10 waves, index 12 takes the entry
        // at index 9.
        _waveData = wave < waves->size() ? (*waves)[wave] : waves->back();
    }
    for (const auto& group : _waveData) {
        if (group.size() < 2) {
            continue;
        }
        // SpawnWave skips the same short groups and spawns nothing for a negative count, so the
        // deaths expected here match the enemies spawned there.
        _enemiesToKill += std::max(0, Truncated(group[1]));
        const int32_t enemyId = Truncated(group[0]);
        if (gameData != nullptr && enemyId >= 0 && static_cast<size_t>(enemyId) < gameData->enemies.size()) {
            _rewardNextWave += gameData->enemies[static_cast<size_t>(enemyId)].health;
        }
    }
    _enemiesInWave = _enemiesToKill;
    EventBroker::ExecuteEvent(events::kWaveReady);
}

void WaveManager::StartWave() {
    if (_isWaveActive || _finishing || _gameOver) {
        return;
    }
    if (DataManager::Instance) {
        DataManager::Instance->SaveLevel();
        // What a player may come back to later: the game as this wave begins.
        DataManager::Instance->KeepSnapshot(WaveSnapshot::Kind::WaveStart);
    }
    SoundSeam::PlaySoundClip("ui-wave-start");
    _spawnRoutine = StartCoroutine(SpawnWave());
}

platform::Routine WaveManager::SpawnWave() {
    // Set ahead of the start event, so listeners that ask IsWaveActive get true, and ahead of the
    // first spawn, since OnEnemyDied ignores deaths outside a wave.
    _isWaveActive = true;
    // Walls and buildings placed since the last wave block the enemies' paths.
    if (platform::GridGraph* graph = platform::GridGraph::active()) {
        graph->Rescan();
    }
    EventBroker::ExecuteEvent(events::kWaveStart);
    AnalyticsSeam::Event("wave_start");
    FindLowestY();
    co_await platform::WaitForSeconds(2.0f);
    const float topY = (SegmentManager::Instance ? SegmentManager::Instance->FindTopY() : 0.0f) + 1.0f;
    // The groups are copied: a wave prepared meanwhile must not change the one being spawned.
    const std::vector<std::vector<float>> groups = _waveData;
    for (const auto& group : groups) {
        if (group.size() < 2) {
            continue;
        }
        const int32_t enemyId = Truncated(group[0]);
        const int32_t count = Truncated(group[1]);
        // The shortest group that counts, such as {3, 5}, spawns five enemies of id 3 with
        // behavior 0 and position -1, then waits 2 seconds.
        const int32_t behavior = Truncated(GroupValue(group, 2, 0.0f));
        const float position = GroupValue(group, 3, -1.0f);
        for (int32_t i = 0; i < count; ++i) {
            EnemyManager::Instance->SpawnEnemy(enemyId, position, behavior, topY);
        }
        co_await platform::WaitForSeconds(GroupValue(group, 4, 2.0f));
    }
}

void WaveManager::OnEnemyDied() {
    if (!_isWaveActive) {
        return;
    }
    // The count covers the whole wave from the start, so killing the first groups early does not
    // end it while others are still to spawn.
    _enemiesToKill -= 1;
    // The share is what remains, not what is done: after 3 deaths out of 10 it is 7 / 10 = 0.7.
    const float share =
        _enemiesInWave > 0 ? static_cast<float>(_enemiesToKill) / static_cast<float>(_enemiesInWave) : 0.0f;
    EventBroker::ExecuteEvent<float>(events::kWaveProgress, share);
    if (_enemiesToKill <= 0 && !_finishing && !_gameOver) {
        // Raised before the coroutine starts, so a further death cannot start a second one.
        _finishing = true;
        StartCoroutine(WaitAndFinishWave());
    }
}

platform::Routine WaveManager::WaitAndFinishWave() {
    co_await platform::WaitForSeconds(2.0f);
    if (_gameOver) {
        co_return;
    }
    // Wave() still gives the wave just fought, since FinishWave is what advances it. When the
    // bomber is launched, the wave stays in the finishing state until a nuke event arrives.
    if (SpawnBossBomber(Wave())) {
        EnemyManager::Instance->LaunchRocket();
    } else {
        FinishWave();
    }
}

void WaveManager::OnNukeDone() {
    // Nuke events outside the finishing state are ignored. FinishWave clears the flag, so a second
    // event has no effect.
    if (_finishing) {
        FinishWave();
    }
}

void WaveManager::FinishWave() {
    if (!_isWaveActive || _gameOver) {
        return;
    }
    _isWaveActive = false;
    _finishing = false;
    SaveData* save = DataManager::CurrentSave();
    // Read before the save advances: finishing wave 4 stores 5 but grants the walls listed at
    // index 4.
    const int32_t n = Wave();
    if (save != nullptr) {
        save->wave = n + 1;
        // Has to come before PrepareWave, which resets the number of destroyed walls.
        save->wallsRemaining += _wallsDestroyedInWave;
    }
    GainWalls(n);
    EventBroker::ExecuteEvent(events::kWaveEnd);
    SoundSeam::PlaySoundClip("ui-wave-completed");
    AnalyticsSeam::Event("wave_end");
    AnalyticsSeam::Stats("&type=completed");
    WalletManager::Instance->AddDrops(1);
    PrepareWave();
    if (DataManager::Instance) {
        DataManager::Instance->SaveLevel();
    }
    QuestManager::Instance->IncreaseQuestProgress("waves_finished", 1);
}

void WaveManager::GainWalls(int32_t currentWaveNumber) {
    const GameData* gameData = DataManager::CurrentGameData();
    int32_t gained = 0;
    if (gameData != nullptr && !gameData->settings.additionalWallsForWaves.empty()) {
        const auto& list = gameData->settings.additionalWallsForWaves;
        // With a list of {3, 2, 1}, wave 1 grants 2 and wave 5 grants the last entry, 1. An empty
        // list or missing game data grants none.
        gained = currentWaveNumber >= 0 && static_cast<size_t>(currentWaveNumber) < list.size()
                     ? list[static_cast<size_t>(currentWaveNumber)]
                     : list.back();
    }
    WallsGained = gained;
    if (SaveData* save = DataManager::CurrentSave()) {
        save->wallsRemaining += gained;
    }
}

void WaveManager::FindLowestY() {
    _lowestY = SegmentManager::Instance ? SegmentManager::Instance->FindLowestY() : -5.5f;
}

void WaveManager::GameOver() {
    if (_gameOver) {
        return;
    }
    // Raised before the event goes out, so listeners already see the game as lost and a repeated
    // call returns early.
    _gameOver = true;
    EventBroker::ExecuteEvent(events::kGameOver);
    SoundSeam::PlaySoundClip("ui-wave-failed");
    AnalyticsSeam::Event("game_over");
    AnalyticsSeam::Stats("&type=failed");
    // Groups still to come are no longer spawned; this call does not touch enemies already on the
    // field.
    StopCoroutine(_spawnRoutine);
}

void WaveManager::Restart() {
    platform::SceneManager::LoadScene(kGameScene);
}

}  // namespace morvale
