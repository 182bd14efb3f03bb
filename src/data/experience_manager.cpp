/*
 * Keeps the experience count in the save game and turns a full bar into a new level and a badge.
 * The goal is cached in _nextGoal when the game data loads and again after a level is gained, so
 * AddExperience and GetGoalPercent compare against the cache instead of the list. Changes end in
 * an experience event that tells listeners to read the values again.
 */
#include "data/experience_manager.h"

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/wallet_manager.h"

namespace morvale {
platform::Ref<ExperienceManager> ExperienceManager::Instance;

void ExperienceManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void ExperienceManager::OnEnable() {
    EventBroker::RegisterEvent(events::kDataLoaded, this, &ExperienceManager::GetNextGoal);
}

void ExperienceManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kDataLoaded, this, &ExperienceManager::GetNextGoal);
}

float ExperienceManager::ExpCurrent() const {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr ? save->exp : 0;
}

float ExperienceManager::GetBadgesGoal() const {
    const SaveData* save = DataManager::CurrentSave();
    const GameData* gameData = DataManager::CurrentGameData();
    if (save == nullptr || gameData == nullptr) {
        return 0;
    }
    const auto& goals = gameData->badgesGoal;
    if (goals.empty()) {
        return 0;
    }
    // With goals 10 and 20, levels 0 and 1 read their own entry and level 2 onwards reads 20; a
    // negative level gets the last goal too.
    if (save->expLevel < 0 || static_cast<size_t>(save->expLevel) >= goals.size()) {
        return goals.back();
    }
    return goals[static_cast<size_t>(save->expLevel)];
}

void ExperienceManager::GetNextGoal() {
    _nextGoal = GetBadgesGoal();
    EventBroker::ExecuteEvent(events::kExpUpdate);
}

void ExperienceManager::AddExperience(float amount) {
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    save->exp += amount;
    if (save->exp >= _nextGoal) {
        // With 8 gathered, a goal of 10 and a hit of 5, the surplus is 3. It is taken before exp
        // is cleared and the goal replaced, and is put back after GetNextGoal, so listeners hear
        // of 0 first and then of 3.
        const float surplus = save->exp - _nextGoal;
        save->exp = 0;
        save->expLevel += 1;
        if (WalletManager::Instance) {
            WalletManager::Instance->AddBadges(1);
        }
        GetNextGoal();
        if (surplus > 0) {
            save->exp += surplus;
        }
    }
    EventBroker::ExecuteEvent(events::kExpUpdate);
}

float ExperienceManager::GetGoalPercent() const {
    return _nextGoal > 0 ? ExpCurrent() / _nextGoal : 0;
}

}  // namespace morvale
