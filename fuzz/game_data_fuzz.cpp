// Feeds arbitrary text to the game-data reader and to the checker behind --check-data, as a
// hostile data server or a damaged cache could. Neither may crash, hang or leak; a document the
// reader refuses must have at least one problem in the checker's list. A document the checker
// lets through is one the game plays (the game passes over any other), so what the game reckons
// from it must stay finite and within reach: the prices of every upgrade level, the values of the
// levels, an enemy's hit points and bolts in late waves, a wave's enemy count. How to build and
// run it: README.md, "Fuzzing".

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/cost.h"
#include "data/game_data_checker.h"
#include "data/game_data_reader.h"

namespace {

using morvale::GameData;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool Reachable(float value) {
    return std::isfinite(value) && value >= 0;
}

// Levels 1 to 64 and the last 64 up to the highest: the prices grow with the level, so the
// ends show what lies between.
std::vector<int32_t> SampleLevels(int32_t highest) {
    std::vector<int32_t> levels;
    for (int32_t level = 1; level <= std::min(highest, 64); ++level) {
        levels.push_back(level);
    }
    for (int32_t level = std::max(65, highest - 63); level <= highest; ++level) {
        levels.push_back(level);
    }
    return levels;
}

void RequirePlayable(const GameData& data) {
    float mostBoltsPerHitPoint = 0;
    for (const auto& upgrade : data.upgrades) {
        const float levels = (upgrade.max - upgrade.start) / upgrade.step;
        Require(levels >= 1 && levels <= 1e6f);
        const auto highest = static_cast<int32_t>(levels);
        for (int32_t level : SampleLevels(highest)) {
            Require(std::isfinite(upgrade.start + upgrade.step * static_cast<float>(level)));
            Require(Reachable(
                morvale::BoltsPrice(data.upgradeBolts, upgrade.boltStart, upgrade.boltStep, level)));
            Require(Reachable(
                morvale::DropsPrice(data.upgradeDrops, upgrade.dropsStart, upgrade.dropsStep, level)));
            Require(Reachable(
                morvale::BadgesPrice(data.upgradeBadges, upgrade.badgesStart, upgrade.badgesStep, level)));
        }
        if (upgrade.id == "upgrade_enemy_bolts") {
            mostBoltsPerHitPoint = std::max(mostBoltsPerHitPoint, upgrade.max / 100.0f);
        }
    }
    for (const auto& ability : data.specialAbilities) {
        Require(Reachable(morvale::BoltsPrice(data.upgradeBolts, ability.boltStart, ability.boltStep, 1)));
        Require(Reachable(morvale::DropsPrice(data.upgradeDrops, ability.dropsStart, ability.dropsStep, 1)));
    }
    // A kill pays hit points times the bolts upgrade: far into the game, still a number.
    for (const auto& enemy : data.enemies) {
        const float health = enemy.health + enemy.rate * 100000.0f;
        Require(std::isfinite(health) && health > 0);
        Require(std::isfinite(health * mostBoltsPerHitPoint));
        Require(std::isfinite(health * enemy.lootBoltValueMax));
    }
    for (const auto& wave : data.waves) {
        double enemies = 0;
        for (const auto& group : wave) {
            enemies += std::trunc(group[1]);
        }
        Require(enemies >= 1 && enemies <= 100000);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    morvale::GameDataReadResult read = morvale::ReadGameData(text, {.recordKeys = true});
    std::vector<std::string> problems = morvale::CheckGameData(text);
    Require(read.data || !problems.empty());
    if (read.data && problems.empty()) {
        RequirePlayable(read.data->gameData);
    }
    return 0;
}
