/*
 * Works out an upgrade's level, value and prices, and raises the level. Level reads go through
 * Record, which binds the definition to a save record once and then reuses it; value and next
 * price follow from that level and the definition's own numbers. A purchase runs from price to
 * wallet check to payment to UpgradeLevel, which changes the record before it raises the events,
 * so listeners read the new level.
 */
#include "data/upgrade_data.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/sound_seam.h"
#include "data/analytics_seam.h"
#include "data/data_manager.h"
#include "data/level_record_binding.h"
#include "data/upgrade_popup_seam.h"
#include "data/upgrade_save_data.h"
#include "data/wallet_manager.h"

namespace morvale {
// The members are listed by hand because `_upgrade` must be left out. A field added to the struct
// has to be added here too, or copies lose it.
UpgradeData::UpgradeData(const UpgradeData& other)
    : id(other.id),
      category(other.category),
      icon(other.icon),
      title(other.title),
      currency(other.currency),
      boltStart(other.boltStart),
      boltStep(other.boltStep),
      dropsStart(other.dropsStart),
      dropsStep(other.dropsStep),
      badgesStart(other.badgesStart),
      badgesStep(other.badgesStep),
      start(other.start),
      step(other.step),
      max(other.max),
      _building(other._building) {}

// Builds an unbound copy and moves it in, so the target drops its earlier binding. Assigning an
// entry to itself is skipped, which keeps the binding.
UpgradeData& UpgradeData::operator=(const UpgradeData& other) {
    if (this != &other) {
        *this = UpgradeData(other);
    }
    return *this;
}

UpgradeSaveData* UpgradeData::Record() const {
    if (_upgrade) {
        return _upgrade.get();
    }
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr) {
        return nullptr;
    }
    _upgrade = BindLevelRecord(save->upgradeSaveData, id, _building);
    return _upgrade.get();
}

int32_t UpgradeData::GetLevel() const {
    const UpgradeSaveData* record = Record();
    // A damaged save's negative level is no level (its next level would cost nothing), and the
    // last one stops where one more cannot be counted.
    return record != nullptr ? std::clamp(record->level, 0, std::numeric_limits<int32_t>::max() - 1) : 0;
}

// The cast drops the fraction: from 10 to 20 in steps of 3 gives 3.33, so 3. A step of 0 cannot be
// divided by and counts as level 0, which makes IsMax true at once.
int32_t UpgradeData::MaxLevel() const {
    if (step == 0) {
        return 0;
    }
    return static_cast<int32_t>((max - start) / step);
}

bool UpgradeData::IsMax() const {
    return GetLevel() >= MaxLevel();
}

float UpgradeData::GetValue() const {
    return CalculateUpgrade(GetLevel());
}

float UpgradeData::GetNextLevelValue() const {
    return CalculateUpgrade(GetLevel() + 1);
}

// Does not stop at `max`: start 10 and step 2.5 give 17.5 at level 3.
float UpgradeData::CalculateUpgrade(int32_t level) const {
    return start + step * static_cast<float>(level);
}

float UpgradeData::CalculateUpgradeBolts(int32_t level) const {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? BoltsPrice(data->upgradeBolts, boltStart, boltStep, level) : 0;
}

float UpgradeData::CalculateUpgradeDrops(int32_t level) const {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? DropsPrice(data->upgradeDrops, dropsStart, dropsStep, level) : 0;
}

float UpgradeData::CalculateUpgradeBadge(int32_t level) const {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? BadgesPrice(data->upgradeBadges, badgesStart, badgesStep, level) : 0;
}

// Prices are asked for the level to be gained: at level 2 they are those of level 3.
Cost UpgradeData::GetNextLevelCost() const {
    const int32_t next = GetLevel() + 1;
    return Cost(CalculateUpgradeBolts(next), CalculateUpgradeDrops(next), CalculateUpgradeBadge(next));
}

void UpgradeData::BuyIncrease() {
    WalletManager* wallet = WalletManager::Instance.Get();
    if (wallet == nullptr) {
        return;
    }
    const Cost cost = GetNextLevelCost();
    if (!wallet->CanAfford(cost)) {
        return;
    }
    wallet->Spend(cost);
    UpgradeLevel();
}

void UpgradeData::UpgradeLevel() {
    UpgradeSaveData* record = Record();
    if (record == nullptr) {
        return;
    }
    UpgradePopupSeam::Show(*this);
    // Counts from the clamped level, not the stored one: a record holding -3 becomes 1, and the
    // addition cannot overflow.
    record->level = GetLevel() + 1;
    const std::string eventName = std::string(events::kUpgradePrefix) + id;
    // Huts take the upgrade itself; towers, walls and workers only need to hear that it changed.
    EventBroker::ExecuteEvent<UpgradeData>(eventName, *this);
    EventBroker::ExecuteEvent(eventName);
    SoundSeam::PlaySoundClip("ui-upgrade-general");
    AnalyticsSeam::Event("upgrade_" + id);
}

UpgradeData UpgradeData::Clone() const {
    return UpgradeData(*this);
}

}  // namespace morvale
