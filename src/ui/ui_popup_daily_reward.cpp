/*
 * Builds the daily reward popup in code and runs its claim cycle. Create lays out the cells, the
 * arrow and the buttons and leaves the popup hidden; enabling it registers the events and calls
 * UpdateData, which reads the save and the clock. If a claim is due, SetActive opens it, otherwise
 * CountDown waits and then calls SetActive itself. A plain claim goes from ClaimReward to Claim; a
 * doubled one goes through an advertisement and comes back as an event in ClaimDoubleReward. Claim
 * records and pays, then runs UpdateData again, so _day follows from the save and is not advanced
 * by hand.
 */
#include "ui/ui_popup_daily_reward.h"

#include <string>
#include <utility>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "core/sound_seam.h"
#include "data/cost.h"
#include "data/data_manager.h"
#include "data/visual_ids.h"
#include "data/wallet_manager.h"
#include "meta/ads_manager.h"
#include "meta/analytics_manager.h"
#include "meta/reward_popup_seam.h"
#include "platform/game_object.h"
#include "platform/ui/layout_group.h"
#include "platform/wait.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"

namespace morvale {

using namespace ui_layout;
using namespace ui_style;
using platform::GameObject;

namespace {

// Cells step down by 110 + 14 = 124 units from 190: day 1 sits at 190, day 3 at 438 and day 7 at
// 934.
constexpr float kCellHeight = 110.0f;
constexpr float kCellGap = 14.0f;
constexpr float kFirstCellY = 190.0f;

void ShowExactly(const platform::Ref<GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

void UICellDay::Setup(DayState state) {
    _state = state;
    UpdateData();
}

// Create calls this before any Setup, while the state is still Unavailable, so a new cell starts
// with both marks off.
void UICellDay::UpdateData() {
    if (textDay) {
        textDay->SetText(GameTranslations::t("Day {0}", dayNumber));
    }
    ShowExactly(stateActive, _state == DayState::Active);
    ShowExactly(stateCompleted, _state == DayState::Completed);
}

UIPopupDailyReward* UIPopupDailyReward::Create(platform::GameObject& canvasObject, PopupManager& manager) {
    GameObject* root = GameObject::Create("PopupDailyReward", &canvasObject);
    root->AddComponent<platform::ui::RectTransform>()->Stretch();
    Fill(*root, kShade, 0.0f);
    auto* popup = root->AddComponent<UIPopupDailyReward>();
    GameObject* card = At("Card", *root, kCentre, {0, 0}, {900, 1480});
    card->GetComponent<platform::ui::RectTransform>()->KeepInside(16.0f);
    Fill(*card, kPanel, 36.0f);
    // The title keeps clear of the close button in the corner (30 + 90 units from the edge):
    // a longer word ("Tägliche Belohnungen") grows smaller, it does not run under the button.
    Translate(*Text(*At("Header", *card, kTop, {0, 80}, {620, 90}), 60.0f, kAccent), "Daily Rewards");
    Button* close = MakeButton(
        *card, "Close", kTopRight, {-30, 30}, {90, 90}, kAccent, [popup] { popup->Close(); }, 28.0f);
    Picture(*close->gameObject(), visual_ids::kUiClose, kCentre, {0, 0}, {56, 56});

    const GameData* game = DataManager::CurrentGameData();
    // The number of cells is fixed here. Without game data, or with an empty reward list, the
    // calendar still gets kDays cells, but without reward icons, and UpdateData leaves them alone
    // as long as Days() is 0.
    const size_t days = game != nullptr && !game->dailyRewards.empty()
                            ? game->dailyRewards.size()
                            : static_cast<size_t>(DailyRewardCalendar::kDays);
    for (size_t i = 0; i < days; ++i) {
        const float y = kFirstCellY + static_cast<float>(i) * (kCellHeight + kCellGap);
        // UpdateData looks this height up by the cell's index to place the arrow, so arrowPosition
        // and dayCells must grow together.
        popup->arrowPosition.push_back(y);
        GameObject* cell = At("Day" + std::to_string(i + 1), *card, kTop, {40, y}, {640, kCellHeight});
        Fill(*cell, kCard, 22.0f);
        auto* day = cell->AddComponent<UICellDay>();
        day->textDay = Text(*At("Text", *cell, kLeft, {30, 0}, {200, 80}), kButtonSize);
        day->textDay->horizontal = platform::ui::HorizontalAlignment::Left;
        day->dayNumber = static_cast<int32_t>(i + 1);
        const GameData* data = DataManager::CurrentGameData();
        if (data != nullptr && i < data->dailyRewards.size()) {
            // Every currency the day pays, side by side at the right of the cell.
            const DailyRewardData& reward = data->dailyRewards[i];
            GameObject* pays = At("Reward", *cell, kRight, {-20, 0}, {400, 80});
            auto* row = pays->AddComponent<platform::ui::HorizontalLayoutGroup>();
            row->childAlignmentX = platform::ui::HorizontalAlignment::Right;
            row->controlChildSize = false;
            row->spacing = 10.0f;
            // A currency the day does not pay gets no entry, so the row holds no gap. Two entries
            // take 190 + 10 + 190 = 390 of the 400 units.
            for (const auto& [sprite, amount] : {std::pair{visual_ids::kUiBolt, reward.bolts},
                                                 std::pair{visual_ids::kUiDrop, reward.drops}}) {
                if (amount <= 0) {
                    continue;
                }
                GameObject* pay = At("Pay", *pays, kTopLeft, {0, 0}, {190, 80});
                Picture(*pay, sprite, kLeft, {0, 0}, {64, 64});
                platform::ui::Label* text = Text(*At("Amount", *pay, kLeft, {72, 0}, {118, 70}), 38.0f);
                text->horizontal = platform::ui::HorizontalAlignment::Left;
                text->SetText(Misc::ToMoney(amount, false));
            }
        }
        GameObject* done = At("Completed", *cell, kBottomLeft, {0, 0}, {0, 0});
        done->GetComponent<platform::ui::RectTransform>()->Stretch();
        Fill(*done, kDoneCover, 22.0f, false);
        Picture(*done, visual_ids::kUiCheck, kRight, {-50, 0}, {70, 70});
        day->stateCompleted = done;
        GameObject* active = At("Active", *cell, kBottomLeft, {0, 0}, {0, 0});
        active->GetComponent<platform::ui::RectTransform>()->Stretch(-6, -6, -6, -6);
        Fill(*active, kChosen, 26.0f, false);
        day->stateActive = active;
        day->UpdateData();
        popup->dayCells.push_back(day);
    }
    GameObject* marker = At("Arrow", *card, kTop, {-330, kFirstCellY}, {70, 70});
    PictureOn(*marker, visual_ids::kUiArrow);
    popup->arrows = marker->GetComponent<platform::ui::RectTransform>();

    // Today's reward and the ways to take it, or the time to wait.
    GameObject* bolts = At("RewardBolts", *card, kBottom, {-120, -330}, {220, 90});
    Picture(*bolts, visual_ids::kUiBolt, kLeft, {0, 0}, {80, 80});
    popup->textRewardBolts = Text(*At("Text", *bolts, kRight, {0, 0}, {130, 80}), kHeadingSize);
    popup->rewardBolts = bolts;
    GameObject* drops = At("RewardDrops", *card, kBottom, {120, -330}, {220, 90});
    Picture(*drops, visual_ids::kUiDrop, kLeft, {0, 0}, {80, 80});
    popup->textRewardDrops = Text(*At("Text", *drops, kRight, {0, 0}, {130, 80}), kHeadingSize);
    popup->rewardDrops = drops;
    popup->claimButton = MakeButton(
        *card, "Claim", kBottom, {-180, -200}, {320, 100}, kAccent, [popup] { popup->ClaimReward(); }, 28.0f);
    Translate(*ButtonCaption(*popup->claimButton, 8, 0), "Claim");
    Button* twice = MakeButton(
        *card, "Double", kBottom, {180, -200}, {320, 100}, kAccent, [popup] { popup->DoubleReward(); },
        28.0f);
    Translate(*ButtonCaption(*twice, 8, 0), "Double it!");
    popup->doubleRewardButton = twice->gameObject();
    popup->textTimer = Text(*At("Timer", *card, kBottom, {0, -90}, {700, 80}), kHeadingSize);
    root->SetActive(false);
    manager.dailyRewardPopup = popup;
    return popup;
}

// An advertisement that loads or ends and a change of language all alter what an open popup shows.
// The UpdateData at the end catches up with whatever changed while it was hidden.
void UIPopupDailyReward::OnEnable() {
    EventBroker::RegisterEvent(events::kAdWatched, this, &UIPopupDailyReward::ClaimDoubleReward);
    EventBroker::RegisterEvent<AdType>(events::kAdLoaded, this, &UIPopupDailyReward::SetupReward);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIPopupDailyReward::UpdateData);
    UpdateData();
}

// Mirrors OnEnable: a handler registered there must be taken out here, or its event would go on
// reaching a hidden popup.
void UIPopupDailyReward::OnDisable() {
    UIPopup::OnDisable();
    EventBroker::UnregisterEvent(events::kAdWatched, this, &UIPopupDailyReward::ClaimDoubleReward);
    EventBroker::UnregisterEvent<AdType>(events::kAdLoaded, this, &UIPopupDailyReward::SetupReward);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIPopupDailyReward::UpdateData);
}

// Gives 0 without game data, which UpdateData takes as nothing to show; unlike Create it does not
// fall back to kDays.
int32_t UIPopupDailyReward::Days() const {
    const GameData* game = DataManager::CurrentGameData();
    return game != nullptr ? static_cast<int32_t>(game->dailyRewards.size()) : 0;
}

bool UIPopupDailyReward::DailyRewardClaimed(int32_t day) const {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr && DailyRewardCalendar::IsClaimed(*save, day);
}

void UIPopupDailyReward::UpdateData() {
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr || Days() == 0) {
        return;
    }
    // _day is an index into dailyRewards and counts from 0, while the dayNumber on a cell counts
    // from 1.
    _day = DailyRewardCalendar::Day(*save, Days());
    for (size_t i = 0; i < dayCells.size(); ++i) {
        if (!dayCells[i]) {
            continue;
        }
        DayState state = DailyRewardCalendar::StateOf(*save, static_cast<int32_t>(i), Days());
        dayCells[i]->Setup(state);
        // The arrow moves only to an Active cell; if no cell is Active it stays where it was. For
        // the third day, index 2, it goes to height 438.
        if (state == DayState::Active && arrows && i < arrowPosition.size()) {
            // Beside the day's cell.
            arrows->anchoredPosition = {-330 - 5, arrowPosition[i]};
        }
    }
    // Lowered first, so that it is true below only if SetActive has raised it.
    _claimable = false;
    if (DataManager::Instance->CanClaimDaily(now())) {
        SetActive();
    } else {
        // A claim or a change of language can lead here while a countdown is running. Stopping the
        // old one leaves a single routine writing the timer.
        StopCoroutine(_countDown);
        _countDown = StartCoroutine(CountDown());
    }
    if (claimButton) {
        claimButton->interactable = _claimable;
    }
    // SetActive has already done this when a claim is due; the countdown branch needs it to write
    // the reward of _day and to hide the double button.
    SetupReward();
}

void UIPopupDailyReward::ShowTimer(bool shown) {
    if (textTimer) {
        textTimer->gameObject()->SetActive(shown);
    }
}

platform::Routine UIPopupDailyReward::CountDown() {
    for (;;) {
        // Fetched again on each pass, so that no pointer to the save is held across the one-second
        // wait.
        const SaveData* save = DataManager::CurrentSave();
        if (save == nullptr || DataManager::Instance->CanClaimDaily(now())) {
            break;
        }
        ShowTimer(true);
        if (textTimer) {
            double left =
                DailyRewardCalendar::SecondsToNext(*save, now(), DataManager::Instance->TimeReward());
            textTimer->SetText(GameTranslations::t("Next reward in") + " " +
                               DailyRewardCalendar::FormatCountdown(left));
        }
        co_await platform::WaitForSeconds(1.0f);
    }
    // UpdateData does not run again when the time is up, so the waiting popup is opened for
    // claiming from here.
    SetActive();
}

void UIPopupDailyReward::SetActive() {
    // Must be set before SetupReward, which reads it to decide on the double button.
    _claimable = true;
    if (claimButton) {
        claimButton->interactable = true;
    }
    ShowTimer(false);
    SetupReward();
    SoundSeam::PlaySoundClip("sfx-reward-animation");
}

// Relies on the _day that UpdateData has set. It also handles kAdLoaded, so the double button can
// appear in an open popup once an advertisement is available.
void UIPopupDailyReward::SetupReward() {
    const GameData* game = DataManager::CurrentGameData();
    if (game == nullptr || _day < 0 || _day >= static_cast<int32_t>(game->dailyRewards.size())) {
        return;
    }
    const DailyRewardData& today = game->dailyRewards[static_cast<size_t>(_day)];
    // A currency that pays 0 hides its whole group; the label inside is still written below, but
    // unseen.
    ShowExactly(rewardBolts, today.bolts > 0);
    ShowExactly(rewardDrops, today.drops > 0);
    if (textRewardBolts) {
        textRewardBolts->SetText(Misc::ToMoney(today.bolts, false));
    }
    if (textRewardDrops) {
        textRewardDrops->SetText(Misc::ToMoney(today.drops, false));
    }
    ShowExactly(doubleRewardButton,
                _claimable && AdsManager::Instance && AdsManager::Instance->IsAvailable());
}

void UIPopupDailyReward::ClaimReward() {
    const GameData* game = DataManager::CurrentGameData();
    if (!_claimable || game == nullptr || DailyRewardClaimed(_day) ||
        _day >= static_cast<int32_t>(game->dailyRewards.size())) {
        return;
    }
    // The reward and the day are copied before Claim, because Claim ends in UpdateData, which may
    // move _day on. The log must name the day just paid, counted from 0.
    const DailyRewardData today = game->dailyRewards[static_cast<size_t>(_day)];
    const int32_t day = _day;
    Claim(day, today.bolts, today.drops);
    if (AnalyticsManager::Instance) {
        AnalyticsManager::Instance->LogEvent("claim_daily", "daily", day);
    }
}

// Pays nothing itself: the reward follows when kAdWatched reaches ClaimDoubleReward.
void UIPopupDailyReward::DoubleReward() {
    if (_claimable && AdsManager::Instance && AdsManager::Instance->IsAvailable()) {
        AdsManager::Instance->ShowAd(AdType::Daily);
    }
}

void UIPopupDailyReward::ClaimDoubleReward(AdType adType) {
    const GameData* game = DataManager::CurrentGameData();
    // Everything is checked again because the reward may have been claimed since the advertisement
    // was asked for, and advertisements of other types raise the same event. A day of 10 bolts and
    // 2 drops then pays 20 and 4.
    if (adType != AdType::Daily || !_claimable || game == nullptr || DailyRewardClaimed(_day) ||
        _day >= static_cast<int32_t>(game->dailyRewards.size())) {
        return;
    }
    const DailyRewardData today = game->dailyRewards[static_cast<size_t>(_day)];
    const int32_t day = _day;
    Claim(day, 2 * today.bolts, 2 * today.drops);
    if (AnalyticsManager::Instance) {
        AnalyticsManager::Instance->LogEvent("claim_daily", "daily_double", day);
    }
}

// Does not check whether a claim is due; ClaimReward and ClaimDoubleReward do that before they
// call it. Without a save nothing is recorded or paid.
void UIPopupDailyReward::Claim(int32_t day, float bolts, float drops) {
    (void)day;
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    EventBroker::ExecuteEvent<bool>(events::kDailyAvailable, false);
    // Has to come before UpdateData, which works out the day and the next claim time from the
    // save.
    DailyRewardCalendar::RecordClaim(*save, now(), Days());
    WalletManager::Instance->AddBolts(bolts);
    WalletManager::Instance->AddDrops(drops);
    RewardPopupSeam::Show(Cost(bolts, drops, 0));
    UpdateData();
}

}  // namespace morvale
