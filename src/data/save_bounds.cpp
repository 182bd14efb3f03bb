#include "data/save_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/game_data.h"
#include "data/save_data.h"
#include "platform/date_time.h"

namespace morvale {
namespace {

void Bound(int32_t& value, int32_t low, int32_t high) {
    value = std::clamp(value, low, std::max(low, high));
}

// Not a number, or below nothing, is nothing.
void Bound(float& value, float high) {
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, high);
}

}  // namespace

void SaveBounds::ToPlayable(SaveData& save) {
    Bound(save.exp, kMaxAmount);
    Bound(save.expLevel, 0, kMaxCount);
    Bound(save.wave, 0, kMaxCount);
    Bound(save.wallsRemaining, 0, kMaxCount);
    Bound(save.timerSpeed, 0, kMaxCount);
    Bound(save.timeTotal, kMaxAmount);
    // Counted up at every start.
    Bound(save.appStarts, 0, std::numeric_limits<int32_t>::max() - 1);
    if (save.speedBoost != 2) {
        save.speedBoost = 1;
    }
    // A reward taken in the future (a clock turned back, a hostile file) was taken now: its
    // waiting time would otherwise never end.
    const platform::DateTime now = platform::DateTime::Now();
    for (platform::DateTime* taken :
         {&save.workerReward, &save.libraryReward, &save.lastDailyRewardClaimed}) {
        *taken = std::min(*taken, now);
    }
    for (const auto& counter : save.questCounterSaveData) {
        if (counter) {
            Bound(counter->current, kMaxAmount);
        }
    }
}

void SaveBounds::ToGameData(SaveData& save, const GameData& gameData) {
    ToPlayable(save);
    const auto lastSegment = static_cast<int32_t>(gameData.segments.size()) - 1;
    Bound(save.segmentSpawned, 0, lastSegment);
    Bound(save.segmentUnlocked, 0, lastSegment);
    for (const auto& record : save.upgradeSaveData) {
        if (!record) {
            continue;
        }
        const auto upgrade =
            std::find_if(gameData.upgrades.begin(), gameData.upgrades.end(),
                         [&record](const UpgradeData& data) { return data.id == record->id; });
        // A level of an upgrade this document does not have is kept for the one that has it.
        Bound(record->level, 0, upgrade != gameData.upgrades.end() ? upgrade->MaxLevel() : kMaxCount);
    }
    // The calendar counts its claimed days: they are the first ones, each once; a full week
    // begins again, as a claim of its last day does.
    const auto days = static_cast<int32_t>(gameData.dailyRewards.size());
    if (days > 0) {
        const auto claimed = static_cast<int32_t>(save.dailyRewardsClaimed.size());
        save.dailyRewardsClaimed.clear();
        for (int32_t day = 0; claimed < days && day < claimed; ++day) {
            save.dailyRewardsClaimed.push_back(day);
        }
    }
    // A special ability is bought once: its level is 0 or 1.
    for (const auto& record : save.specialAbilitySaveData) {
        if (record) {
            Bound(record->level, 0, 1);
        }
    }
}

}  // namespace morvale
