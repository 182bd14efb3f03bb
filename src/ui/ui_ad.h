#pragma once

#include <array>

#include "data/reward_data.h"
#include "meta/ad_type.h"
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

// The advertisement teaser: a small card at the side of the screen that offers a worker, drops
// or bolts for watching an advertisement, with a bar that runs down while the offer lasts (in
// real time, whatever the game speed). It closes when its time is over, when a wave starts and
// when any advertisement has been watched; only its own pays. While its own advertisement plays
// the offer holds: the bar stops and a close waits for the advertisement's end, so a reward
// watched in the offer's last seconds is paid.
class UIAd : public platform::Component {
  public:
    // Builds the hidden teaser under the canvas object.
    static UIAd* Create(platform::GameObject& canvasObject);

    // The pictures for bolts, drops and a worker, in that order.
    std::array<std::string_view, 3> icons;
    platform::Ref<platform::ui::Image> icon;
    platform::Ref<platform::ui::Label> textWatchAd;
    platform::Ref<platform::ui::Label> textReward;
    platform::Ref<platform::ui::Image> fillProgress;
    platform::Ref<platform::ui::Button> button;
    AdType adType = AdType::Basic;

    bool IsActive() const;
    const RewardData& rewardData() const { return _rewardData; }
    float timer() const { return _timer; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetTranslations();
    void Setup(const RewardData& rewardData, float time);
    // Shows the offer whether or not an advertisement is loaded (the gallery's picture).
    void Preview(const RewardData& rewardData, float time);
    void WatchAd();
    void GiveReward(AdType watched);
    void Close();
    // Its advertisement is on screen.
    bool watching() const { return _watching; }

  private:
    // Its advertisement ended without the reward (closed early, or failed to show).
    void OnAdEnded(AdType ended);

    RewardData _rewardData;
    bool _watching = false;
    bool _closeAfterAd = false;
    float _timer = 0;
    float _time = 0;
};

}  // namespace morvale
