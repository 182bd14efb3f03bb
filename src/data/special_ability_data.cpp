/*
 * Prices and sells a special ability, whose level lives in a record of the save game rather than
 * in the ability itself. Record finds that record on first use and keeps it; the level, the next
 * cost and the purchase all go through it. A purchase takes the cost from the wallet, raises the
 * level and then announces it by events and analytics.
 */
#include "data/special_ability_data.h"

#include <string>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "data/analytics_seam.h"
#include "data/data_manager.h"
#include "data/level_record_binding.h"
#include "data/special_ability_save_data.h"
#include "data/wallet_manager.h"

namespace morvale {
// Leaves out _upgrade, so a copy starts unbound and looks up its record by id when its level is
// first needed.
SpecialAbilityData::SpecialAbilityData(const SpecialAbilityData& other)
    : id(other.id),
      category(other.category),
      type(other.type),
      title(other.title),
      description(other.description),
      duration(other.duration),
      cooldown(other.cooldown),
      modifier(other.modifier),
      icon(other.icon),
      boltStart(other.boltStart),
      boltStep(other.boltStep),
      dropsStart(other.dropsStart),
      dropsStep(other.dropsStep),
      _building(other._building) {}

SpecialAbilityData& SpecialAbilityData::operator=(const SpecialAbilityData& other) {
    if (this != &other) {
        *this = SpecialAbilityData(other);
    }
    return *this;
}

SpecialAbilitySaveData* SpecialAbilityData::Record() const {
    if (_upgrade) {
        return _upgrade.get();
    }
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr) {
        return nullptr;
    }
    // Kept after the first successful lookup, even from const callers. Without a save nothing is
    // kept, so a later call tries again.
    _upgrade = BindLevelRecord(save->specialAbilitySaveData, id, _building);
    return _upgrade.get();
}

int32_t SpecialAbilityData::GetLevel() const {
    const SpecialAbilitySaveData* record = Record();
    return record != nullptr ? record->level : 0;
}

// One purchase is the maximum: level 0 is still for sale, level 1 is not.
bool SpecialAbilityData::IsMax() const {
    return GetLevel() > 0;
}

float SpecialAbilityData::CalculateUpgradeBolts(int32_t level) const {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? BoltsPrice(data->upgradeBolts, boltStart, boltStep, level) : 0;
}

float SpecialAbilityData::CalculateUpgradeDrops(int32_t level) const {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? DropsPrice(data->upgradeDrops, dropsStart, dropsStep, level) : 0;
}

// At level 0 this is the price of level 1. It follows the record, so the answer changes as soon as
// a purchase raises the level.
Cost SpecialAbilityData::GetNextLevelCost() const {
    const int32_t next = GetLevel() + 1;
    return Cost(CalculateUpgradeBolts(next), CalculateUpgradeDrops(next), 0);
}

bool SpecialAbilityData::BuyIncrease() {
    WalletManager* wallet = WalletManager::Instance.Get();
    SpecialAbilitySaveData* record = Record();
    if (wallet == nullptr || record == nullptr) {
        return false;
    }
    // Worked out once, before the level rises, so the sum checked is the sum spent. Every way to
    // fail comes before Spend, so a refused purchase changes neither wallet nor level.
    const Cost cost = GetNextLevelCost();
    if (!wallet->CanAfford(cost)) {
        return false;
    }
    wallet->Spend(cost);
    record->level += 1;
    const std::string eventName = std::string(events::kSpecialAbilityPrefix) + id;
    // The same name is raised twice, with the ability and without arguments, for listeners of
    // either form. Both come after the level has risen.
    EventBroker::ExecuteEvent<SpecialAbilityData>(eventName, *this);
    EventBroker::ExecuteEvent(eventName);
    AnalyticsSeam::Event("special_ability_" + id);
    return true;
}

SpecialAbilityData SpecialAbilityData::Clone() const {
    return SpecialAbilityData(*this);
}

}  // namespace morvale
