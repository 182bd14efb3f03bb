/*
 * Drives the quest manager through counters, claims and loads, and checks the save records it
 * leaves and the events it sends. A test raises a counter by name; reaching a goal adds an
 * unclaimed step record to the save and raises the claimable flag, and a claim marks that record
 * and pays out through the wallet. The build_huts quest carries most of this, with two steps and a
 * second goal of 25. Event checks compare the whole log in order, so tests clear it between
 * phases.
 */
#include "data/quest_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/event_broker.h"
#include "data/economy_fixture.h"
#include "data/quest_save_data.h"
#include "data/wallet_manager.h"

namespace morvale {
namespace {

using economy_testing::EconomyTest;
using Events = std::vector<std::string>;

class QuestTest : public EconomyTest {
  protected:
    QuestTest() {
        log.Listen("Quest.Update");
        log.ListenFlag("Quest.Claimable");
    }

    QuestManager& quests() { return *QuestManager::Instance; }
    // Relies on build_huts being the first quest in the fixture's data.
    const QuestData& huts() { return quests().Quests()[0]; }

    // What the tasks popup does when the player takes a reward.
    void ClaimHuts() {
        ASSERT_TRUE(huts().IsClaimable());
        // The reward is fetched before Claim, because afterwards this step no longer counts as
        // claimable.
        const QuestStepData* reward = huts().GetClaimableReward();
        ASSERT_NE(reward, nullptr);
        WalletManager::Instance->AddBolts(reward->bolts);
        WalletManager::Instance->AddDrops(reward->drops);
        huts().Claim();
        // The counter may already be past the next goal, so the quest is checked again after the
        // claim. The notification comes last so that it takes in a step completed just now.
        quests().CheckQuestDone(huts().id);
        quests().CheckQuestsForNotification();
    }
};

TEST_F(QuestTest, TheLadderCompletesClaimsAndEnds) {
    save().bolts = 0;
    save().drops = 0;
    // The counter goes 12, 25, 30 in this test. Twelve is enough for the first step but short of
    // 25, so one step completes and one pair of events is sent.
    quests().IncreaseQuestProgress("build_huts", 12);
    EXPECT_EQ(log.entries, (Events{"Quest.Update", "Quest.Claimable=true"}));
    EXPECT_EQ(huts().GetCurrentStep(), 1) << "the quest moves on before the claim";
    EXPECT_EQ(huts().GetCurrentGoal(), 25);
    EXPECT_TRUE(huts().IsClaimable());
    EXPECT_FALSE(huts().IsClaimed(0));

    log.entries.clear();
    ClaimHuts();
    EXPECT_EQ(save().bolts, 100);
    EXPECT_EQ(save().drops, 1);
    EXPECT_TRUE(huts().IsClaimed(0));
    EXPECT_EQ(huts().GetCurrentIconIndex(), 1);
    EXPECT_EQ(log.entries, (Events{"Quest.Claimable=false"}));

    quests().IncreaseQuestProgress("build_huts", 13);
    EXPECT_EQ(huts().GetCurrentStep(), 2);
    EXPECT_TRUE(huts().IsMax());
    EXPECT_EQ(huts().GetCurrentGoal(), -1);
    EXPECT_EQ(huts().GetQuestStep(), nullptr);
    ClaimHuts();
    // The second reward adds 250 bolts and 2 drops to the 100 and 1 already paid.
    EXPECT_EQ(save().bolts, 350);
    EXPECT_EQ(save().drops, 3);
    EXPECT_EQ(huts().GetCurrentIconIndex(), 2);
    EXPECT_FALSE(huts().IsClaimable());
    // With no unclaimed step left, Claim returns -1 and not a step number.
    EXPECT_EQ(huts().Claim(), -1);

    log.entries.clear();
    quests().IncreaseQuestProgress("build_huts", 5);
    EXPECT_EQ(quests().GetQuestProgress("build_huts"), 30) << "a finished quest still counts";
    EXPECT_TRUE(log.entries.empty());
    // There is one record per completed step, and the five extra huts add none.
    EXPECT_EQ(save().questSaveData.size(), 2u);
}

TEST_F(QuestTest, ACounterPastSeveralGoalsCompletesOneStepAtATime) {
    struct Case {
        const char* what;
        bool claimFirst;
    };
    for (const Case c : {Case{"the claim checks the quest again", true}, Case{"the next increase", false}}) {
        SCOPED_TRACE(c.what);
        // Both cases run on one fixture, so the records and the counter of the first must go
        // before the second starts from zero.
        save().questSaveData.clear();
        save().questCounterSaveData.clear();

        quests().IncreaseQuestProgress("build_huts", 30);
        EXPECT_EQ(huts().GetCurrentStep(), 1) << "only the first step at once";
        if (c.claimFirst) {
            ClaimHuts();
        } else {
            // The counter was past 25 already at 30; the increase to 31 matters just because it
            // makes the manager check the quest again.
            quests().IncreaseQuestProgress("build_huts", 1);
        }
        EXPECT_EQ(huts().GetCurrentStep(), 2);
        ASSERT_EQ(save().questSaveData.size(), 2u);
        // The second step is recorded but unclaimed in both cases, since ClaimHuts takes only the
        // step that was open when it began.
        EXPECT_EQ(*save().questSaveData[1], (QuestSaveData{"build_huts", 1, false}));
    }
}

TEST_F(QuestTest, CountersWithoutAQuestOnlyCountAndOnlyFiniteGainsCount) {
    quests().IncreaseQuestProgress("enemy_killed_truck", 2);
    quests().IncreaseQuestProgress("enemy_killed_truck", 1.5f);
    EXPECT_EQ(quests().GetQuestProgress("enemy_killed_truck"), 3.5f);
    EXPECT_FALSE(quests().CheckQuestDone("enemy_killed_truck"));

    // Nothing, less than nothing, and amounts that are no number at all.
    for (float amount : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        // Each amount is tried on a counter with no record yet and on one that stands at 3.5, so
        // neither creating a record nor changing one goes unnoticed.
        quests().IncreaseQuestProgress("waves_finished", amount);
        quests().IncreaseQuestProgress("enemy_killed_truck", amount);
    }
    EXPECT_EQ(quests().GetQuestProgress("waves_finished"), 0);
    EXPECT_EQ(quests().GetQuestProgress("enemy_killed_truck"), 3.5f);
    EXPECT_EQ(save().questCounterSaveData.size(), 1u) << "no record for an increase of nothing";
    EXPECT_TRUE(save().questSaveData.empty());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(QuestTest, TheNotificationIsRightAfterEveryLoadWhileTheManagerIsActive) {
    EventBroker::ExecuteEvent("Data.Loaded");
    // The record goes straight into the save, as a load would put it there, so no event is sent
    // until Data.Loaded.
    save().questSaveData.push_back(
        std::make_shared<QuestSaveData>(QuestSaveData{"waves_finished", 0, false}));
    EventBroker::ExecuteEvent("Data.Loaded");
    // The third load adds nothing to the log: three loads, two entries.
    quests().gameObject()->SetActive(false);
    EventBroker::ExecuteEvent("Data.Loaded");
    EXPECT_EQ(log.entries, (Events{"Quest.Claimable=false", "Quest.Claimable=true"}));
}

TEST_F(QuestTest, RecordsThatDoNotFitTheDocumentBreakNothing) {
    // A save game from a document whose quest had more steps than this one.
    for (int32_t step : {0, 1, 2, 3}) {
        save().questSaveData.push_back(
            std::make_shared<QuestSaveData>(QuestSaveData{"build_huts", step, true}));
    }
    save().questSaveData.push_back(std::make_shared<QuestSaveData>(QuestSaveData{"build_huts", 4, false}));
    EXPECT_TRUE(huts().IsMax());
    EXPECT_EQ(huts().GetCurrentIconIndex(), 1) << "the claims outnumber the steps: the last icon";
    EXPECT_EQ(huts().GetClaimableReward(), nullptr);
    // There is no reward to pay for step 4, yet Claim still marks the record and returns its step,
    // so the claimable flag cannot stay stuck.
    EXPECT_EQ(huts().Claim(), 4);
    EXPECT_FALSE(huts().IsClaimable());
}

// Runs without the economy fixture, so the manager has no quests. The counter stays at 0 here,
// whereas with the fixture even a name without a quest is counted.
TEST(QuestsWithoutData, CountNothing) {
    platform::Engine engine;
    auto* quests = platform::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
    quests->IncreaseQuestProgress("build_huts", 12);
    EXPECT_EQ(quests->GetQuestProgress("build_huts"), 0);
    EXPECT_FALSE(quests->CheckQuestDone("build_huts"));
    EXPECT_TRUE(quests->Quests().empty());
    EXPECT_EQ(QuestData{}.Claim(), -1);
}

}  // namespace
}  // namespace morvale
