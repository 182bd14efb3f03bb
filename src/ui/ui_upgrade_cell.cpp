#include "ui/ui_upgrade_cell.h"

#include <cmath>
#include <string>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "data/upgrade_data.h"
#include "data/wallet_manager.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui/ui_widgets.h"

namespace morvale {

void UIUpgradeCell::OnEnable() {
    EventBroker::RegisterEvent(events::kWalletUpdate, this, &UIUpgradeCell::CanAfford);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIUpgradeCell::UpdateData);
}

void UIUpgradeCell::OnDisable() {
    EventBroker::UnregisterEvent(events::kWalletUpdate, this, &UIUpgradeCell::CanAfford);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIUpgradeCell::UpdateData);
}

void UIUpgradeCell::Setup(UpgradeData* upgrade) {
    _upgrade = upgrade;
    UpdateData();
}

double UIUpgradeCell::RoundValue(double value) {
    return std::nearbyint(value * 100.0) / 100.0;
}

std::string UIUpgradeCell::Unit(const std::string& currency) {
    if (!currency.empty() && currency.front() == ' ') {
        const size_t first = currency.find_first_not_of(' ');
        const size_t last = currency.find_last_not_of(' ');
        if (first == std::string::npos) {
            return " ";
        }
        return " " + GameTranslations::t(currency.substr(first, last - first + 1));
    }
    return GameTranslations::t(currency);
}

void UIUpgradeCell::UpdateData() {
    if (_upgrade == nullptr) {
        return;
    }
    if (icon) {
        icon->sprite = "Icons/Upgrades/" + _upgrade->icon;
    }
    SetText(textLevel, GameTranslations::t("Lvl {0}", _upgrade->GetLevel() + 1));
    SetText(textTitle, GameTranslations::t(_upgrade->title));
    const double cur = RoundValue(_upgrade->GetValue());
    const double next = RoundValue(_upgrade->GetNextLevelValue());
    const double inc = RoundValue(next - cur);
    const std::string unit = Unit(_upgrade->currency);
    SetText(textCurValue, GameTranslations::t("{0} <size=75%>{1}</size>", cur, unit));
    SetText(textIncValue, GameTranslations::t("{0}{1} <size=75%>{2}</size>",
                                              std::string(inc >= 0 ? "+" : "-"), std::fabs(inc), unit));
    _cost = _upgrade->GetNextLevelCost();
    ShowPrice(costBolts, textCostBolts, _cost.bolts);
    ShowPrice(costDrops, textCostDrops, _cost.drops);
    ShowPrice(costBadges, textCostBadges, _cost.badges);
    CanAfford();
    SetText(textBuyWorker, GameTranslations::t(buyCaption));
}

void UIUpgradeCell::CanAfford() {
    if (buttonBuy && _upgrade != nullptr) {
        buttonBuy->interactable =
            !_upgrade->IsMax() && WalletManager::Instance && WalletManager::Instance->CanAfford(_cost);
    }
}

void UIUpgradeCell::BuyUpgrade() {
    if (_upgrade == nullptr) {
        return;
    }
    _upgrade->BuyIncrease();
    UpdateData();
}

}  // namespace morvale
