#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/cost.h"

namespace morvale {

struct SpecialAbilitySaveData;

// A special ability of a tower specialisation. Every tower of that specialisation works on its
// own copy with `_building` set to its spot, so each tower keeps its own level.
//
// `_upgrade` is the save record this definition is bound to. Copying leaves it unbound, so a
// tower's copy never shares the level of the entry it was copied from; moving keeps it.
// Binding works as for upgrades: the first read of the level finds or makes the save record
// with the same id and building.
struct SpecialAbilityData {
    std::string id;
    std::string category;  // the specialisation in lower case: "sniper", "gunner", "bomber"
    std::string type;
    std::string title;        // text key
    std::string description;  // text key
    float duration = 0;       // seconds active
    float cooldown = 0;       // seconds before it can be used again
    float modifier = 0;
    std::string icon;
    int32_t boltStart = 0;
    int32_t boltStep = 0;
    int32_t dropsStart = 0;
    int32_t dropsStep = 0;

    int32_t _building = -1;  // -1 for the shared entry of the document
    // Binding on first read is part of reading the level, so const readers may bind.
    mutable std::shared_ptr<SpecialAbilitySaveData> _upgrade;

    SpecialAbilityData() = default;
    SpecialAbilityData(const SpecialAbilityData& other);
    SpecialAbilityData& operator=(const SpecialAbilityData& other);
    SpecialAbilityData(SpecialAbilityData&&) noexcept = default;
    SpecialAbilityData& operator=(SpecialAbilityData&&) noexcept = default;
    ~SpecialAbilityData() = default;

    int32_t GetLevel() const;
    // A special ability is bought once.
    bool IsMax() const;
    float CalculateUpgradeBolts(int32_t level) const;
    float CalculateUpgradeDrops(int32_t level) const;
    // Bolts and drops of the next level; special abilities cost no badges.
    Cost GetNextLevelCost() const;
    // Pays and gains the next level when the wallet affords it: raises "SpecialAbility." + id
    // with this ability and then plainly, logs "special_ability_" + id, and answers true.
    bool BuyIncrease();
    // The copy a tower works on; unbound, so it keeps a level of its own once `_building` is set.
    SpecialAbilityData Clone() const;

  private:
    SpecialAbilitySaveData* Record() const;
};

}  // namespace morvale
