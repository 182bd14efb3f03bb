#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/building_save_data.h"
#include "data/quest_counter_save_data.h"
#include "data/quest_save_data.h"
#include "data/special_ability_save_data.h"
#include "data/upgrade_save_data.h"
#include "data/worker_save_data.h"
#include "platform/date_time.h"

namespace morvale {

// The player's save game. The members are in the order in which the save file holds them.
// The record lists hold shared records: an upgrade keeps its record across appends to the list.
struct SaveData {
    // None for a new player; made at the first load.
    std::optional<std::string> userId;
    float bolts = 0;
    float drops = 20;
    float badges = 0;
    float exp = 0;
    int32_t expLevel = 0;
    int32_t wave = 0;
    int32_t segmentSpawned = 0;
    int32_t segmentUnlocked = 0;
    bool userInited = false;
    int32_t appStarts = 0;
    float timeTotal = 0;
    int32_t wallsRemaining = 0;
    // 60 means 60 frames per second, anything else the platform default.
    int32_t performance = -1;
    bool allowMusic = true;
    bool allowSound = true;
    bool showRange = true;
    std::optional<std::string> currentLanguage;
    bool claimedFreeBoost = false;
    int32_t rateShowedAt = 0;
    bool ratePositive = false;
    platform::DateTime workerReward;
    platform::DateTime libraryReward;
    int32_t speedBoost = 1;
    int32_t timerSpeed = 0;
    std::vector<int32_t> dailyRewardsClaimed;
    std::vector<int32_t> finishedTutorial;
    std::vector<int32_t> destroyedSpots;
    platform::DateTime lastDailyRewardClaimed;
    std::vector<std::shared_ptr<UpgradeSaveData>> upgradeSaveData;
    std::vector<std::shared_ptr<SpecialAbilitySaveData>> specialAbilitySaveData;
    std::vector<std::shared_ptr<QuestSaveData>> questSaveData;
    std::vector<std::shared_ptr<QuestCounterSaveData>> questCounterSaveData;
    std::vector<std::shared_ptr<BuildingSaveData>> buildingSaveData;
    std::vector<std::shared_ptr<WorkerSaveData>> workerSaveData;

    // Equal values: records are compared by content, not by identity; date-times by ticks.
    friend bool operator==(const SaveData& a, const SaveData& b);
};

}  // namespace morvale
