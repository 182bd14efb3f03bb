/*
 * Looks up upgrades and special abilities by scanning the lists of the loaded game data. The data
 * is fetched anew on each call and nothing is cached here. The pointers lead into the data's own
 * vectors, so a change made through them reaches the shared entries.
 */
#include "data/upgrade_manager.h"

#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/special_ability_data.h"
#include "data/upgrade_data.h"

namespace morvale {
namespace {

// Of two entries with the same id the first is found. The loop must take references, or the
// address returned would be that of a local copy.
template <class Entry>
Entry* FindById(std::vector<Entry>& entries, std::string_view id) {
    for (Entry& entry : entries) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

// Returns an empty vector when nothing matches. Adding entries to the list may move them and leave
// these pointers dangling.
template <class Entry>
std::vector<Entry*> FindByCategory(std::vector<Entry>& entries, std::string_view category) {
    std::vector<Entry*> found;
    for (Entry& entry : entries) {
        if (entry.category == category) {
            found.push_back(&entry);
        }
    }
    return found;
}

}  // namespace

platform::Ref<UpgradeManager> UpgradeManager::Instance;

void UpgradeManager::Awake() {
    SetupSingleton(this, Instance, false);
}

UpgradeData* UpgradeManager::GetUpgrade(std::string_view name) const {
    GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? FindById(data->upgrades, name) : nullptr;
}

std::vector<UpgradeData*> UpgradeManager::GetUpgrades(std::string_view category) const {
    GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? FindByCategory(data->upgrades, category) : std::vector<UpgradeData*>{};
}

SpecialAbilityData* UpgradeManager::GetSpecialAbility(std::string_view name) const {
    GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? FindById(data->specialAbilities, name) : nullptr;
}

std::vector<SpecialAbilityData*> UpgradeManager::GetSpecialAbilities(std::string_view category) const {
    GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? FindByCategory(data->specialAbilities, category)
                           : std::vector<SpecialAbilityData*>{};
}

}  // namespace morvale
