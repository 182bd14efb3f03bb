#pragma once

#include <array>
#include <string_view>

#include "data/cost.h"
#include "data/reward_data.h"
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

// Tells the player what was just received: one reward (drops before bolts, a badge before
// both, or the time boost) with its picture; a tap anywhere closes it.
class UIPopupReward : public UIPopup {
  public:
    static UIPopupReward* Create(platform::GameObject& canvasObject);

    platform::Ref<platform::ui::Image> icon;
    platform::Ref<platform::ui::Label> textTitle;
    platform::Ref<platform::ui::Label> textHeader;
    platform::Ref<platform::ui::Label> textTap;
    // Bolts, drops, a badge, the time boost.
    std::array<std::string_view, 4> icons;

    // Takes the rewards that the payers show, until it is destroyed.
    void Install();
    void OnDestroy() override;

    void Setup(const Cost& reward);
    void Setup(const RewardData& reward);
    void SetupTimeReward();
    void PlayOpenSound() override;

  private:
    void ShowWith(std::string_view sprite, const std::string& title);
    void SetHeader(const char* key);
};

}  // namespace morvale
