/*
 * Builds the row of an upgrade list as a template and keeps it in step with the upgrade it is
 * given. UpdateData reads the upgrade, writes the labels and stores the next level's cost;
 * CanAfford then sets the buy button from that stored cost, so a wallet event needs no full
 * redraw. A purchase runs through the same UpdateData. Until an upgrade is set, all of these do
 * nothing.
 */
#include "ui/ui_upgrade_cell.h"

#include <cmath>
#include <string>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "data/upgrade_data.h"
#include "data/visual_ids.h"
#include "data/wallet_manager.h"
#include "platform/game_object.h"
#include "platform/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {

void UIUpgradeCell::RegisterTemplate() {
    using namespace ui_layout;
    using namespace ui_style;
    platform::Templates::Register("UpgradeCell", [](GameObject& root) {
        root.AddComponent<platform::ui::RectTransform>()->sizeDelta = {kPopupWidth - 60, 190};
        Fill(root, kCard, 24.0f);
        auto* cell = root.AddComponent<UIUpgradeCell>();
        cell->icon = Picture(root, visual_ids::kIconTowerDamage, kLeft, {20, 0}, {130, 130});
        // The title keeps clear of the level; the button is wide enough for the longer words of
        // "Upgrade" ("Verbesserung", "Amélioration").
        cell->textTitle = TextAt(root, "Title", kTopLeft, {170, 16}, {330, 60}, kButtonSize, kText, true,
                                 HorizontalAlignment::Left);
        cell->textLevel = TextAt(root, "Level", kTopLeft, {510, 16}, {125, 60}, 32.0f, kAccent, true,
                                 HorizontalAlignment::Right);
        cell->textCurValue = TextAt(root, "Value", kTopLeft, {170, 78}, {250, 50}, kBodySize, kText, false,
                                    HorizontalAlignment::Left);
        cell->textIncValue = TextAt(root, "Increase", kTopLeft, {430, 78}, {210, 50}, kBodySize, kGreen, true,
                                    HorizontalAlignment::Left);
        GameObject* prices = At("Prices", root, kTopLeft, {170, 128}, {500, 56});
        cell->costBolts = Price(*prices, visual_ids::kUiBolt, 0, cell->textCostBolts);
        cell->costDrops = Price(*prices, visual_ids::kUiDrop, 165, cell->textCostDrops);
        cell->costBadges = Price(*prices, visual_ids::kUiBadge, 330, cell->textCostBadges);
        // CaptionButton hands its label back through a plain pointer, so a local takes it before
        // the field does.
        Label* caption = nullptr;
        cell->buttonBuy = CaptionButton(
            root, "Buy", "", kRight, {-20, 0}, {230, 110}, kAccent, [cell] { cell->BuyUpgrade(); }, &caption);
        cell->textBuyWorker = caption;
    });
}

void UIUpgradeCell::OnEnable() {
    // Both handlers check for a null upgrade, so the cell may listen before it is given one.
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

// Scales to hundredths, rounds and scales back: 1.256 becomes 125.6, then 126, then 1.26. A half
// such as 0.125 gives 12.5, then 12, then 0.12 in the default rounding mode.
double UIUpgradeCell::RoundValue(double value) {
    return std::nearbyint(value * 100.0) / 100.0;
}

std::string UIUpgradeCell::Unit(const std::string& currency) {
    // The blanks are cut off before the lookup so that the key is the bare unit: " m" looks up
    // "m". Blanks alone give one blank without a lookup, and a unit with no leading blank is
    // looked up as it stands.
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
    // The gain comes from the two rounded values so that the shown numbers add up: 1.004 and 1.016
    // show as 1 and 1.02 with a gain of 0.02, where the raw difference would show 0.01. Rounding
    // once more removes the noise of the subtraction.
    const double inc = RoundValue(next - cur);
    const std::string unit = Unit(_upgrade->currency);
    SetText(textCurValue, GameTranslations::t("{0} <size=75%>{1}</size>", cur, unit));
    // Sign and size are written apart, so a drop of 0.5 has one minus, and no change reads as +0.
    SetText(textIncValue, GameTranslations::t("{0}{1} <size=75%>{2}</size>",
                                              std::string(inc >= 0 ? "+" : "-"), std::fabs(inc), unit));
    // Must be stored before CanAfford runs, which compares the wallet with it.
    _cost = _upgrade->GetNextLevelCost();
    ShowPrice(costBolts, textCostBolts, _cost.bolts);
    ShowPrice(costDrops, textCostDrops, _cost.drops);
    ShowPrice(costBadges, textCostBadges, _cost.badges);
    CanAfford();
    SetText(textBuyWorker, GameTranslations::t(buyCaption));
}

void UIUpgradeCell::CanAfford() {
    if (buttonBuy && _upgrade != nullptr) {
        // At the highest level the button stays off, however full the wallet is.
        buttonBuy->interactable = !_upgrade->IsMax() && WalletManager::Instance->CanAfford(_cost);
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
