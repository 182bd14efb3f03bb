#pragma once

#include "platform/ref.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Image;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;
struct SpecialAbilityData;
struct UpgradeData;

// Confirms a purchase: an upgrade level with the value before and after, or a special ability
// with its title and description.
class UIPopupUpgrade : public UIPopup {
  public:
    // The popup, closed, on the canvas; the manager finds it as its upgrade popup.
    static UIPopupUpgrade* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<platform::ui::Image> icon;
    platform::Ref<platform::ui::Label> textHeader;
    platform::Ref<platform::GameObject> upgradeState;
    platform::Ref<platform::GameObject> specialAbilityState;
    platform::Ref<platform::ui::Label> textUpgradeTitle;
    platform::Ref<platform::ui::Label> textCurValue;
    platform::Ref<platform::ui::Label> textNextValue;
    platform::Ref<platform::ui::Label> textSpecialAbilityTitle;
    platform::Ref<platform::ui::Label> textSpecialAbilityDescription;

    void Setup(const UpgradeData& upgrade);
    void Setup(const SpecialAbilityData& specialAbility);
};

}  // namespace morvale
