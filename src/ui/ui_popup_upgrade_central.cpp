#include "ui/ui_popup_upgrade_central.h"

#include "battlefield/hut.h"
#include "core/event_broker.h"
#include "data/upgrade_manager.h"
#include "ui/ui_upgrade_list.h"
#include "ui/ui_widgets.h"

namespace morvale {

void UIPopupUpgradeCentral::OnEnable() {
    SetupCells();
    EventBroker::ExecuteEvent("Library.Upgrade", false);
}

void UIPopupUpgradeCentral::SetupCells() {
    FillUpgradeCells(templateUpgradeCell, containerUpgrades.Get(), UpgradesOf("library"));
    SetShown(ad, false);
}

void UIPopupTroops::OnEnable() {
    EventBroker::RegisterEvent("Language.Changed", this, &UIPopupTroops::SetTranslations);
    SetTranslations();
    SetupCells();
}

void UIPopupTroops::OnDisable() {
    EventBroker::UnregisterEvent("Language.Changed", this, &UIPopupTroops::SetTranslations);
    UIPopup::OnDisable();
}

void UIPopupTroops::SetTranslations() {}

void UIPopupTroops::SetupCells() {
    FillUpgradeCells(templateUpgradeCell, containerUpgrades.Get(), UpgradesOf("troops"));
    SetShown(ad, false);
}

void UIPopupTowers::OnEnable() {
    SetupCells();
}

void UIPopupTowers::SetupCells() {
    FillUpgradeCells(templateUpgradeCell, containerUpgrades.Get(), UpgradesOf("towers"));
}

void UIPopupHut::Setup(Hut* hut) {
    _hut = hut;
    // The hut's own level; without a hut, the shared entry of the game data.
    UpgradeData* capacity = hut != nullptr ? hut->capacity() : nullptr;
    if (capacity == nullptr && UpgradeManager::Instance) {
        capacity = UpgradeManager::Instance->GetUpgrade("hut_capacity");
    }
    FillUpgradeCells(templateUpgradeCell, containerUpgrade.Get(),
                     capacity != nullptr ? std::vector<UpgradeData*>{capacity} : std::vector<UpgradeData*>{});
    Show();
}

}  // namespace morvale
