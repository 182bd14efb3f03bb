/*
 * Plays the quest list popup in the real scene and reads back what its cells show and what the
 * save gained. Progress goes in through QuestManager, Show builds one active cell per quest, and a
 * claim on a cell pays into the save, logs an analytics event and moves the cell to its next step.
 * Expected amounts and goals come from the loaded game data, except for a few progress numbers
 * written out in the first two tests.
 */
#include "ui/ui_popup_tasks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_broker.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "data/quest_manager.h"
#include "meta/rewards_fixture.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui/popup_manager.h"
#include "ui/ui_popup_reward.h"

namespace morvale {
namespace {

using rewards_testing::RewardsTest;

// "3/3", "2 K/5 K": the money format's closing blank shows neither before nor after the slash.
std::string Progress(float shown, float goal) {
    const auto trimmed = [](std::string text) {
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        return text;
    };
    return trimmed(Misc::ToMoney(shown, true)) + "/" + trimmed(Misc::ToMoney(goal, true));
}

// The scene is loaded in the constructor, so a test starts with the data ready and the popup found
// but not yet shown.
class TasksPopup : public RewardsTest {
  protected:
    TasksPopup() {
        Load();
        // Only direct children of the canvas object are looked at. Without a match popup stays
        // null, and the tests use it unchecked.
        for (platform::GameObject* child : platform::GameObject::Find("Interface")->children()) {
            if (auto* found = child->GetComponent<UIPopupTasks>()) {
                popup = found;
            }
        }
    }

    // Inactive children are skipped. An active child has to carry a UITaskCell, because Cell and
    // Notifications use the pointers unchecked.
    std::vector<UITaskCell*> Cells() {
        std::vector<UITaskCell*> cells;
        for (platform::GameObject* child : popup->containerTasks->children()) {
            if (child->activeSelf()) {
                cells.push_back(child->GetComponent<UITaskCell>());
            }
        }
        return cells;
    }

    // Null when no active cell shows the quest. The last test looks its cell up again after
    // reopening the popup instead of keeping the old pointer.
    UITaskCell* Cell(const std::string& id) {
        for (UITaskCell* cell : Cells()) {
            if (cell->questId() == id) {
                return cell;
            }
        }
        return nullptr;
    }

    int Notifications() {
        int count = 0;
        for (UITaskCell* cell : Cells()) {
            count += cell->iconNotification->activeSelf() ? 1 : 0;
        }
        return count;
    }

    UIPopupTasks* popup = nullptr;
};

TEST_F(TasksPopup, ListsEveryTaskAndMarksTheClaimableOnes) {
    // The first goal of this quest is 3, so 4 overshoots it. The other quest gets 1 of 2 and stays
    // unclaimable, which leaves exactly one notification.
    QuestManager::Instance->IncreaseQuestProgress("waves_finished", 4);
    QuestManager::Instance->IncreaseQuestProgress("build_towers", 1);
    popup->Show();
    ASSERT_EQ(Cells().size(), QuestManager::Instance->Quests().size());
    EXPECT_EQ(Notifications(), 1);

    // Done beyond its goal: the goal shows as both numbers, the bar is full.
    UITaskCell* waves = Cell("waves_finished");
    ASSERT_NE(waves, nullptr);
    EXPECT_TRUE(waves->buttonClaim->interactable);
    EXPECT_EQ(waves->textProgress->text(), Progress(3, 3));
    EXPECT_EQ(waves->fillProgress->fillAmount, 1.0f);
    // On its way: the real progress.
    UITaskCell* towers = Cell("build_towers");
    EXPECT_FALSE(towers->buttonClaim->interactable);
    EXPECT_EQ(towers->textProgress->text(), Progress(1, 2));
    EXPECT_FLOAT_EQ(towers->fillProgress->fillAmount, 0.5f);
}

TEST_F(TasksPopup, AClaimPaysOnceAndShowsTheNextStepWithTheRealProgress) {
    QuestManager::Instance->IncreaseQuestProgress("waves_finished", 4);
    std::vector<bool> claimable;
    struct Listener {
        std::vector<bool>* seen;
        void Heard(bool value) { seen->push_back(value); }
    } listener{&claimable};
    // Registered before Show, so the values sent while the list is built are heard as well.
    EventBroker::RegisterEvent("Quest.Claimable", &listener, &Listener::Heard);
    popup->Show();
    UITaskCell* waves = Cell("waves_finished");
    // Copied before the claims, as the payment is compared with it afterwards. The first quest in
    // the game data has to be waves_finished for the amounts to match.
    const QuestStepData first = game().quests.front().steps.front();
    const float bolts = save().bolts;
    const float drops = save().drops;
    waves->ClaimReward();
    // The second claim finds progress 4 against the new goal 5, so it must neither pay nor log.
    waves->ClaimReward();
    EXPECT_EQ(save().bolts, bolts + first.bolts);
    EXPECT_EQ(save().drops, drops + first.drops);
    EXPECT_FALSE(waves->buttonClaim->interactable);
    EXPECT_FALSE(waves->iconNotification->activeSelf());
    // Progress is kept across a claim: it reads 4 of 5, not 0 of 5 or 1 of 5.
    EXPECT_EQ(waves->textProgress->text(), Progress(4, 5));
    EXPECT_EQ(CountAnalytics("quest_claim"), 1);
    ASSERT_FALSE(claimable.empty());
    EXPECT_FALSE(claimable.back());
    // The listener is a local, so the broker must let go of its address before the test returns.
    EventBroker::UnregisterEvent("Quest.Claimable", &listener, &Listener::Heard);
}

// A step shows every currency it pays, in the cell and, once claimed, in the reward popup.
TEST_F(TasksPopup, AStepShowsEveryCurrencyItPays) {
    popup->Show();
    int both = 0;
    for (const QuestData& quest : game().quests) {
        SCOPED_TRACE(quest.id);
        const QuestStepData& step = quest.steps.front();
        UITaskCell* cell = Cell(quest.id);
        ASSERT_NE(cell, nullptr);
        std::vector<std::string> expected;
        std::vector<std::string> shown;
        // Bolts come before drops and a zero amount is left out. A step paying only drops is
        // therefore expected in the first reward field, with the second one hidden.
        for (float amount : {step.bolts, step.drops}) {
            if (amount > 0) {
                expected.push_back(Misc::ToMoney(amount, false));
            }
        }
        shown.push_back(cell->textReward->text());
        if (cell->rewardSecond->activeSelf()) {
            shown.push_back(cell->textRewardSecond->text());
        }
        EXPECT_EQ(shown, expected);
        both += expected.size() == 2 ? 1 : 0;
    }
    // Keeps the loop above from passing without having met a cell that needs both fields.
    ASSERT_GT(both, 0) << "the game data has steps that pay both";

    // Claimed, a step that pays both is told with both.
    const QuestData* paysBoth = nullptr;
    for (const QuestData& quest : game().quests) {
        if (quest.steps.front().bolts > 0 && quest.steps.front().drops > 0) {
            paysBoth = &quest;
        }
    }
    // A new save has no progress, so adding exactly the goal makes the first step claimable while
    // the popup is already open.
    QuestManager::Instance->IncreaseQuestProgress(paysBoth->id, paysBoth->steps.front().goal);
    const QuestStepData step = paysBoth->steps.front();
    Cell(paysBoth->id)->ClaimReward();
    auto* reward = dynamic_cast<UIPopupReward*>(PopupManager::Instance->rewardPopup.Get());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->ShownTitles(),
              (std::vector<std::string>{GameTranslations::t("{0} Bolts", Misc::ToMoney(step.bolts, false)),
                                        GameTranslations::t("{0} Drops", Misc::ToMoney(step.drops, false))}));
}

TEST_F(TasksPopup, ATaskWithEveryStepClaimedHidesItsButtonAndShowsTheLastGoal) {
    const QuestData& quest = game().quests.front();
    const float last = quest.steps.back().goal;
    QuestManager::Instance->IncreaseQuestProgress(quest.id, last + 10);
    popup->Show();
    UITaskCell* cell = Cell(quest.id);
    // One claim more than there are steps: the progress covers them all, and the extra claim must
    // leave the analytics count at the number of steps.
    for (size_t i = 0; i < quest.steps.size() + 1; ++i) {
        cell->ClaimReward();
    }
    EXPECT_EQ(CountAnalytics("quest_claim"), static_cast<int>(quest.steps.size()));
    EXPECT_FALSE(cell->buttonClaim->gameObject()->activeSelf());
    EXPECT_EQ(cell->textProgress->text(), Progress(last, last));
    // Opened again, the list is built anew with the same answer.
    popup->Close();
    popup->Show();
    engine.StepFrames(1);
    // Equal counts also show that cells of the first opening do not linger beside the new ones.
    EXPECT_EQ(Cells().size(), QuestManager::Instance->Quests().size());
    EXPECT_FALSE(Cell(quest.id)->buttonClaim->gameObject()->activeSelf());
}

}  // namespace
}  // namespace morvale
