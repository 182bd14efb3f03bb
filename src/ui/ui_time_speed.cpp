#include "ui/ui_time_speed.h"

#include "battlefield/wave_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/save_data.h"
#include "data/visual_ids.h"
#include "data/wallet_manager.h"
#include "meta/ads_manager.h"
#include "meta/analytics_manager.h"
#include "meta/reward_popup_seam.h"
#include "meta/tutorial_manager.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/wait.h"
#include "ui/popup_manager.h"
#include "ui/ui_hud.h"
#include "ui/ui_layout.h"
#include "ui/ui_refusal.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {
namespace {

int32_t TimeSpeedPrice() {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? data->settings.timeSpeedPrice : 0;
}

bool TutorialRuns() {
    return TutorialManager::Instance && TutorialManager::Instance->TutorialMode();
}

int32_t TimeSpeedDuration() {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? data->settings.timeSpeedDuration : 0;
}

}  // namespace

// ---- sidebar

UISidebarTimeSpeed* UISidebarTimeSpeed::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* holder = Node("TimeSpeed", canvas, kTopRight, kTopRight, {-12, 320}, {150, 170});
    auto* side = holder->AddComponent<UISidebarTimeSpeed>();
    Button* button = MakeButton(
        *holder, "Button", kTop, {0, 0}, {150, 170}, kCard, [side] { side->OpenTimePopup(); }, 30.0f);
    side->button = button;
    Picture(*button->gameObject(), visual_ids::kUiTimeBoost, kTop, {0, 8}, {100, 100});
    const auto state = [button](std::string_view name, Color color, platform::Ref<Label>* text) {
        GameObject* object = Node(name, *button->gameObject(), kBottom, kBottom, {0, -6}, {140, 54});
        Fill(*object, color, 20.0f, false);
        Label* label = Text(*Stretched("Text", *object), 32.0f, color == kAccent ? kDark : kText);
        if (text != nullptr) {
            *text = label;
        } else {
            label->SetText("--:--");
        }
        return object;
    };
    side->stateIdle = state("Idle", kPanel, &side->textTimerIdle);
    side->stateSpeed1 = state("Off", kPanel, &side->textTimerSpeed1);
    side->stateSpeed2 = state("On", kAccent, &side->textTimerSpeed2);
    side->stateNone = state("Empty", kOverlay, nullptr);
    manager.BindKey("B", button, "Boost");
    return side;
}

void UISidebarTimeSpeed::OnEnable() {
    EventBroker::RegisterEvent(events::kAddTimeSpeed, this, &UISidebarTimeSpeed::AddTimeSpeed);
    EventBroker::RegisterEvent(events::kDataLoaded, this, &UISidebarTimeSpeed::UpdateState);
    EventBroker::RegisterEvent(events::kWaveStart, this, &UISidebarTimeSpeed::UpdateState);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &UISidebarTimeSpeed::UpdateState);
    EventBroker::RegisterEvent(events::kTutorialMode, this, &UISidebarTimeSpeed::UpdateState);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UISidebarTimeSpeed::UpdateState);
    UpdateState();
}

void UISidebarTimeSpeed::OnDisable() {
    EventBroker::UnregisterEvent(events::kAddTimeSpeed, this, &UISidebarTimeSpeed::AddTimeSpeed);
    EventBroker::UnregisterEvent(events::kDataLoaded, this, &UISidebarTimeSpeed::UpdateState);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &UISidebarTimeSpeed::UpdateState);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &UISidebarTimeSpeed::UpdateState);
    EventBroker::UnregisterEvent(events::kTutorialMode, this, &UISidebarTimeSpeed::UpdateState);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UISidebarTimeSpeed::UpdateState);
    _counting = false;
}

void UISidebarTimeSpeed::UpdateState() {
    const SaveData* save = DataManager::CurrentSave();
    const int32_t left = save != nullptr ? save->timerSpeed : 0;
    const bool wave = WaveSeam::WaveActive();
    // On top of the game speed the player chose.
    if (wave && left > 0 && save->speedBoost == 2) {
        platform::Time::SetTimeScale(kBoostSpeed * UITopBar::SpeedFactor());
        if (!_counting) {
            _counting = true;
            _timer = StartCoroutine(TimeSpeedCountDown());
        }
        SetState(SpeedTimerState::Speed2);
        return;
    }
    platform::Time::SetTimeScale(UITopBar::SpeedFactor());
    StopCoroutine(_timer);
    _counting = false;
    SetState(!wave ? SpeedTimerState::Idle : left > 0 ? SpeedTimerState::Speed1 : SpeedTimerState::None);
}

void UISidebarTimeSpeed::SetState(SpeedTimerState newState) {
    state = newState;
    // During the tutorial the boost is neither shown nor pressed.
    const bool shown = !TutorialRuns();
    if (button) {
        button->gameObject()->SetActive(shown);
    }
    SetShown(stateIdle, shown && state == SpeedTimerState::Idle);
    SetShown(stateSpeed1, shown && state == SpeedTimerState::Speed1);
    SetShown(stateSpeed2, shown && state == SpeedTimerState::Speed2);
    SetShown(stateNone, shown && state == SpeedTimerState::None);
    UpdateTimer();
}

void UISidebarTimeSpeed::UpdateTimer() {
    const SaveData* save = DataManager::CurrentSave();
    const int32_t left = save != nullptr ? save->timerSpeed : 0;
    SetText(textTimerIdle, left <= 0 ? GameTranslations::t("Boost") : Misc::ToTime(left, false));
    SetText(textTimerSpeed1, Misc::ToTime(left, false));
    SetText(textTimerSpeed2, Misc::ToTime(left, false));
}

// Counts real seconds: the boosted game speed does not shorten the boost.
platform::Routine UISidebarTimeSpeed::TimeSpeedCountDown() {
    UpdateTimer();
    while (true) {
        co_await platform::WaitForSecondsRealtime(1.0f);
        SaveData* save = DataManager::CurrentSave();
        if (save == nullptr) {
            break;
        }
        save->timerSpeed -= 1;
        UpdateTimer();
        if (save->timerSpeed <= 0) {
            save->timerSpeed = 0;
            platform::Time::SetTimeScale(UITopBar::SpeedFactor());
            _counting = false;
            UpdateState();
            co_return;
        }
    }
    _counting = false;
}

void UISidebarTimeSpeed::AddTimeSpeed() {
    if (AnalyticsManager::Instance) {
        AnalyticsManager::Instance->LogEvent("timespeed_add");
    }
    if (SaveData* save = DataManager::CurrentSave()) {
        save->timerSpeed += TimeSpeedDuration();
    }
    UpdateState();
}

void UISidebarTimeSpeed::ToggleSpeed() {
    if (SaveData* save = DataManager::CurrentSave()) {
        save->speedBoost = save->speedBoost == 2 ? 1 : 2;
    }
    UpdateState();
}

void UISidebarTimeSpeed::OpenTimePopup() {
    if (TutorialRuns()) {
        return;
    }
    if (!WaveSeam::WaveActive()) {
        if (PopupManager::Instance->timeSpeedPopup) {
            PopupManager::Instance->timeSpeedPopup->Show();
        }
        return;
    }
    const SaveData* save = DataManager::CurrentSave();
    if (save != nullptr && save->timerSpeed > 0 &&
        (state == SpeedTimerState::Speed1 || state == SpeedTimerState::Speed2)) {
        ToggleSpeed();
        return;
    }
    // No boost to switch on: said beside the button.
    if (button) {
        if (auto* rect = button->gameObject()->GetComponent<platform::ui::RectTransform>()) {
            if (auto* canvas = button->gameObject()->GetComponentInParent<platform::ui::Canvas>()) {
                const platform::ui::Rect area = rect->rect();
                const float scale = canvas->scaleFactor();
                UIRefusal::AtScreen(
                    GameTranslations::t("No boost time left"),
                    {(area.x + area.width * 0.5f) * scale, area.yMax() * scale + 100.0f * scale});
            }
        }
    }
}

// ---- popup

UIPopupTimeSpeed* UIPopupTimeSpeed::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* body = nullptr;
    auto* popup = MakePopup<UIPopupTimeSpeed>(canvas, "TimeSpeedPopup", "Boost", 900, &body);
    manager.timeSpeedPopup = popup;
    Picture(*body, visual_ids::kUiTimeBoost, kTop, {0, 130}, {180, 180});
    popup->timer = TextAt(*body, "Timer", kTop, {0, 320}, {400, 90}, 64.0f);
    popup->textDescription =
        TextAt(*body, "Description", kTop, {0, 420}, {820, 180}, kButtonSize, kText, false);
    // The ways to get boost time, side by side: the free claim first, afterwards drops and an
    // advertisement.
    GameObject* options = At("Options", *body, kBottom, {0, -60}, {kPopupWidth - 60, 140});
    auto* row = options->AddComponent<platform::ui::HorizontalLayoutGroup>();
    row->childAlignmentX = HorizontalAlignment::Center;
    row->controlChildSize = false;
    row->spacing = 30.0f;
    Button* claim = CaptionButton(*options, "Claim", "Claim", kTopLeft, {0, 0}, {420, 140}, kGreen,
                                  [popup] { popup->Claim(); });
    popup->goButtonClaim = claim->gameObject();
    manager.BindKey("Return", claim, "Claim");
    Label* price = nullptr;
    Button* buy = CaptionButton(
        *options, "Buy", "", kTopLeft, {0, 0}, {400, 140}, kAccent, [popup] { popup->Buy(); }, &price);
    price->gameObject()->GetComponent<platform::ui::RectTransform>()->Stretch(100, 4, 12, 4);
    Picture(*buy->gameObject(), visual_ids::kUiDrop, kLeft, {24, 0}, {70, 70});
    popup->priceBuy = price;
    popup->buttonBuy = buy;
    popup->goButtonBuy = buy->gameObject();
    manager.BindKey("Return", buy, "Buy");
    Label* watch = nullptr;
    Button* ad = CaptionButton(
        *options, "Ad", "WATCH AD", kTopLeft, {0, 0}, {400, 140}, kAccent, [popup] { popup->ShowAd(); },
        &watch);
    watch->gameObject()->GetComponent<platform::ui::RectTransform>()->Stretch(100, 4, 12, 4);
    watch->wrap = true;
    Picture(*ad->gameObject(), visual_ids::kUiAd, kLeft, {18, 0}, {80, 80});
    popup->buttonAd = ad;
    popup->goButtonAd = ad->gameObject();
    manager.BindKey("W", ad, "WATCH AD");
    ad->gameObject()->SetActive(false);
    return popup;
}

void UIPopupTimeSpeed::OnEnable() {
    EventBroker::RegisterEvent(events::kAdWatched, this, &UIPopupTimeSpeed::ClaimTimeReward);
    EventBroker::RegisterEvent(events::kAdLoaded, this, &UIPopupTimeSpeed::CheckIfAdIsAvailable);
    if (buttonBuy) {
        buttonBuy->interactable = CanAfford();
    }
    SetText(priceBuy, std::to_string(TimeSpeedPrice()));
    SetText(textDescription,
            GameTranslations::t(
                "Double Battle Speed for <color=yellow>{0} mins</color> Do you wish to purchase it?",
                Misc::ToTime(TimeSpeedDuration(), false)));
    CheckIfClaimed();
    CheckIfAdIsAvailable(AdType::Time);
    UpdateTime();
}

void UIPopupTimeSpeed::OnDisable() {
    EventBroker::UnregisterEvent(events::kAdWatched, this, &UIPopupTimeSpeed::ClaimTimeReward);
    EventBroker::UnregisterEvent(events::kAdLoaded, this, &UIPopupTimeSpeed::CheckIfAdIsAvailable);
    UIPopup::OnDisable();
}

bool UIPopupTimeSpeed::CanAfford() const {
    return WalletManager::Instance->HasDrops(static_cast<float>(TimeSpeedPrice()));
}

void UIPopupTimeSpeed::CheckIfClaimed() {
    const SaveData* save = DataManager::CurrentSave();
    const bool claimed = save != nullptr && save->claimedFreeBoost;
    SetShown(goButtonClaim, !claimed);
    SetShown(goButtonBuy, claimed);
    CheckIfAdIsAvailable(AdType::Time);
}

void UIPopupTimeSpeed::CheckIfAdIsAvailable(AdType) {
    const SaveData* save = DataManager::CurrentSave();
    const bool claimed = save != nullptr && save->claimedFreeBoost;
    SetShown(goButtonAd, claimed && AdsManager::Instance && AdsManager::Instance->IsAvailable());
}

void UIPopupTimeSpeed::UpdateTime() {
    const SaveData* save = DataManager::CurrentSave();
    SetText(timer, Misc::ToTime(save != nullptr ? save->timerSpeed : 0, false));
}

void UIPopupTimeSpeed::Claim() {
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr || save->claimedFreeBoost) {
        return;
    }
    save->claimedFreeBoost = true;
    AddTimeSpeed();
    CheckIfClaimed();
}

void UIPopupTimeSpeed::Buy() {
    if (!CanAfford()) {
        return;
    }
    WalletManager::Instance->SpendDrops(static_cast<float>(TimeSpeedPrice()));
    AddTimeSpeed();
    if (buttonBuy) {
        buttonBuy->interactable = CanAfford();
    }
}

void UIPopupTimeSpeed::ShowAd() {
    if (!AdsManager::Instance || !AdsManager::Instance->IsAvailable()) {
        return;
    }
    AdsManager::Instance->ShowAd(AdType::Time);
    SetShown(goButtonAd, false);
}

void UIPopupTimeSpeed::ClaimTimeReward(AdType adType) {
    if (adType == AdType::Time) {
        AddTimeSpeed();
    }
}

void UIPopupTimeSpeed::AddTimeSpeed() {
    EventBroker::ExecuteEvent(events::kAddTimeSpeed);
    UpdateTime();
    RewardPopupSeam::ShowTimeBoost();
}

void UIPopupTimeSpeed::PreviewAdOffer() {
    SetShown(goButtonClaim, false);
    SetShown(goButtonBuy, true);
    SetShown(goButtonAd, true);
}

}  // namespace morvale
