#pragma once

#include "data/cost.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

struct UpgradeData;

// The row of every upgrade list: icon, title, level, the value now and what the next level
// adds, its price in up to three currencies and the buy button.
class UIUpgradeCell : public platform::Component {
  public:
    // Registers the "UpgradeCell" template every upgrade list fills itself with.
    static void RegisterTemplate();

    platform::Ref<platform::ui::Image> icon;
    platform::Ref<platform::ui::Label> textTitle;
    platform::Ref<platform::ui::Label> textLevel;
    platform::Ref<platform::ui::Label> textCurValue;
    platform::Ref<platform::ui::Label> textIncValue;
    platform::Ref<platform::GameObject> costBolts;
    platform::Ref<platform::GameObject> costDrops;
    platform::Ref<platform::GameObject> costBadges;
    platform::Ref<platform::ui::Label> textCostBolts;
    platform::Ref<platform::ui::Label> textCostDrops;
    platform::Ref<platform::ui::Label> textCostBadges;
    platform::Ref<platform::ui::Label> textBuyWorker;
    platform::Ref<platform::ui::Button> buttonBuy;

    UpgradeData* _upgrade = nullptr;
    Cost _cost;

    // The caption the buy button is translated from.
    std::string buyCaption = "Upgrade";

    void OnEnable() override;
    void OnDisable() override;

    void Setup(UpgradeData* upgrade);
    void UpdateData();
    void CanAfford();
    void BuyUpgrade();

    // A value as the lists show it: two decimals, halves to the even neighbour.
    static double RoundValue(double value);
    // The unit after a value: a leading blank in the data keeps one blank before the
    // translated unit.
    static std::string Unit(const std::string& currency);
};

}  // namespace morvale
