/*
 * Checks how experience turns into levels and badges and which events go with it. LoadAt writes a
 * state into the save game and raises Data.Loaded so that the manager takes its goal from it;
 * AddExperience is then judged by the save game, the manager's getters and the recorded events.
 * The last test creates the manager alone, in an engine with no scene loaded.
 */
#include "data/experience_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_broker.h"
#include "data/economy_fixture.h"

namespace morvale {
namespace {

using economy_testing::EconomyTest;
using Events = std::vector<std::string>;

class ExperienceTest : public EconomyTest {
  protected:
    ExperienceTest() {
        // The base constructor resets the broker, so these listeners must be registered after it
        // has run.
        log.Listen("Exp.Update");
        log.Listen("Wallet.Badges");
    }

    ExperienceManager& experience() { return *ExperienceManager::Instance; }

    // As the game does once the game scene is up.
    void LoadAt(int32_t level, float exp) {
        save().expLevel = level;
        save().exp = exp;
        EventBroker::ExecuteEvent("Data.Loaded");
        // Drops whatever the loading raised, so that the entries hold only what the hit causes.
        log.entries.clear();
    }
};

TEST_F(ExperienceTest, AHitCompletesAtMostOneLevelAndKeepsTheSurplus) {
    // Goals per level: 100, then 200 for every level after.
    struct Case {
        const char* what;
        int32_t level;
        float exp, hit;
        int32_t levelAfter;
        float expAfter, goalAfter, badges;
        Events events;
    };
    // In the second case 90 + 30 = 120 reaches the goal of 100, so level 0 becomes 1, 20 stays and
    // one badge is paid. Level 5 is past the end of {100, 200} and uses 200: 150 + 100 leaves 50.
    const Case cases[] = {
        {"below the goal", 0, 10, 5, 0, 15, 100, 0, {"Exp.Update"}},
        {"a surplus across the level",
         0,
         90,
         30,
         1,
         20,
         200,
         1,
         {"Wallet.Badges", "Exp.Update", "Exp.Update"}},
        {"exactly the rest", 0, 90, 10, 1, 0, 200, 1, {"Wallet.Badges", "Exp.Update", "Exp.Update"}},
        {"past the list the last goal",
         5,
         150,
         100,
         6,
         50,
         200,
         1,
         {"Wallet.Badges", "Exp.Update", "Exp.Update"}},
        {"a surplus beyond the next goal waits",
         0,
         0,
         350,
         1,
         250,
         200,
         1,
         {"Wallet.Badges", "Exp.Update", "Exp.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save().badges = 0;
        LoadAt(c.level, c.exp);
        experience().AddExperience(c.hit);
        EXPECT_EQ(save().expLevel, c.levelAfter);
        EXPECT_FLOAT_EQ(experience().ExpCurrent(), c.expAfter);
        EXPECT_EQ(experience().NextGoal(), c.goalAfter);
        EXPECT_EQ(save().badges, c.badges);
        EXPECT_EQ(log.entries, c.events);
    }

    // The waiting surplus completes the next level with the next hit, however small.
    experience().AddExperience(0);
    // The last case left 250 at level 1 with a goal of 200, so 50 remains and the badge count goes
    // from 1 to 2.
    EXPECT_EQ(save().expLevel, 2);
    EXPECT_FLOAT_EQ(experience().ExpCurrent(), 50);
    EXPECT_EQ(save().badges, 2);
}

TEST_F(ExperienceTest, TheGoalFollowsDataLoadedOnlyWhileTheManagerIsActive) {
    EXPECT_EQ(experience().NextGoal(), 0) << "nothing loaded yet";
    EXPECT_EQ(experience().GetGoalPercent(), 0);

    LoadAt(0, 25);
    EXPECT_EQ(experience().NextGoal(), 100);
    EXPECT_FLOAT_EQ(experience().GetGoalPercent(), 0.25f);

    experience().gameObject()->SetActive(false);
    save().expLevel = 1;
    EventBroker::ExecuteEvent("Data.Loaded");
    // The inactive manager misses the event and still holds the goal of level 0, though the save
    // game says level 1.
    EXPECT_EQ(experience().NextGoal(), 100);

    experience().gameObject()->SetActive(true);
    EventBroker::ExecuteEvent("Data.Loaded");
    EXPECT_EQ(experience().NextGoal(), 200);
}

TEST(ExperienceWithoutData, GainsNothing) {
    platform::Engine engine;
    auto* experience = platform::GameObject::Create("ExperienceManager")->AddComponent<ExperienceManager>();
    EventBroker::ExecuteEvent("Data.Loaded");
    experience->AddExperience(500);
    EXPECT_EQ(experience->NextGoal(), 0);
    EXPECT_EQ(experience->ExpCurrent(), 0);
    EXPECT_EQ(experience->GetGoalPercent(), 0);
}

}  // namespace
}  // namespace morvale
