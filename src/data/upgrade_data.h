#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/cost.h"

namespace morvale {

struct UpgradeSaveData;

// An upgrade of the document: its value grows by `step` per level from `start` up to `max`, and
// each level costs entries of the price tables picked by the start/step indices.
//
// `_upgrade` is the save record this definition is bound to. A copy is made for a building
// (which then sets `_building`) and must keep its own level, so copying leaves `_upgrade`
// unbound: the copy binds to its own record on first use. Moving keeps the binding.
//
// The level lives in the data manager's save game: the first read binds the definition to the
// record with its id and building, making a level-0 record when there is none. Without a data
// manager the level reads 0 and nothing can be raised; without game data every price is 0.
struct UpgradeData {
    std::string id;
    std::string category;  // "library", "towers", "troops"; "hut" for the hut capacity
    std::string icon;
    std::string title;     // text key
    std::string currency;  // unit shown after the value
    int32_t boltStart = 0;
    int32_t boltStep = 0;
    int32_t dropsStart = 0;
    int32_t dropsStep = 0;
    int32_t badgesStart = 0;
    int32_t badgesStep = 0;
    float start = 0;  // value at level 0
    float step = 0;   // added per level
    float max = 0;    // value at the highest level

    int32_t _building = -1;  // -1 for the shared entry of the document
    // Binding on first read is part of reading the level, so const readers may bind.
    mutable std::shared_ptr<UpgradeSaveData> _upgrade;

    UpgradeData() = default;
    UpgradeData(const UpgradeData& other);
    UpgradeData& operator=(const UpgradeData& other);
    UpgradeData(UpgradeData&&) noexcept = default;
    UpgradeData& operator=(UpgradeData&&) noexcept = default;
    ~UpgradeData() = default;

    int32_t GetLevel() const;
    // The level whose value reaches `max`: (max − start) / step, whole levels only.
    int32_t MaxLevel() const;
    bool IsMax() const;
    float GetValue() const;
    float GetNextLevelValue() const;
    float CalculateUpgrade(int32_t level) const;
    float CalculateUpgradeBolts(int32_t level) const;
    float CalculateUpgradeDrops(int32_t level) const;
    float CalculateUpgradeBadge(int32_t level) const;
    Cost GetNextLevelCost() const;
    // Pays the next level when the wallet affords it and gains it; otherwise nothing. It does
    // not look at IsMax: the popups offer the purchase only below the highest level.
    void BuyIncrease();
    // Gains one level without paying (also the free levels that rewards grant): shows the upgrade
    // popup, raises "Upgrade." + id with this upgrade and then plainly, plays the upgrade sound
    // and logs "upgrade_" + id.
    void UpgradeLevel();
    // The copy a building works on; unbound, so it keeps a level of its own once `_building` is set.
    UpgradeData Clone() const;

  private:
    UpgradeSaveData* Record() const;
};

}  // namespace morvale
