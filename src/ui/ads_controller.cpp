/*
 * Runs one timer routine that waits, tests whether a teaser fits the moment, picks a reward and
 * hands it over, then ends once the teaser shows. The teaser's close event starts the next run, so
 * offers follow one another instead of overlapping. The data-loaded event and Start lead to the
 * same entry point, and _running keeps a second routine from starting beside the first.
 */
#include "ui/ads_controller.h"

#include <cmath>

#include "battlefield/wave_seam.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "data/data_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "meta/ads_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/random.h"
#include "platform/wait.h"
#include "ui/ui_ad.h"

namespace morvale {

void AdsController::OnEnable() {
    EventBroker::RegisterEvent(events::kDataLoaded, this, &AdsController::StartAdTimer);
    EventBroker::RegisterEvent(events::kAdTeaserClose, this, &AdsController::StartAdTimer);
}

// Clears _running as well, or StartAdTimer would take the stopped routine for a live one and start
// no other.
void AdsController::OnDisable() {
    EventBroker::UnregisterEvent(events::kDataLoaded, this, &AdsController::StartAdTimer);
    EventBroker::UnregisterEvent(events::kAdTeaserClose, this, &AdsController::StartAdTimer);
    // Disabling stops the routine.
    _running = false;
}

void AdsController::Start() {
    // Covers data that was loaded before this component began to listen.
    if (DataManager::Instance && DataManager::Instance->IsDataLoaded()) {
        StartAdTimer();
    }
}

void AdsController::StartAdTimer() {
    // The settings are copied even while a routine runs; it reads them afresh at its next wait or
    // offer.
    if (const GameData* game = DataManager::CurrentGameData()) {
        _settings = game->settings.adSettings;
    }
    if (!_running) {
        StartCoroutine(CheckForAds());
    }
}

bool AdsController::CanOffer() const {
    return !WaveSeam::WaveActive() && AdsManager::Instance && AdsManager::Instance->IsAvailable() &&
           !(TutorialManager::Instance && TutorialManager::Instance->TutorialMode()) &&
           !(adBasic && adBasic->IsActive());
}

RewardData AdsController::ChooseReward() const {
    RewardData reward;
    UpgradeData* workers =
        UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade("workers") : nullptr;
    bool cooledDown =
        !AdsManager::Instance || AdsManager::Instance->SecondsSinceWorkerReward() > _settings.workerCooldown;
    // A higher chance setting makes its reward rarer, as the draw must exceed it.
    if (workers != nullptr && !workers->IsMax() && cooledDown &&
        platform::Random::value() > _settings.workerChance) {
        reward.workers = 1;
    } else if (platform::Random::value() > _settings.dropChance && !_settings.dropRewards.empty()) {
        int32_t pick = platform::Random::Range(0, static_cast<int32_t>(_settings.dropRewards.size()));
        reward.drops = static_cast<float>(_settings.dropRewards[static_cast<size_t>(pick)]);
    } else {
        float next = WaveManager::Instance ? WaveManager::Instance->RewardNextWave() : 0.0f;
        float bolts = platform::Random::Range(2.5f * next, 5.0f * next);
        // Rounded up to a whole hundred: a next-wave reward of 130 gives 325 to 650, so 400 to 700
        // bolts.
        reward.bolts = std::ceil(bolts / 100.0f) * 100.0f;
    }
    return reward;
}

platform::Routine AdsController::CheckForAds() {
    _running = true;
    _isActive = false;
    co_await platform::WaitForSeconds(1.0f);
    while (!_isActive) {
        co_await platform::WaitForSeconds(platform::Random::Range(_settings.minTimer, _settings.maxTimer));
        // CanOffer takes a missing teaser for one not showing, so the pointer needs its own test.
        if (!CanOffer() || !adBasic) {
            continue;
        }
        adBasic->Setup(ChooseReward(), _settings.adTimer);
        _isActive = adBasic->IsActive();
    }
    _running = false;
}

}  // namespace morvale
