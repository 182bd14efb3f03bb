#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

// What a run did, for --report: waves completed, the highest wave reached, game overs, kills,
// bolts and drops earned, frames, simulated and wall seconds, and the most enemies alive at
// once. It lives for the whole run (game overs reload the game scene).
class RunReport : public platform::Component {
  public:
    static platform::Ref<RunReport> Instance;

    // Makes the persistent report object; call once the engine runs.
    static RunReport* Create();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int32_t wavesCompleted = 0;
    int32_t highestWave = 0;
    int32_t gameOvers = 0;
    int32_t kills = 0;
    double boltsEarned = 0;
    double dropsEarned = 0;
    int32_t maxEnemiesAlive = 0;

    // The report as JSON text; wall_seconds is the only member that differs between two runs
    // with the same seed, save and flags.
    std::string ToJson() const;
    bool Write(const std::string& path) const;

  private:
    void OnWaveEnd();
    void OnGameOver();
    void OnEnemyDied();
    void OnWalletUpdate();
    void OnDataLoaded();

    double _lastBolts = 0;
    double _lastDrops = 0;
    bool _walletSeen = false;
    std::chrono::steady_clock::time_point _started = std::chrono::steady_clock::now();
};

}  // namespace morvale
