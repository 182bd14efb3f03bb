/*
 * Counts what happens during a run and turns the totals into JSON. While the component is enabled,
 * broker events raise the counters for waves, game overs and kills, and Update polls the peaks.
 * Bolts and drops are worked out from the last balances seen, which OnDataLoaded and
 * OnWalletUpdate share. ToJson can be called at any moment and gives the totals so far; Write puts
 * the same text in a file.
 */
#include "game/run_report.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "ui/interface_view.h"

namespace morvale {

platform::Ref<RunReport> RunReport::Instance;

RunReport* RunReport::Create() {
    platform::GameObject* object = platform::GameObject::Create("RunReport");
    platform::DontDestroyOnLoad(object);
    return object->AddComponent<RunReport>();
}

void RunReport::Awake() {
    SetupSingleton(this, Instance, true);
}

void RunReport::OnEnable() {
    // These registrations and the ones undone in OnDisable must stay in matching pairs, or the
    // broker would keep a handler for a disabled report.
    EventBroker::RegisterEvent(events::kWaveEnd, this, &RunReport::OnWaveEnd);
    EventBroker::RegisterEvent(events::kGameOver, this, &RunReport::OnGameOver);
    EventBroker::RegisterEvent(events::kEnemyDied, this, &RunReport::OnEnemyDied);
    EventBroker::RegisterEvent(events::kWalletUpdate, this, &RunReport::OnWalletUpdate);
    EventBroker::RegisterEvent(events::kDataLoaded, this, &RunReport::OnDataLoaded);
}

void RunReport::OnDisable() {
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &RunReport::OnWaveEnd);
    EventBroker::UnregisterEvent(events::kGameOver, this, &RunReport::OnGameOver);
    EventBroker::UnregisterEvent(events::kEnemyDied, this, &RunReport::OnEnemyDied);
    EventBroker::UnregisterEvent(events::kWalletUpdate, this, &RunReport::OnWalletUpdate);
    EventBroker::UnregisterEvent(events::kDataLoaded, this, &RunReport::OnDataLoaded);
}

void RunReport::Update() {
    // Sampled once per update, so a peak that rises and falls between two updates is not seen.
    maxEnemiesAlive = std::max(maxEnemiesAlive, InterfaceView::EnemiesAlive());
    if (const SaveData* save = DataManager::CurrentSave()) {
        highestWave = std::max(highestWave, save->wave);
    }
}

// The balances as loaded: what comes after is earned or spent.
void RunReport::OnDataLoaded() {
    if (const SaveData* save = DataManager::CurrentSave()) {
        // Marking the wallet as seen lets the next update count in full: loaded at 50 bolts, an
        // update at 80 earns 30. Otherwise that update would merely set the starting point.
        _walletSeen = true;
        _lastBolts = save->bolts;
        _lastDrops = save->drops;
    }
}

void RunReport::OnWaveEnd() {
    ++wavesCompleted;
    // Read here as well as in Update, since the wave number could change again before the next
    // update.
    if (const SaveData* save = DataManager::CurrentSave()) {
        highestWave = std::max(highestWave, save->wave);
    }
}

void RunReport::OnGameOver() {
    ++gameOvers;
}

void RunReport::OnEnemyDied() {
    ++kills;
}

// Earnings are the rises of the balances; spending lowers them and counts for nothing.
void RunReport::OnWalletUpdate() {
    const SaveData* save = DataManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    // With no balance seen yet there is nothing to compare with, so the first one is a starting
    // point and not income.
    if (_walletSeen) {
        // From 100 bolts, updates at 130, 90 and 110 add 30, 0 and 20, which makes 50 earned.
        boltsEarned += std::max(0.0, save->bolts - _lastBolts);
        dropsEarned += std::max(0.0, save->drops - _lastDrops);
    }
    // The last balances follow falls too. Were they left at the highest value, bolts earned again
    // after spending would be lost.
    _walletSeen = true;
    _lastBolts = save->bolts;
    _lastDrops = save->drops;
}

std::string RunReport::ToJson() const {
    // The steady clock does not jump when the system time is changed, so the difference is never
    // negative.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
    // The ordered variant keeps the members in the order written here; plain json would sort them
    // by name.
    nlohmann::ordered_json report{{"waves_completed", wavesCompleted},
                                  {"highest_wave", highestWave},
                                  {"game_overs", gameOvers},
                                  {"kills", kills},
                                  {"bolts_earned", boltsEarned},
                                  {"drops_earned", dropsEarned},
                                  {"frames", platform::Time::frameCount()},
                                  {"simulated_seconds", platform::Time::unscaledTime()},
                                  {"wall_seconds", wall},
                                  {"max_enemies_alive", maxEnemiesAlive}};
    return report.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file << ToJson();
    return static_cast<bool>(file);
}

}  // namespace morvale
