#include "ui/ui_popup_reward.h"

#include <string>

#include "core/game_translations.h"
#include "core/misc.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "game/visual_ids.h"
#include "platform/game_object.h"
#include "ui/reward_popup_seam.h"
#include "ui/reward_ui_parts.h"

namespace morvale {

using namespace reward_ui;

namespace {
// The tap hint's editor text, which is its translation key.
constexpr const char* kTapKey = "Tap to continue";
}  // namespace

UIPopupReward* UIPopupReward::Create(platform::GameObject& canvasObject) {
    platform::GameObject* root = platform::GameObject::Create("PopupReward", &canvasObject);
    root->AddComponent<platform::ui::RectTransform>()->Stretch();
    // The whole screen takes the tap that closes it.
    Panel(*root, {15, 18, 24, 190}, 0.0f);
    auto* button = root->AddComponent<platform::ui::Button>();
    auto* popup = root->AddComponent<UIPopupReward>();
    button->onClick.AddListener([popup] { popup->Close(); });
    popup->icons = {visual_ids::kUiBolt, visual_ids::kUiDrop, visual_ids::kUiBadge, visual_ids::kUiTimeBoost};

    platform::GameObject* card = Element("Card", *root, {0.5f, 0.5f}, {0, 0}, {760, 720});
    card->GetComponent<platform::ui::RectTransform>()->KeepInside(16.0f);
    Panel(*card, kPanel, 36.0f)->raycastTarget = false;
    popup->textHeader = Text(*Element("Header", *card, {0.5f, 1.0f}, {0, -80}, {680, 90}), 60.0f, kAccent);
    popup->icon = Picture(*Element("Icon", *card, {0.5f, 0.5f}, {0, 40}, {280, 280}), visual_ids::kUiBolt);
    popup->textTitle = Text(*Element("Title", *card, {0.5f, 0.0f}, {0, 190}, {680, 80}), 54.0f);
    popup->textTap = Text(*Element("Tap", *card, {0.5f, 0.0f}, {0, 70}, {680, 60}), 34.0f, kDim);
    popup->textTap->SetText(kTapKey);
    root->SetActive(false);
    // From the start: a hidden popup has not woken yet.
    popup->Install();
    return popup;
}

void UIPopupReward::Install() {
    // Held weakly: a popup that goes with its scene shows nothing more.
    platform::Ref<UIPopupReward> self(this);
    RewardPopupSeam::Install(this, {.cost =
                                        [self](const Cost& reward) {
                                            if (self) {
                                                self->Setup(reward);
                                            }
                                        },
                                    .reward =
                                        [self](const RewardData& reward) {
                                            if (self) {
                                                self->Setup(reward);
                                            }
                                        }});
}

void UIPopupReward::OnDestroy() {
    RewardPopupSeam::Uninstall(this);
}

void UIPopupReward::PlayOpenSound() {
    SoundSeam::PlaySoundClip("ui-popup-open-reward");
}

void UIPopupReward::SetHeader(const char* key) {
    Show();
    if (textTap) {
        textTap->SetText(GameTranslations::t(kTapKey));
    }
    if (textHeader) {
        textHeader->SetText(GameTranslations::t(key));
    }
}

void UIPopupReward::ShowWith(std::string_view sprite, const std::string& title) {
    if (icon) {
        icon->sprite = std::string(sprite);
    }
    if (textTitle) {
        textTitle->SetText(title);
    }
}

void UIPopupReward::Setup(const Cost& reward) {
    SetHeader("Reward");
    if (reward.drops > 0) {
        ShowWith(icons[1], GameTranslations::t("{0} Drops", Misc::ToMoney(reward.drops, false)));
    } else if (reward.bolts > 0) {
        ShowWith(icons[0], GameTranslations::t("{0} Bolts", Misc::ToMoney(reward.bolts, false)));
    }
}

void UIPopupReward::Setup(const RewardData& reward) {
    SetHeader("Reward");
    if (reward.badge > 0) {
        ShowWith(icons[2], GameTranslations::t("{0} Badge", reward.badge));
    } else if (reward.drops > 0) {
        ShowWith(icons[1], GameTranslations::t("{0} Drops", Misc::ToMoney(reward.drops, false)));
    } else if (reward.bolts > 0) {
        ShowWith(icons[0], GameTranslations::t("{0} Bolts", Misc::ToMoney(reward.bolts, false)));
    }
}

void UIPopupReward::SetupTimeReward() {
    SetHeader("Time Boost");
    const GameData* game = DataManager::CurrentGameData();
    const double duration = game != nullptr ? game->settings.timeSpeedDuration : 0;
    ShowWith(icons[3], "+ " + Misc::ToTime(duration, false) + " " + GameTranslations::t("mins"));
}

}  // namespace morvale
