/*
 * Builds one popup with two alternative bodies and fills it for either an upgrade level or a
 * special ability. Create lays out both bodies and hands the popup to the manager; each Setup
 * overload then opens it, shows its own body and hides the other. UpgradePopupSeam::Show reaches
 * the upgrade variant through the PopupManager instance.
 */
#include "ui/ui_popup_upgrade.h"

#include "core/game_translations.h"
#include "data/special_ability_data.h"
#include "data/upgrade_data.h"
#include "data/upgrade_popup_seam.h"
#include "data/visual_ids.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"
#include "ui/ui_upgrade_cell.h"
#include "ui/ui_widgets.h"

namespace morvale {

UIPopupUpgrade* UIPopupUpgrade::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    // MakePopup sets this through its last argument, so it has to run before anything is placed on
    // the body.
    GameObject* body = nullptr;
    auto* upgrade = MakePopup<UIPopupUpgrade>(canvas, "UpgradePopup", "", 720, &body);
    manager.upgradePopup = upgrade;
    upgrade->textHeader = TextAt(*body, "Header", kTop, {0, 24}, {700, 90}, kTitleSize, kAccent);
    upgrade->icon = Picture(*body, visual_ids::kIconTowerDamage, kTop, {0, 130}, {200, 200});
    // Occupies the same rectangle as the ability block below, so the two would overlap if both
    // were shown.
    GameObject* level = At("Upgrade", *body, kTop, {0, 350}, {kPopupWidth - 60, 330});
    upgrade->textUpgradeTitle = TextAt(*level, "Title", kTop, {0, 0}, {880, 80}, 46.0f);
    upgrade->textCurValue = TextAt(*level, "Current", kTop, {-250, 120}, {360, 100}, 52.0f, kMuted);
    Picture(*level, visual_ids::kUiArrow, kTop, {0, 130}, {90, 80});
    upgrade->textNextValue = TextAt(*level, "Next", kTop, {250, 120}, {360, 100}, 52.0f, kGreen);
    upgrade->upgradeState = level;
    GameObject* ability = At("Ability", *body, kTop, {0, 350}, {kPopupWidth - 60, 330});
    upgrade->textSpecialAbilityTitle = TextAt(*ability, "Title", kTop, {0, 0}, {880, 80}, 46.0f);
    upgrade->textSpecialAbilityDescription =
        TextAt(*ability, "Description", kTop, {0, 90}, {820, 200}, kBodySize, kMuted, false);
    upgrade->specialAbilityState = ability;
    return upgrade;
}

void UIPopupUpgrade::Setup(const UpgradeData& upgrade) {
    Show();
    // The popup is reused, so both blocks are set each time; otherwise one left by an earlier
    // special ability could stay visible.
    SetShown(upgradeState, true);
    SetShown(specialAbilityState, false);
    SetText(textHeader, GameTranslations::t("Upgrade"));
    if (icon) {
        // An icon named "bow" becomes "Icons/Upgrades/bow".
        icon->sprite = "Icons/Upgrades/" + upgrade.icon;
    }
    SetText(textUpgradeTitle, GameTranslations::t(upgrade.title));
    // Both numbers share this rounding and unit; "12" with unit "s" gives "12 <size=75%>s</size>",
    // the unit smaller than the number.
    const auto value = [&upgrade](double amount) {
        return GameTranslations::t("{0} <size=75%>{1}</size>", UIUpgradeCell::RoundValue(amount),
                                   UIUpgradeCell::Unit(upgrade.currency));
    };
    // Read at the time of the call: a later level change needs another Setup.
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
    // Without a manager or its popup the request is dropped, not kept for later.
    if (PopupManager::Instance && PopupManager::Instance->upgradePopup) {
        PopupManager::Instance->upgradePopup->Setup(upgrade);
    }
}

}  // namespace morvale
