#include "ui/ui_popup_upgrade.h"

#include "core/game_translations.h"
#include "data/special_ability_data.h"
#include "data/upgrade_data.h"
#include "data/upgrade_popup_seam.h"
#include "platform/ui/image.h"
#include "ui/popup_manager.h"
#include "ui/ui_upgrade_cell.h"
#include "ui/ui_widgets.h"

namespace morvale {

void UIPopupUpgrade::Setup(const UpgradeData& upgrade) {
    Show();
    SetShown(upgradeState, true);
    SetShown(specialAbilityState, false);
    SetText(textHeader, GameTranslations::t("Upgrade"));
    if (icon) {
        icon->sprite = "Icons/Upgrades/" + upgrade.icon;
    }
    SetText(textUpgradeTitle, GameTranslations::t(upgrade.title));
    const auto value = [&upgrade](double amount) {
        return GameTranslations::t("{0} <size=75%>{1}</size>", UIUpgradeCell::RoundValue(amount),
                                   UIUpgradeCell::Unit(upgrade.currency));
    };
    SetText(textCurValue, value(upgrade.GetValue()));
    SetText(textNextValue, value(upgrade.GetNextLevelValue()));
}

void UIPopupUpgrade::Setup(const SpecialAbilityData& specialAbility) {
    Show();
    SetShown(upgradeState, false);
    SetShown(specialAbilityState, true);
    SetText(textHeader, GameTranslations::t("Special Ability"));
    if (icon) {
        icon->sprite = "Icons/Upgrades/" + specialAbility.icon;
    }
    SetText(textSpecialAbilityTitle, GameTranslations::t(specialAbility.title));
    SetText(textSpecialAbilityDescription, GameTranslations::t(specialAbility.description));
}

void UpgradePopupSeam::Show(const UpgradeData& upgrade) {
    if (PopupManager::Instance && PopupManager::Instance->upgradePopup) {
        PopupManager::Instance->upgradePopup->Setup(upgrade);
    }
}

}  // namespace morvale
