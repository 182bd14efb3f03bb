#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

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

class PopupManager;

// Tells the player what was just received: every currency of the reward side by side (bolts,
// drops, badges), each with its picture, or the time boost; a tap anywhere closes it.
class UIPopupReward : public UIPopup {
  public:
    static UIPopupReward* Create(platform::GameObject& canvasObject, PopupManager& manager);

    // One thing received: its picture and what it says ("1500 Bolts").
    struct RewardLine {
        platform::Ref<platform::GameObject> root;
        platform::Ref<platform::ui::Image> icon;
        platform::Ref<platform::ui::Label> textTitle;
    };
    // Room for every currency at once; the lines a reward does not use are hidden.
    std::array<RewardLine, 3> lines;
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

    // What the shown lines say, in their order.
    std::vector<std::string> ShownTitles() const;

  private:
    struct Shown {
        std::string_view sprite;
        std::string title;
    };
    void ShowLines(const std::vector<Shown>& shown);
    void SetHeader(const char* key);
};

}  // namespace morvale
