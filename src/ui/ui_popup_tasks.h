#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;
struct QuestData;
struct QuestStepData;

// One task of the list: its stage's icon, the translated goal, a progress bar with
// "progress/goal", the reward of the step shown and the claim button, lit with a mark while a
// finished step waits to be claimed.
class UITaskCell : public platform::Component {
  public:
    platform::Ref<platform::ui::Image> icon;
    platform::Ref<platform::ui::Label> textTitle;
    platform::Ref<platform::ui::Label> textProgress;
    platform::Ref<platform::ui::Image> fillProgress;
    // The reward of the step shown: its first currency, and below it the second when the step
    // pays both (bolts first).
    platform::Ref<platform::ui::Label> textReward;
    platform::Ref<platform::ui::Image> iconReward;
    platform::Ref<platform::GameObject> rewardSecond;
    platform::Ref<platform::ui::Label> textRewardSecond;
    platform::Ref<platform::ui::Image> iconRewardSecond;
    platform::Ref<platform::ui::Label> textClaimReward;
    // Bolts, drops.
    std::array<std::string_view, 2> rewardIcons;
    platform::Ref<platform::ui::Button> buttonClaim;
    platform::Ref<platform::GameObject> iconNotification;

    const std::string& questId() const { return _questId; }

    void OnEnable() override;
    void OnDisable() override;

    void Setup(const QuestData& quest);
    void UpdateData();
    void SetupReward(const QuestStepData& questStep);
    void ClaimReward();

  private:
    // The quest as the quest manager holds it now (none when it is gone).
    const QuestData* Quest() const;

    // Kept by id: the quest manager's list is the one owner of the quests.
    std::string _questId;
};

// The list of every task in the quest manager's order, built anew each time it opens.
class UIPopupTasks : public UIPopup {
  public:
    static UIPopupTasks* Create(platform::GameObject& canvasObject, PopupManager& manager);

    platform::Ref<platform::GameObject> containerTasks;

    void OnEnable() override;

    void SetupCells();
};

}  // namespace morvale
