/*
 * Shows what the player has just received in up to three lines side by side, over whatever popup
 * paid it. Create builds the popup hidden and installs its handlers in RewardPopupSeam, so payers
 * reach it through the seam without knowing this class. Each handler ends in a Setup method, which
 * opens the popup through SetHeader and then fills the lines through ShowLines. The handlers are
 * taken out again when the popup is destroyed.
 */
#include "ui/ui_popup_reward.h"

#include <algorithm>
#include <string>

#include "core/game_translations.h"
#include "core/misc.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "data/visual_ids.h"
#include "meta/reward_popup_seam.h"
#include "platform/game_object.h"
#include "platform/ui/layout_group.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"

namespace morvale {

using namespace ui_layout;
using namespace ui_style;

namespace {
// The tap hint's editor text, which is its translation key.
constexpr const char* kTapKey = "Tap to continue";
// The row of lines, a line at its widest and the gap between two.
constexpr float kLinesWidth = 860.0f;
// Two lines at this width need 2 * 410 + 20 = 840, which fits the row's 860. A third does not, so
// ShowLines narrows the lines when there are three.
constexpr float kLineWidth = 410.0f;
constexpr float kLineGap = 20.0f;
}  // namespace

UIPopupReward* UIPopupReward::Create(platform::GameObject& canvasObject, PopupManager& manager) {
    platform::GameObject* root = platform::GameObject::Create("PopupReward", &canvasObject);
    root->AddComponent<platform::ui::RectTransform>()->Stretch();
    // The whole screen takes the tap that closes it.
    Fill(*root, kShadeOverPopup, 0.0f);
    auto* button = root->AddComponent<platform::ui::Button>();
    auto* popup = root->AddComponent<UIPopupReward>();
    // A raw pointer is enough here, because the button and the popup are components of the same
    // object.
    button->onClick.AddListener([popup] { popup->Close(); });
    // The order is fixed: Setup reads entries 0 to 2 for the currencies and SetupTimeReward reads
    // entry 3. The entries are string views, so the text behind them must outlive the popup.
    popup->icons = {visual_ids::kUiBolt, visual_ids::kUiDrop, visual_ids::kUiBadge, visual_ids::kUiTimeBoost};

    // Wide enough for three currencies side by side.
    platform::GameObject* card = At("Card", *root, kCentre, {0, 0}, {900, 720});
    card->GetComponent<platform::ui::RectTransform>()->KeepInside(16.0f);
    // Opaque: the popup that paid lies right under it.
    Fill(*card, kDialog, 36.0f, false);
    popup->textHeader = Text(*At("Header", *card, kTop, {0, 80}, {800, 90}), 60.0f, kAccent);
    platform::GameObject* row = At("Lines", *card, kCentre, {0, -10}, {kLinesWidth, 400});
    auto* layout = row->AddComponent<platform::ui::HorizontalLayoutGroup>();
    layout->childAlignmentX = platform::ui::HorizontalAlignment::Center;
    // The group only places the lines and leaves their size alone, so the widths ShowLines writes
    // stay in force.
    layout->controlChildSize = false;
    layout->spacing = kLineGap;
    for (size_t i = 0; i < popup->lines.size(); ++i) {
        RewardLine& line = popup->lines[i];
        platform::GameObject* object =
            At("Line" + std::to_string(i + 1), *row, kTopLeft, {0, 0}, {kLineWidth, 400});
        line.root = object;
        line.icon = Picture(*object, visual_ids::kUiBolt, kTop, {0, 20}, {240, 240});
        line.textTitle = Text(*At("Title", *object, kBottom, {0, 0}, {kLineWidth, 130}), 50.0f);
        object->SetActive(i == 0);
    }
    popup->textTap = Text(*At("Tap", *card, kBottom, {0, -60}, {800, 60}), 34.0f, kDim);
    // The untranslated key stands here until SetHeader replaces it at the first opening.
    popup->textTap->SetText(kTapKey);
    root->SetActive(false);
    // From the start: a hidden popup has not woken yet.
    popup->Install();
    manager.rewardPopup = popup;
    return popup;
}

void UIPopupReward::Install() {
    // Held weakly: a popup that goes with its scene shows nothing more.
    platform::Ref<UIPopupReward> self(this);
    // The popup passes itself as the owner, and OnDestroy must hand the same pointer to Uninstall.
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
                                        },
                                    .timeBoost =
                                        [self] {
                                            if (self) {
                                                self->SetupTimeReward();
                                            }
                                        }});
}

void UIPopupReward::OnDestroy() {
    RewardPopupSeam::Uninstall(this);
}

void UIPopupReward::PlayOpenSound() {
    SoundSeam::PlaySoundClip("ui-popup-open-reward");
}

// Opens the popup as well as naming it, which is why both ways of filling it begin with this call.
// The tap hint is translated again each time, so it follows the language in use at that opening.
void UIPopupReward::SetHeader(const char* key) {
    Show();
    if (textTap) {
        textTap->SetText(GameTranslations::t(kTapKey));
    }
    if (textHeader) {
        textHeader->SetText(GameTranslations::t(key));
    }
}

void UIPopupReward::ShowLines(const std::vector<Shown>& shown) {
    // Nothing to tell: the lines stay as they were.
    if (shown.empty()) {
        // Leaving here also protects the width below: with no entries, size() - 1 would wrap round
        // to a huge number and the division would be by zero.
        return;
    }
    // Fewer lines take more room each, so that "1500 Bolts" stays on one line.
    const float width = std::min(kLineWidth, (kLinesWidth - kLineGap * static_cast<float>(shown.size() - 1)) /
                                                 static_cast<float>(shown.size()));
    // One line gets min(410, 860) = 410 and two get min(410, 420) = 410, while three get (860 -
    // 40) / 3, about 273. The loop runs over the slots, not the entries, so slots left over are
    // hidden and an entry past the third would not be shown.
    for (size_t i = 0; i < lines.size(); ++i) {
        RewardLine& line = lines[i];
        SetShown(line.root, i < shown.size());
        if (i >= shown.size()) {
            continue;
        }
        if (auto* rect = line.root ? line.root->GetComponent<platform::ui::RectTransform>() : nullptr) {
            rect->sizeDelta.x = width;
        }
        if (line.textTitle) {
            // The title has a width of its own, set to 410 at creation. It must shrink with its
            // line, or the text would reach into the neighbouring one.
            if (auto* rect = line.textTitle->gameObject()->GetComponent<platform::ui::RectTransform>()) {
                rect->sizeDelta.x = width;
            }
        }
        if (line.icon) {
            line.icon->sprite = std::string(shown[i].sprite);
        }
        SetText(line.textTitle, shown[i].title);
    }
}

std::vector<std::string> UIPopupReward::ShownTitles() const {
    std::vector<std::string> titles;
    for (const RewardLine& line : lines) {
        // A hidden line keeps the title of an earlier reward, so only lines now shown may be
        // counted.
        if (IsShown(line.root) && line.textTitle) {
            titles.push_back(line.textTitle->text());
        }
    }
    return titles;
}

// Only amounts above zero get a line, and the lines close up. With 1500 bolts, no drops and 1
// badge, the bolts take the first slot and the badge the second, each still with its own picture
// from icons.
void UIPopupReward::Setup(const Cost& reward) {
    SetHeader("Reward");
    std::vector<Shown> shown;
    if (reward.bolts > 0) {
        shown.push_back({icons[0], GameTranslations::t("{0} Bolts", Misc::ToMoney(reward.bolts, false))});
    }
    if (reward.drops > 0) {
        shown.push_back({icons[1], GameTranslations::t("{0} Drops", Misc::ToMoney(reward.drops, false))});
    }
    if (reward.badges > 0) {
        shown.push_back({icons[2], GameTranslations::t("{0} Badge", static_cast<int>(reward.badges))});
    }
    ShowLines(shown);
}

void UIPopupReward::Setup(const RewardData& reward) {
    // A free worker tells of itself in the upgrade popup.
    Setup(Cost(reward.bolts, reward.drops, static_cast<float>(reward.badge)));
}

void UIPopupReward::SetupTimeReward() {
    SetHeader("Time Boost");
    // Without game data the duration counts as 0, and the popup still opens with its one line.
    const GameData* game = DataManager::CurrentGameData();
    const double duration = game != nullptr ? game->settings.timeSpeedDuration : 0;
    ShowLines({{icons[3], "+ " + Misc::ToTime(duration, false) + " " + GameTranslations::t("mins")}});
}

}  // namespace morvale
