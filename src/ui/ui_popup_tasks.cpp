/*
 * Builds the list of tasks from the quest manager's quests and pays out a finished step when its
 * claim button is pressed. The popup is laid out once and left hidden; enabling it throws the old
 * cells away and makes new ones, one per quest. A cell keeps the quest's id and looks the quest up
 * again for a redraw or a claim, so it shows what the manager holds at that moment. Quest and
 * language events redraw the enabled cells. A claim pays the wallet first, then marks the step as
 * claimed, and redraws after that.
 */
#include "ui/ui_popup_tasks.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "core/sound_seam.h"
#include "data/cost.h"
#include "data/quest_data.h"
#include "data/quest_manager.h"
#include "data/visual_ids.h"
#include "data/wallet_manager.h"
#include "meta/analytics_manager.h"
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
using platform::GameObject;

namespace {

// Also the width of the list in the popup, so the cells fill it from edge to edge.
constexpr float kCellWidth = 940.0f;
// With the list's gaps of 12, eleven cells take 11 * 128 + 10 * 12 = 1528 of its 1600 units; a
// twelfth would reach 1668.
constexpr float kCellHeight = 128.0f;

// A cell with its parts, under the container; the list's one template.
UITaskCell* CreateCell(GameObject& container) {
    GameObject* root = GameObject::Create("TaskCell", &container);
    root->AddComponent<platform::ui::RectTransform>()->sizeDelta = {kCellWidth, kCellHeight};
    Fill(*root, kCard, 22.0f);
    auto* cell = root->AddComponent<UITaskCell>();
    // The order counts: SetupReward takes entry 0 for bolts and entry 1 for drops.
    cell->rewardIcons = {visual_ids::kUiBolt, visual_ids::kUiDrop};
    // A first picture to hold the place; UpdateData puts in the one for the quest's current stage.
    cell->icon = Picture(*root, visual_ids::QuestIconId(0), kLeft, {20, 0}, {100, 100});
    cell->textTitle = Text(*At("Title", *root, kTopLeft, {140, 14}, {480, 56}), 32.0f);
    GameObject* bar = At("Bar", *root, kBottomLeft, {140, -18}, {480, 36});
    Fill(*bar, kTrack, 18.0f, false);
    GameObject* fill = At("Fill", *bar, kBottomLeft, {0, 0}, {0, 0});
    fill->GetComponent<platform::ui::RectTransform>()->Stretch();
    auto* fillImage = Fill(*fill, kDone, 18.0f);
    fillImage->raycastTarget = false;
    // A filled image is cut off at fillAmount, so progress moves the bar by a fraction from 0 to 1
    // while its rectangle stays stretched over the track.
    fillImage->type = platform::ui::Image::Type::Filled;
    fillImage->fillMethod = platform::ui::Image::FillMethod::Horizontal;
    cell->fillProgress = fillImage;
    GameObject* progress = At("Progress", *bar, kBottomLeft, {0, 0}, {0, 0});
    progress->GetComponent<platform::ui::RectTransform>()->Stretch();
    cell->textProgress = Text(*progress, 26.0f);
    // One line per currency, the lines together in the middle of the cell's height.
    GameObject* rewards = At("Rewards", *root, kRight, {-176, 0}, {140, 112});
    auto* column = rewards->AddComponent<platform::ui::VerticalLayoutGroup>();
    column->childAlignmentY = platform::ui::VerticalAlignment::Middle;
    std::array<GameObject*, 2> lines{};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Two lines of 54 take 108 of the column's 112 units.
        lines[i] = At(i == 0 ? "Reward" : "RewardSecond", *rewards, kTopLeft, {0, 0}, {140, 54});
        platform::ui::Image* picture = Picture(*lines[i], visual_ids::kUiBolt, kLeft, {0, 0}, {48, 48});
        platform::ui::Label* amount = Text(*At("Amount", *lines[i], kLeft, {54, 0}, {86, 54}), 32.0f);
        amount->horizontal = platform::ui::HorizontalAlignment::Left;
        (i == 0 ? cell->iconReward : cell->iconRewardSecond) = picture;
        (i == 0 ? cell->textReward : cell->textRewardSecond) = amount;
    }
    // The whole line is kept, not just its parts, so that picture and amount can be hidden
    // together when a step pays one currency.
    cell->rewardSecond = lines[1];
    lines[1]->SetActive(false);
    // The handler holds the bare cell pointer, so the cell must live as long as its button.
    cell->buttonClaim = MakeButton(
        *root, "Claim", kRight, {-20, 0}, {150, 80}, kAccent, [cell] { cell->ClaimReward(); }, 28.0f);
    Label* caption = ButtonCaption(*cell->buttonClaim, 8, 0);
    cell->textClaimReward = caption;
    Translate(*caption, "Claim");
    GameObject* mark = At("Notification", *cell->buttonClaim->gameObject(), kTopRight, {-6, 6}, {40, 40});
    PictureOn(*mark, visual_ids::kUiNotification);
    // The mark is a child of the button, so it disappears with it once the quest is done.
    cell->iconNotification = mark;
    return cell;
}

}  // namespace

void UITaskCell::OnEnable() {
    EventBroker::RegisterEvent(events::kQuestUpdate, this, &UITaskCell::UpdateData);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UITaskCell::UpdateData);
}

// Mirrors OnEnable pair by pair: a registration left behind could have the broker call a cell that
// is disabled or destroyed.
void UITaskCell::OnDisable() {
    EventBroker::UnregisterEvent(events::kQuestUpdate, this, &UITaskCell::UpdateData);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UITaskCell::UpdateData);
}

// The pointer leads into the manager's own list, so use it at once and do not keep it.
const QuestData* UITaskCell::Quest() const {
    for (const QuestData& quest : QuestManager::Instance->Quests()) {
        if (quest.id == _questId) {
            return &quest;
        }
    }
    return nullptr;
}

// The id must be set before the redraw, which finds the quest by it.
void UITaskCell::Setup(const QuestData& quest) {
    _questId = quest.id;
    UpdateData();
}

// Sorts the quest into one of three states, claimable, done or under way, and picks the step, the
// goal and the progress to show from that.
void UITaskCell::UpdateData() {
    const QuestData* quest = Quest();
    if (quest == nullptr) {
        return;
    }
    float shown = QuestManager::Instance->GetQuestProgress(quest->id);
    if (icon) {
        icon->sprite = visual_ids::QuestIconId(quest->GetCurrentIconIndex());
    }
    const QuestStepData* step = nullptr;
    float goal = 0;
    bool claimable = quest->IsClaimable();
    // Claimable wins: a quest at its maximum with a reward still waiting is not done yet, so its
    // claim button stays.
    bool done = !claimable && quest->IsMax();
    if (buttonClaim) {
        buttonClaim->gameObject()->SetActive(!done);
        buttonClaim->interactable = claimable;
    }
    if (iconNotification) {
        iconNotification->SetActive(claimable);
    }
    if (claimable) {
        step = quest->GetClaimableReward();
        goal = step != nullptr ? step->goal : 0;
        // A finished step reads as full whatever the real count is: with a goal of 50 and 70
        // reached, the bar says 50/50.
        shown = goal;
    } else if (done) {
        goal = quest->GetMaxGoal();
        shown = goal;
    } else {
        step = quest->GetCurrentReward();
        goal = step != nullptr ? step->goal : 0;
    }
    if (step != nullptr) {
        SetupReward(*step);
    }
    if (textTitle) {
        textTitle->SetText(GameTranslations::t(quest->description, Misc::ToMoney(goal, true)));
    }
    // Progress never reads above the goal: 130 of 100 is shown as 100/100.
    shown = std::min(shown, goal);
    if (fillProgress) {
        // A goal of zero, as when no step was found, gives an empty bar instead of a division by
        // zero.
        fillProgress->fillAmount = goal > 0 ? std::clamp(shown / goal, 0.0f, 1.0f) : 0.0f;
    }
    if (textProgress) {
        textProgress->SetText(
            GameTranslations::t("{0}/{1}", Misc::ToMoney(shown, true), Misc::ToMoney(goal, true)));
    }
}

// Gathers the currencies that pay more than zero, bolts first, and fills the lines in that order.
// With 200 bolts and 5 drops both lines show; with 0 bolts and 5 drops the drops move up to the
// first line and the second is hidden.
void UITaskCell::SetupReward(const QuestStepData& questStep) {
    std::vector<std::pair<std::string_view, float>> pays;
    if (questStep.bolts > 0) {
        pays.emplace_back(rewardIcons[0], questStep.bolts);
    }
    if (questStep.drops > 0) {
        pays.emplace_back(rewardIcons[1], questStep.drops);
    }
    if (pays.empty()) {
        return;
    }
    if (iconReward) {
        iconReward->sprite = std::string(pays[0].first);
    }
    SetText(textReward, Misc::ToMoney(pays[0].second, false));
    SetShown(rewardSecond, pays.size() > 1);
    if (pays.size() > 1) {
        if (iconRewardSecond) {
            iconRewardSecond->sprite = std::string(pays[1].first);
        }
        SetText(textRewardSecond, Misc::ToMoney(pays[1].second, false));
    }
}

void UITaskCell::ClaimReward() {
    const QuestData* quest = Quest();
    // Asked again at the press, as the quest may have changed since the button was last drawn.
    if (quest == nullptr || !quest->IsClaimable()) {
        return;
    }
    // Copied: the claim below changes what the quest answers.
    const QuestStepData* claimable = quest->GetClaimableReward();
    if (claimable == nullptr) {
        return;
    }
    const QuestStepData step = *claimable;
    WalletManager::Instance->AddBolts(step.bolts);
    WalletManager::Instance->AddDrops(step.drops);
    RewardPopupSeam::Show(Cost(step.bolts, step.drops, 0));
    // The wallet has been paid by now from the copied step; what Claim returns is kept for the
    // analytics event.
    int32_t claimed = quest->Claim();
    QuestManager::Instance->CheckQuestDone(quest->id);
    // Redrawn after the claim, so the cell moves on to whatever the quest now answers.
    UpdateData();
    if (AnalyticsManager::Instance) {
        AnalyticsManager::Instance->LogEvent("quest_claim", quest->id, claimed);
    }
    // Comes last so that the check sees this step as already claimed.
    QuestManager::Instance->CheckQuestsForNotification();
}

UIPopupTasks* UIPopupTasks::Create(platform::GameObject& canvasObject, PopupManager& manager) {
    GameObject* root = GameObject::Create("PopupTasks", &canvasObject);
    root->AddComponent<platform::ui::RectTransform>()->Stretch();
    Fill(*root, kShade, 0.0f);
    GameObject* card = At("Card", *root, kCentre, {0, 0}, {1020, 1800});
    card->GetComponent<platform::ui::RectTransform>()->KeepInside(16.0f);
    Fill(*card, kPanel, 36.0f);
    auto* popup = root->AddComponent<UIPopupTasks>();
    // Clear of the close button in the corner.
    Translate(*Text(*At("Header", *card, kTop, {0, 70}, {740, 90}), 60.0f, kAccent), "Tasks");
    Button* close = MakeButton(
        *card, "Close", kTopRight, {-30, 30}, {90, 90}, kAccent, [popup] { popup->Close(); }, 28.0f);
    Picture(*close->gameObject(), visual_ids::kUiClose, kCentre, {0, 0}, {56, 56});
    GameObject* list = At("Tasks", *card, kTop, {0, 140}, {kCellWidth, 1600});
    auto* column = list->AddComponent<platform::ui::VerticalLayoutGroup>();
    column->spacing = 12.0f;
    // The cells keep the size CreateCell gave them; the column just places them.
    column->controlChildSize = false;
    popup->containerTasks = list;
    // Starts hidden, so that opening it later runs OnEnable and fills the list.
    root->SetActive(false);
    manager.tasksPopup = popup;
    return popup;
}

void UIPopupTasks::OnEnable() {
    SetupCells();
}

void UIPopupTasks::SetupCells() {
    if (!containerTasks) {
        return;
    }
    // Walks a copy, because destroying a child may change the container's own list during the
    // loop.
    for (GameObject* child : std::vector<GameObject*>(containerTasks->children())) {
        platform::Destroy(child);
    }
    for (const QuestData& quest : QuestManager::Instance->Quests()) {
        CreateCell(*containerTasks)->Setup(quest);
    }
}

}  // namespace morvale
