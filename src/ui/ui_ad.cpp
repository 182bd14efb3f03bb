/*
 * Builds the offer card, counts its time down and pays for a watched advertisement. Setup hands
 * the offer to Preview once the ads manager reports one available; Preview stores the reward,
 * activates the card and starts the timer that Update drains. _watching links the rest: while it
 * is set Update stands still and Close only notes _closeAfterAd. The advertisement events clear it
 * again, after which GiveReward closes the card and OnAdEnded closes it only if a close was held
 * back.
 */
#include "ui/ui_ad.h"

#include <algorithm>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "core/sound_seam.h"
#include "data/visual_ids.h"
#include "meta/ads_manager.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {

using namespace ui_layout;
using namespace ui_style;

namespace {
// The editor text of the button, which is its translation key.
constexpr const char* kWatchAdKey = "WATCH AD";
}  // namespace

UIAd* UIAd::Create(platform::GameObject& canvasObject) {
    platform::GameObject* card = At("AdTeaser", canvasObject, {1.0f, 0.38f}, {-20, 0}, {360, 300});
    Fill(*card, kPanel, 28.0f);
    auto* teaser = card->AddComponent<UIAd>();
    teaser->icons = {visual_ids::kUiBolt, visual_ids::kUiDrop, visual_ids::kUiWorker};

    platform::GameObject* picture = At("Icon", *card, kTop, {0, 12}, {100, 100});
    teaser->icon = PictureOn(*picture, visual_ids::kUiBolt);
    platform::GameObject* reward = At("Reward", *card, kTop, {0, 116}, {330, 56});
    teaser->textReward = Text(*reward, 38.0f);

    teaser->button = MakeButton(
        *card, "Watch", kBottom, {0, -36}, {300, 76}, kAccent, [teaser] { teaser->WatchAd(); }, 28.0f);
    Label* caption = ButtonCaption(*teaser->button, 8, 0);
    teaser->textWatchAd = caption;
    caption->SetText(kWatchAdKey);

    platform::GameObject* bar = At("Progress", *card, kBottom, {0, -12}, {300, 12});
    auto* fill = Fill(*bar, kAccent, 6.0f);
    fill->type = platform::ui::Image::Type::Filled;
    fill->fillMethod = platform::ui::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    teaser->fillProgress = fill;
    card->SetActive(false);
    return teaser;
}

bool UIAd::IsActive() const {
    return gameObject()->activeSelf();
}

void UIAd::OnEnable() {
    EventBroker::RegisterEvent(events::kAdWatched, this, &UIAd::GiveReward);
    EventBroker::RegisterEvent(events::kAdClosed, this, &UIAd::OnAdEnded);
    EventBroker::RegisterEvent(events::kAdFailedToShow, this, &UIAd::OnAdEnded);
    EventBroker::RegisterEvent(events::kWaveStart, this, &UIAd::Close);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIAd::SetTranslations);
    SetTranslations();
}

// The offer follows the language while it shows.
void UIAd::SetTranslations() {
    if (textWatchAd) {
        textWatchAd->SetText(GameTranslations::t(kWatchAdKey));
    }
    std::string text;
    // A worker outranks drops and drops outrank bolts, as in Preview's choice of picture. Only the
    // first kind found is named, though GiveReward passes on the whole _rewardData.
    if (_rewardData.workers > 0) {
        text = GameTranslations::t("Get Worker");
    } else if (_rewardData.drops > 0) {
        text = GameTranslations::t("Get +{0}", Misc::ToMoney(_rewardData.drops, false));
    } else {
        text = GameTranslations::t("Get +{0}", Misc::ToMoney(_rewardData.bolts, false));
    }
    SetText(textReward, text);
}

void UIAd::OnDisable() {
    EventBroker::UnregisterEvent(events::kAdWatched, this, &UIAd::GiveReward);
    EventBroker::UnregisterEvent(events::kAdClosed, this, &UIAd::OnAdEnded);
    EventBroker::UnregisterEvent(events::kAdFailedToShow, this, &UIAd::OnAdEnded);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &UIAd::Close);
    _watching = false;
    _closeAfterAd = false;
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIAd::SetTranslations);
}

void UIAd::Setup(const RewardData& rewardData, float time) {
    // Without an available advertisement nothing changes: a card already showing keeps its offer
    // and its timer.
    if (!AdsManager::Instance || !AdsManager::Instance->IsAvailable()) {
        return;
    }
    Preview(rewardData, time);
}

void UIAd::Preview(const RewardData& rewardData, float time) {
    // Stored before the card is activated, so that the SetTranslations in OnEnable already words
    // the new offer.
    _rewardData = rewardData;
    gameObject()->SetActive(true);
    // The index follows the order Create gave icons: 0 workers and 5 drops give 1, the drop.
    const size_t picture = rewardData.workers > 0 ? 2 : rewardData.drops > 0 ? 1 : 0;
    if (icon) {
        icon->sprite = std::string(icons[picture]);
    }
    SetTranslations();
    _timer = time;
    _time = time;
    _watching = false;
    _closeAfterAd = false;
    SoundSeam::PlaySoundClip("ui-popup-open");
}

void UIAd::Update() {
    if (_watching) {
        return;
    }
    // Real time: the speed-up does not shorten the offer.
    float speed = platform::Time::timeScale();
    // Dividing by the time scale undoes it: at double speed a delta of 0.04 takes 0.02 off the
    // timer. At scale zero there is nothing to divide by, so the unscaled delta is used.
    _timer -= speed > 0 ? platform::Time::deltaTime() / speed : platform::Time::unscaledDeltaTime();
    if (fillProgress) {
        // 3 seconds left of 12 fill a quarter of the bar. The last step can take the timer below
        // zero, hence the lower bound.
        fillProgress->fillAmount = _time > 0 ? std::max(0.0f, _timer / _time) : 0.0f;
    }
    if (_timer < 0) {
        Close();
    }
}

void UIAd::WatchAd() {
    if (!_watching && AdsManager::Instance && AdsManager::Instance->IsAvailable()) {
        // Set before the call, because OnAdEnded ignores an end that arrives while the flag is
        // down.
        _watching = true;
        AdsManager::Instance->ShowAd(adType);
    }
}

void UIAd::GiveReward(AdType watched) {
    if (watched == adType) {
        AdsManager::GiveReward(_rewardData);
    }
    // Cleared before Close, which would otherwise only postpone itself.
    _watching = false;
    Close();
}

void UIAd::OnAdEnded(AdType ended) {
    // This also drops a kAdClosed that follows kAdWatched, since GiveReward has already cleared
    // the flag.
    if (!_watching || ended != adType) {
        return;
    }
    _watching = false;
    // With no close held back the card stays, and Update resumes the countdown where it stopped.
    if (_closeAfterAd) {
        Close();
    }
}

void UIAd::Close() {
    if (!IsActive()) {
        return;
    }
    // Deactivating now would let OnDisable unregister GiveReward before the reward arrives.
    if (_watching) {
        _closeAfterAd = true;
        return;
    }
    EventBroker::ExecuteEvent(events::kAdTeaserClose);
    gameObject()->SetActive(false);
}

}  // namespace morvale
