#pragma once

#include <cstdint>
#include <vector>

#include "data/daily_reward_calendar.h"
#include "meta/ad_type.h"
#include "platform/component.h"
#include "platform/date_time.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Label;
class RectTransform;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;

// One day of the calendar: its label, and a mark for a claimed day or the day to claim.
class UICellDay : public platform::Component {
  public:
    platform::Ref<platform::GameObject> stateCompleted;
    platform::Ref<platform::GameObject> stateActive;
    platform::Ref<platform::ui::Label> textDay;
    platform::Ref<platform::ui::Label> textCompletedDay;
    platform::Ref<platform::ui::Label> textActiveDay;
    // The day as the player counts it, from 1.
    int32_t dayNumber = 1;

    DayState state() const { return _state; }
    void Setup(DayState state);
    void UpdateData();

  private:
    DayState _state = DayState::Unavailable;
};

// The seven-day calendar of daily rewards. Once every 24 hours the next day's reward may be
// claimed, or doubled by watching an advertisement; in between the popup counts down to the next
// claim. Days go strictly in order, a missed day is not lost, and after the seventh the calendar
// starts again.
class UIPopupDailyReward : public UIPopup {
  public:
    static UIPopupDailyReward* Create(platform::GameObject& canvasObject, PopupManager& manager);

    // The clock the calendar follows: the local one, or a test's.
    platform::DateTime (*now)() = &platform::DateTime::Now;

    platform::Ref<platform::ui::RectTransform> arrows;
    std::vector<platform::Ref<UICellDay>> dayCells;
    std::vector<float> arrowPosition;
    platform::Ref<platform::ui::Label> textTimer;
    platform::Ref<platform::GameObject> rewardBolts;
    platform::Ref<platform::GameObject> rewardDrops;
    platform::Ref<platform::ui::Label> textRewardBolts;
    platform::Ref<platform::ui::Label> textRewardDrops;
    platform::Ref<platform::GameObject> doubleRewardButton;
    // Offered only while the day's reward may be claimed.
    platform::Ref<platform::ui::Button> claimButton;

    int32_t day() const { return _day; }
    bool IsClaimable() const { return _claimable; }

    void OnEnable() override;
    void OnDisable() override;

    void UpdateData();
    bool DailyRewardClaimed(int32_t day) const;
    void SetActive();
    void SetupReward();
    void ClaimReward();
    void DoubleReward();
    void ClaimDoubleReward(AdType adType);
    void Claim(int32_t day, float bolts, float drops);

  private:
    platform::Routine CountDown();
    void ShowTimer(bool shown);
    int32_t Days() const;

    int32_t _day = 0;
    bool _claimable = false;
    platform::RoutineHandle _countDown;
};

}  // namespace morvale
