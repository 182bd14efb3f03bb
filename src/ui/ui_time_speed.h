#pragma once

#include <cstdint>

#include "meta/ad_type.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;

enum class SpeedTimerState : int32_t { Idle = 0, Speed1 = 1, Speed2 = 2, None = 3 };

// The boost button at the side: during a wave it switches the 1.6 speed on and off while boost
// time lasts (the stock runs down in real seconds); between waves it opens the boost popup.
class UISidebarTimeSpeed : public platform::Component {
  public:
    // The boost button at the right edge of the screen, with its states.
    static UISidebarTimeSpeed* Create(platform::GameObject& canvas, PopupManager& manager);

    static constexpr float kBoostSpeed = 1.6f;

    platform::Ref<platform::ui::Button> button;
    platform::Ref<platform::GameObject> stateIdle;
    platform::Ref<platform::GameObject> stateSpeed1;
    platform::Ref<platform::GameObject> stateSpeed2;
    platform::Ref<platform::GameObject> stateNone;
    platform::Ref<platform::ui::Label> textTimerIdle;
    platform::Ref<platform::ui::Label> textTimerSpeed1;
    platform::Ref<platform::ui::Label> textTimerSpeed2;
    SpeedTimerState state = SpeedTimerState::Idle;

    void OnEnable() override;
    void OnDisable() override;

    void UpdateState();
    void SetState(SpeedTimerState newState);
    void UpdateTimer();
    void AddTimeSpeed();
    void ToggleSpeed();
    void OpenTimePopup();

  private:
    platform::Routine TimeSpeedCountDown();
    platform::RoutineHandle _timer;
    bool _counting = false;
};

// Where boost time is got between waves: once for free, then for drops or for watching an
// advertisement. Every boost gained is shown in the reward popup.
class UIPopupTimeSpeed : public UIPopup {
  public:
    // The popup, closed, on the canvas; the manager finds it as its boost popup.
    static UIPopupTimeSpeed* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<platform::ui::Button> buttonBuy;
    platform::Ref<platform::GameObject> goButtonBuy;
    platform::Ref<platform::ui::Label> priceBuy;
    // The advertisement's option; its object is goButtonAd.
    platform::Ref<platform::ui::Button> buttonAd;
    platform::Ref<platform::GameObject> goButtonAd;
    platform::Ref<platform::GameObject> goButtonClaim;
    platform::Ref<platform::ui::Label> timer;
    platform::Ref<platform::ui::Label> textDescription;

    void OnEnable() override;
    void OnDisable() override;

    bool CanAfford() const;
    void CheckIfClaimed();
    // The advertisement's option shows while one is loaded, once the free boost is taken.
    void CheckIfAdIsAvailable(AdType adType);
    void UpdateTime();
    void Buy();
    void Claim();
    void ShowAd();
    void ClaimTimeReward(AdType adType);
    void AddTimeSpeed();
    // Shows the options after the free boost with the advertisement's among them, whatever is
    // loaded or claimed (the gallery's picture).
    void PreviewAdOffer();
};

}  // namespace morvale
