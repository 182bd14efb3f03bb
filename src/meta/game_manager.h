#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/date_time.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace morvale {

// The game scene's conductor: it announces a claimable daily reward, asks for a store rating
// after the waves the game data names, and says which waves end with the boss bomber.
// (The wave manager announces the loaded data to a reloaded scene.) A single instance of the
// game scene.
class GameManager : public platform::Component {
  public:
    static platform::Ref<GameManager> Instance;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static bool SpawnBossBomber(int32_t wave);
    void OnWaveEnd();
    // Whether the rating prompt shows after this many finished waves, A and R as the data says.
    static bool AsksForRating(int32_t wavesFinished, int32_t afterWave, int32_t repeatIfNegative);

    // The local clock of the daily reward's badge check (a test sets its own).
    platform::DateTime (*now)() = &platform::DateTime::Now;

  private:
    platform::Routine ShowRate();
    platform::Routine CheckForDailyNotification(float seconds);
};

}  // namespace morvale
