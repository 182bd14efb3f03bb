/*
 * Turns upgrades into rows of a container and returns their cells in the same order; a null
 * container gives none, and an upgrade whose template yields no cell is left out.
 */
#include "ui/ui_upgrade_list.h"

#include "data/upgrade_manager.h"
#include "platform/game_object.h"
#include "ui/ui_upgrade_cell.h"

namespace morvale {

std::vector<UIUpgradeCell*> FillUpgradeCells(const std::string& templateUpgradeCell,
                                             platform::GameObject* container,
                                             const std::vector<UpgradeData*>& upgrades) {
    std::vector<UIUpgradeCell*> cells;
    if (container == nullptr) {
        return cells;
    }
    // Only the old cells go: an offer at the head of the list stays.
    const std::vector<platform::GameObject*> children = container->children();
    // The loop runs over a copy of the child list, so destroying a child cannot disturb it.
    for (platform::GameObject* child : children) {
        if (child->GetComponent<UIUpgradeCell>() != nullptr) {
            platform::Destroy(child);
        }
    }
    for (UpgradeData* upgrade : upgrades) {
        platform::GameObject* object = platform::Instantiate(templateUpgradeCell, container);
        if (auto* cell = object != nullptr ? object->GetComponent<UIUpgradeCell>() : nullptr) {
            // The upgrade has to be in place before UpdateData, which returns at once without one.
            cell->_upgrade = upgrade;
            cell->UpdateData();
            cells.push_back(cell);
        }
    }
    return cells;
}

std::vector<UpgradeData*> UpgradesOf(std::string_view category) {
    return UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrades(category)
                                    : std::vector<UpgradeData*>{};
}

}  // namespace morvale
