#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"

namespace morvale::platform {
class GameObject;
}

namespace morvale {

class UIUpgradeCell;
struct UpgradeData;

// Rebuilds a list of upgrade cells: the old cells go, one new cell from the template per
// upgrade, in list order after whatever else the list holds, each showing its upgrade.
std::vector<UIUpgradeCell*> FillUpgradeCells(const std::string& templateUpgradeCell,
                                             platform::GameObject* container,
                                             const std::vector<UpgradeData*>& upgrades);
// The upgrades of a category, none without an upgrade manager.
std::vector<UpgradeData*> UpgradesOf(std::string_view category);

}  // namespace morvale
