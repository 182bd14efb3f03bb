#pragma once

#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

struct SpecialAbilityData;
struct UpgradeData;

// Finds the document's upgrades and special abilities by id or category. The entries it hands
// out belong to the loaded game data and stay valid until the game data is loaded again.
// Without loaded game data it finds nothing. A single instance of the game scene.
class UpgradeManager : public platform::Component {
  public:
    static platform::Ref<UpgradeManager> Instance;

    void Awake() override;

    // The first upgrade with this id, or nullptr.
    UpgradeData* GetUpgrade(std::string_view name) const;
    // In document order: "library", "towers", "troops", "hut".
    std::vector<UpgradeData*> GetUpgrades(std::string_view category) const;
    SpecialAbilityData* GetSpecialAbility(std::string_view name) const;
    // In document order: "sniper", "gunner", "bomber".
    std::vector<SpecialAbilityData*> GetSpecialAbilities(std::string_view category) const;
};

}  // namespace morvale
