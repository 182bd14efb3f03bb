/*
 * Adds gameplay amounts to the quest counters in the save game and, when a counter reaches the
 * goal of its quest's current step, appends an unclaimed record of that step. An increase runs
 * from the counter to CheckQuestDone, which takes the goal from the game data, and then out to
 * listeners as events. Counters and records are looked up in the data manager's save on each use,
 * so the component holds no progress itself. A loaded save triggers a separate scan for rewards
 * still waiting.
 */
#include "data/quest_manager.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/quest_counter_save_data.h"
#include "data/quest_save_data.h"

namespace morvale {
namespace {

// Null entries are skipped. The record stays owned by the save's list, so the pointer must not
// outlive it there; nullptr means that nothing was counted for this quest yet.
QuestCounterSaveData* FindCounter(SaveData& save, std::string_view questId) {
    for (const auto& counter : save.questCounterSaveData) {
        if (counter && counter->id == questId) {
            return counter.get();
        }
    }
    return nullptr;
}

bool HasRecord(const SaveData& save, std::string_view questId, int32_t step) {
    for (const auto& record : save.questSaveData) {
        if (record && record->id == questId && record->step == step) {
            return true;
        }
    }
    return false;
}

}  // namespace

platform::Ref<QuestManager> QuestManager::Instance;

void QuestManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void QuestManager::OnEnable() {
    EventBroker::RegisterEvent(events::kDataLoaded, this, &QuestManager::CheckQuestsForNotification);
}

void QuestManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kDataLoaded, this, &QuestManager::CheckQuestsForNotification);
}

std::span<const QuestData> QuestManager::Quests() const {
    const GameData* gameData = DataManager::CurrentGameData();
    if (gameData == nullptr) {
        return {};
    }
    return gameData->quests;
}

void QuestManager::IncreaseQuestProgress(std::string_view questId, float amount) {
    SaveData* save = DataManager::CurrentSave();
    // NaN and infinity would poison the counter for good.
    if (!std::isfinite(amount) || amount <= 0 || save == nullptr) {
        return;
    }
    if (QuestCounterSaveData* counter = FindCounter(*save, questId)) {
        counter->current += amount;
    } else {
        save->questCounterSaveData.push_back(
            std::make_shared<QuestCounterSaveData>(QuestCounterSaveData{std::string(questId), amount}));
    }
    if (CheckQuestDone(questId)) {
        EventBroker::ExecuteEvent<bool>(events::kQuestClaimable, true);
    }
}

float QuestManager::GetQuestProgress(std::string_view questId) const {
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr) {
        return 0;
    }
    const QuestCounterSaveData* counter = FindCounter(*save, questId);
    return counter != nullptr ? counter->current : 0;
}

bool QuestManager::CheckQuestDone(std::string_view questId) {
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr) {
        return false;
    }
    const QuestData* quest = nullptr;
    for (const QuestData& candidate : Quests()) {
        if (candidate.id == questId) {
            quest = &candidate;
            break;
        }
    }
    if (quest == nullptr) {
        return false;
    }
    // The goal is -1 once every step is completed, so a finished quest stops at the first test.
    // With goals 10 and 20 and a counter at 25, one call records step 0 and the next call step 1.
    const float goal = quest->GetCurrentGoal();
    if (goal <= 0 || GetQuestProgress(questId) < goal) {
        return false;
    }
    const int32_t step = quest->GetCurrentStep();
    // Keeps a step from being recorded twice.
    if (HasRecord(*save, questId, step)) {
        return false;
    }
    // Stored before the event goes out, so that a listener reading the save already finds the step
    // completed.
    save->questSaveData.push_back(
        std::make_shared<QuestSaveData>(QuestSaveData{std::string(questId), step, false}));
    EventBroker::ExecuteEvent(events::kQuestUpdate);
    return true;
}

void QuestManager::CheckQuestsForNotification() {
    bool claimable = false;
    for (const QuestData& quest : Quests()) {
        if (quest.IsClaimable()) {
            claimable = true;
            break;
        }
    }
    // Sent with false as well, while IncreaseQuestProgress only ever sends true.
    EventBroker::ExecuteEvent<bool>(events::kQuestClaimable, claimable);
}

}  // namespace morvale
