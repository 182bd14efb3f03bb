/*
 * Runs two timed jobs of the game scene: a polling loop that announces a claimable daily reward,
 * and a delayed rating check that a wave's end sets off. The loop begins in Start, while the
 * wave-end subscription lasts from OnEnable to OnDisable. Save and game data are fetched again at
 * each use, so nothing here holds a pointer across a wait.
 */
#include "meta/game_manager.h"

#include "battlefield/wave_seam.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/save_data.h"
#include "meta/rate_popup_seam.h"
#include "platform/wait.h"

namespace morvale {

platform::Ref<GameManager> GameManager::Instance;

void GameManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void GameManager::OnDestroy() {
    // An instance that is not the registered one leaves the reference alone when it is destroyed.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void GameManager::OnEnable() {
    EventBroker::RegisterEvent(events::kWaveEnd, this, &GameManager::OnWaveEnd);
}

void GameManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &GameManager::OnWaveEnd);
}

void GameManager::Start() {
    StartCoroutine(CheckForDailyNotification(5.0f));
}

bool GameManager::SpawnBossBomber(int32_t wave) {
    return WaveManager::SpawnBossBomber(wave);
}

bool GameManager::AsksForRating(int32_t wavesFinished, int32_t afterWave, int32_t repeatIfNegative) {
    // The positive repeat also keeps the modulo below from dividing by zero. With afterWave 5 and
    // repeatIfNegative 3 the answer is yes at 5, 8 and 11 waves, and no at 4 or 6.
    if (afterWave <= 0 || repeatIfNegative <= 0 || wavesFinished < afterWave) {
        return false;
    }
    return (wavesFinished - afterWave) % repeatIfNegative == 0;
}

void GameManager::OnWaveEnd() {
    const SaveData* save = DataManager::CurrentSave();
    const GameData* data = DataManager::CurrentGameData();
    if (save == nullptr || data == nullptr || save->ratePositive) {
        return;
    }
    if (data->settings.ratePopupAfterWave > 0 && data->settings.ratePopupRepeatIfNegative > 0) {
        StartCoroutine(ShowRate());
    }
}

platform::Routine GameManager::ShowRate() {
    co_await platform::WaitForSeconds(4.0f);
    // Asked again because the save, the data or the player's rating can change during the four
    // seconds.
    const SaveData* save = DataManager::CurrentSave();
    const GameData* data = DataManager::CurrentGameData();
    if (save == nullptr || data == nullptr || save->ratePositive) {
        co_return;
    }
    if (AsksForRating(WaveSeam::WaveNumber(), data->settings.ratePopupAfterWave,
                      data->settings.ratePopupRepeatIfNegative)) {
        RatePopupSeam::Show();
    }
}

platform::Routine GameManager::CheckForDailyNotification(float seconds) {
    while (true) {
        co_await platform::WaitForSeconds(seconds);
        // The wait comes first, and the event goes out on every pass while the reward stays
        // claimable, so listeners must cope with repeats.
        if (DataManager::Instance && DataManager::Instance->CanClaimDaily(now())) {
            EventBroker::ExecuteEvent(events::kDailyAvailable, true);
        }
    }
}

}  // namespace morvale
