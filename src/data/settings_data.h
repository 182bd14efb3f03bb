#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/language.h"
#include "data/ads_settings_data.h"

namespace morvale {

// Global tuning values. The tower values come in four sets: the plain tower and the three
// specialisations. Members marked "unused" are kept because the document carries them.
struct SettingsData {
    float startBolts = 0;
    float startDrops = 0;
    float buildTower = 0;  // construction work of a tower
    float buildHut = 0;
    float buildWall = 0;  // unused: a wall stands at once
    float hpHut = 0;
    float hpWall = 0;  // unused: wall hit points come from the "wall_hp" upgrade

    float towerDamage = 0;
    float towerRof = 0;
    float towerRange = 0;
    float towerCritical = 0;  // chance that a shot takes the target's whole remaining health
    float towerBulletSpeed = 2.5f;

    float towerSniperDamage = 0;
    float towerSniperRof = 0;
    float towerSniperRange = 0;
    float towerSniperPrice = 0;  // in drops
    float towerSniperCritical = 0;
    std::string towerSniperBuyTitle;        // unused
    std::string towerSniperBuyDescription;  // text key
    float towerSniperBulletSpeed = 5;

    float towerGunnerDamage = 0;
    float towerGunnerRof = 0;
    float towerGunnerRange = 0;
    float towerGunnerPrice = 0;
    float towerGunnerCritical = 0;
    std::string towerGunnerBuyTitle;  // unused
    std::string towerGunnerBuyDescription;
    float towerGunnerBulletSpeed = 2.5f;

    float towerBomberDamage = 0;
    float towerBomberRof = 0;
    float towerBomberRange = 0;
    float towerBomberDamageRadius = 0;  // unused
    float towerBomberPrice = 0;
    float towerBomberCritical = 0;
    std::string towerBomberBuyTitle;  // unused
    std::string towerBomberBuyDescription;
    float towerBomberBulletSpeed = 0.8f;

    // A bag vanishes at wave start once the wave number reaches its drop wave plus this;
    // 0 or less keeps bags for ever.
    int32_t bagDissapearWave = 2;
    // A document without "ads_settings" gets the defaults here rather than no settings at all.
    AdsSettingsData adSettings;
    std::vector<std::string> tooltipWorkers;  // text keys: at most one free worker, more
    std::string tooltipWave;                  // text key
    int32_t ratePopupAfterWave = 20;
    int32_t ratePopupRepeatIfNegative = 2;
    int32_t timeSpeedPrice = 1;      // drops
    int32_t timeSpeedDuration = 10;  // seconds
    std::vector<int32_t> additionalWallsForWaves;
    int32_t menuTroopsEnabledAtWave = 0;
    int32_t menuTowersEnabledAtWave = 0;
    int32_t menuTasksEnabledAtWave = 0;
    int32_t menuRewardEnabledAtWave = 0;
    int32_t menuLibraryEnabledAtWave = 0;
    std::vector<Language> languages;
};

}  // namespace morvale
