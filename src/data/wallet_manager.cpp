#include "data/wallet_manager.h"

#include <algorithm>
#include <cmath>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/save_data.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"

namespace morvale {

namespace {

bool Has(float SaveData::*balance, float amount) {
    SaveData* save = DataManager::CurrentSave();
    return save != nullptr && amount <= save->*balance;
}

// `changed`, if given, receives how much the balance really moved.
bool Add(float SaveData::*balance, float amount, float* changed = nullptr) {
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr || std::isnan(amount)) {
        return false;
    }
    // However a reward is reckoned, the balance that goes into the save game stays a number
    // within reach: a loss stops at nothing, a gain at the cap.
    const float before = save->*balance;
    save->*balance = std::clamp(save->*balance + amount, 0.0f, WalletManager::kMaxBalance);
    if (changed != nullptr) {
        *changed = save->*balance - before;
    }
    EventBroker::ExecuteEvent(events::kWalletUpdate);
    return true;
}

bool SpendFrom(float SaveData::*balance, float amount) {
    SaveData* save = DataManager::CurrentSave();
    // A negative price would pay the buyer.
    if (save == nullptr || !(amount >= 0 && amount <= save->*balance)) {
        return false;
    }
    save->*balance -= amount;
    EventBroker::ExecuteEvent(events::kWalletUpdate);
    return true;
}

}  // namespace

platform::Ref<WalletManager> WalletManager::Instance;

void WalletManager::Awake() {
    SetupSingleton(this, Instance, false);
}

bool WalletManager::HasBolts(float amount) const {
    return Has(&SaveData::bolts, amount);
}

bool WalletManager::HasDrops(float amount) const {
    return Has(&SaveData::drops, amount);
}

bool WalletManager::HasBadges(float amount) const {
    return Has(&SaveData::badges, amount);
}

bool WalletManager::CanAfford(const Cost& cost) const {
    return HasBolts(cost.bolts) && HasDrops(cost.drops) && HasBadges(cost.badges);
}

void WalletManager::AddBolts(float amount) {
    // Only a gain animates the counter; a zero or negative change just refreshes it.
    float gained = 0;
    if (Add(&SaveData::bolts, amount, &gained) && amount > 0) {
        EventBroker::ExecuteEvent(events::kWalletBolts);
    }
    // What was really earned, for the statistics.
    if (gained > 0) {
        EventBroker::ExecuteEvent(events::kWalletBoltsEarned, gained);
    }
}

void WalletManager::AddDrops(float amount) {
    if (Add(&SaveData::drops, amount) && amount > 0) {
        EventBroker::ExecuteEvent(events::kWalletDrops);
    }
}

void WalletManager::AddBadges(float amount) {
    if (!Add(&SaveData::badges, amount)) {
        return;
    }
    EventBroker::ExecuteEvent(events::kWalletBadges);
    // Badges are what the library prices in, so a change may light up its notification.
    CanAffordLibraryUpgrade();
}

void WalletManager::SpendBolts(float amount) {
    if (SpendFrom(&SaveData::bolts, amount) && amount > 0) {
        EventBroker::ExecuteEvent(events::kWalletBoltsSpent, amount);
    }
}

void WalletManager::SpendDrops(float amount) {
    SpendFrom(&SaveData::drops, amount);
}

void WalletManager::SpendBadges(float amount) {
    SpendFrom(&SaveData::badges, amount);
}

void WalletManager::Spend(const Cost& cost) {
    SpendBolts(cost.bolts);
    SpendDrops(cost.drops);
    SpendBadges(cost.badges);
}

void WalletManager::CanAffordLibraryUpgrade() {
    bool affordable = false;
    if (UpgradeManager::Instance) {
        for (UpgradeData* upgrade : UpgradeManager::Instance->GetUpgrades("library")) {
            if (!upgrade->IsMax() && CanAfford(upgrade->GetNextLevelCost())) {
                affordable = true;
                break;
            }
        }
    }
    EventBroker::ExecuteEvent<bool>(events::kLibraryUpgrade, affordable);
}

}  // namespace morvale
