#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/daily_reward_data.h"
#include "data/enemy_data.h"
#include "data/quest_data.h"
#include "data/segment_data.h"
#include "data/settings_data.h"
#include "data/special_ability_data.h"
#include "data/tutorial_data.h"
#include "data/upgrade_data.h"

namespace morvale {

// Everything of the game-data document below its version.
struct GameData {
    SettingsData settings;
    std::vector<EnemyData> enemies;  // a wave names an enemy by its index here
    std::vector<UpgradeData> upgrades;
    std::vector<SegmentData> segments;
    // Per wave, its enemy groups; a group is enemy index, count, and optionally behaviour,
    // spawn position and the pause after it.
    std::vector<std::vector<std::vector<float>>> waves;
    std::vector<int32_t> waveDestroySpots;  // 1: the wave ends with the boss bomber
    std::vector<float> upgradeBolts;
    std::vector<float> upgradeDrops;
    std::vector<float> upgradeBadges;
    std::vector<DailyRewardData> dailyRewards;
    std::vector<float> badgesGoal;
    std::vector<SpecialAbilityData> specialAbilities;
    std::vector<QuestData> quests;
    std::vector<TutorialData> tutorialData;
    // language code, then text key, then the translated text (GameTranslations::Table)
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> translations;
};

}  // namespace morvale
