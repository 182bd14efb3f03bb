/*
 * Runs the wallet's gains, spends and affordability checks and compares the balances in the save,
 * and the exact order of the events, with what each case expects. The fixture subscribes a log to
 * the wallet events and the library flag, and sets balances straight in the save. A test that
 * checks events therefore sets its state first, clears the log, and only then calls the wallet.
 * The scene reload test follows the managers themselves, and the last test does without the
 * fixture, so it builds its own engine, log and wallet.
 */
#include "data/wallet_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/event_broker.h"
#include "data/economy_fixture.h"
#include "data/experience_manager.h"
#include "data/quest_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "game/scenes.h"
#include "platform/scene_manager.h"

namespace morvale {
namespace {

using economy_testing::EconomyTest;
using Events = std::vector<std::string>;

class WalletTest : public EconomyTest {
  protected:
    WalletTest() {
        for (const char* name : {"Wallet.Update", "Wallet.Bolts", "Wallet.Drops", "Wallet.Badges"}) {
            log.Listen(name);
        }
        // Flag events are logged with their value, as "Library.Upgrade=true", while the four above
        // are logged by name alone.
        log.ListenFlag("Library.Upgrade");
    }

    WalletManager& wallet() { return *WalletManager::Instance; }

    // Writes past the wallet, so none of its limits or refusals apply to the starting balances.
    void SetBalances(float bolts, float drops, float badges) {
        save().bolts = bolts;
        save().drops = drops;
        save().badges = badges;
    }

    // Raises every library upgrade to its highest level without a word to anyone.
    void MaxOutLibrary() {
        for (UpgradeData* upgrade : UpgradeManager::Instance->GetUpgrades("library")) {
            // The result is dropped: the call is made for its effect, before the next line writes
            // through _upgrade. Keep the two in this order.
            upgrade->GetLevel();
            upgrade->_upgrade->level = upgrade->MaxLevel();
        }
    }
};

TEST_F(WalletTest, EveryChangeIsAnnouncedAndRefusedSpendsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(WalletManager&)> operation;
        float bolts, drops, badges;  // balances afterwards, from 10 of each
        // Compared as a whole, order included; an empty list demands silence.
        Events events;
    };
    // Bolts and drops announce their own event on a real gain only, but badges do so on a loss or
    // a zero too, followed by the library flag. Balances stop at both ends: 10 drops less 25 leave
    // 0, and an infinite gain leaves kMaxBalance. A refused spend is silent, while a spend of zero
    // still sends Wallet.Update. Hence Cost(0, -1, 0) gives two updates, one for each zero part,
    // and none for the refused negative drops.
    const Case cases[] = {
        {"a bolt gain",
         [](WalletManager& w) { w.AddBolts(5); },
         15,
         10,
         10,
         {"Wallet.Update", "Wallet.Bolts"}},
        {"no bolts", [](WalletManager& w) { w.AddBolts(0); }, 10, 10, 10, {"Wallet.Update"}},
        {"a bolt loss", [](WalletManager& w) { w.AddBolts(-3); }, 7, 10, 10, {"Wallet.Update"}},
        {"a drop gain",
         [](WalletManager& w) { w.AddDrops(2); },
         10,
         12,
         10,
         {"Wallet.Update", "Wallet.Drops"}},
        {"no drops", [](WalletManager& w) { w.AddDrops(0); }, 10, 10, 10, {"Wallet.Update"}},
        {"no badges",
         [](WalletManager& w) { w.AddBadges(0); },
         10,
         10,
         10,
         {"Wallet.Update", "Wallet.Badges", "Library.Upgrade=true"}},
        {"a badge loss",
         [](WalletManager& w) { w.AddBadges(-10); },
         10,
         10,
         0,
         {"Wallet.Update", "Wallet.Badges", "Library.Upgrade=false"}},
        {"a loss beyond the balance",
         [](WalletManager& w) { w.AddDrops(-25); },
         10,
         0,
         10,
         {"Wallet.Update"}},
        {"a gain past the cap",
         [](WalletManager& w) { w.AddBolts(std::numeric_limits<float>::infinity()); },
         WalletManager::kMaxBalance,
         10,
         10,
         {"Wallet.Update", "Wallet.Bolts"}},
        {"no number", [](WalletManager& w) { w.AddBolts(std::nanf("")); }, 10, 10, 10, {}},
        {"a spend that would pay", [](WalletManager& w) { w.SpendBolts(-5); }, 10, 10, 10, {}},
        {"a cost that would pay",
         [](WalletManager& w) { w.Spend(Cost(0, -1, 0)); },
         10,
         10,
         10,
         {"Wallet.Update", "Wallet.Update"}},
        {"drops beyond the balance", [](WalletManager& w) { w.SpendDrops(10.5f); }, 10, 10, 10, {}},
        {"bolts beyond the balance", [](WalletManager& w) { w.SpendBolts(11); }, 10, 10, 10, {}},
        {"a spend of nothing", [](WalletManager& w) { w.SpendBadges(0); }, 10, 10, 10, {"Wallet.Update"}},
        {"the whole balance", [](WalletManager& w) { w.SpendBolts(10); }, 0, 10, 10, {"Wallet.Update"}},
        {"a cost equal to the balances",
         [](WalletManager& w) { w.Spend(Cost(10, 10, 10)); },
         0,
         0,
         0,
         {"Wallet.Update", "Wallet.Update", "Wallet.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same balances, so none depends on what the one before it
        // left.
        SetBalances(10, 10, 10);
        log.entries.clear();
        c.operation(wallet());
        // Exact comparison is fine for these small whole numbers, and it also catches a stored
        // NaN, which equals nothing.
        EXPECT_EQ(save().bolts, c.bolts);
        EXPECT_EQ(save().drops, c.drops);
        EXPECT_EQ(save().badges, c.badges);
        EXPECT_EQ(log.entries, c.events);
    }
}

TEST_F(WalletTest, AffordingIsAtMostTheBalanceOfEveryCurrency) {
    SetBalances(30, 4, 1);
    EXPECT_TRUE(wallet().CanAfford(Cost(30, 4, 1)));
    EXPECT_TRUE(wallet().CanAfford(Cost()));
    // Each refused cost exceeds the balance in one currency only, so a check that forgot a
    // currency would fail on its own line.
    EXPECT_FALSE(wallet().CanAfford(Cost(30.5f, 4, 1)));
    EXPECT_FALSE(wallet().CanAfford(Cost(30, 5, 1)));
    EXPECT_FALSE(wallet().CanAfford(Cost(30, 4, 2)));
}

TEST_F(WalletTest, TheLibraryNotificationFollowsTheCheapestUpgradeBelowItsTop) {
    // The library's first levels: "tower_damage" 30 bolts + 1 badge, "tower_range" 10 bolts + 1 badge.
    struct Case {
        const char* what;
        float bolts;
        bool maxed;
        bool expected;
    };
    const Case cases[] = {
        {"one level affordable", 10, false, true},
        {"no level affordable", 9, false, false},
        {"every library upgrade at its top", 1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No badges yet: the gain below brings the one badge either upgrade costs, so bolts
        // decide. 10 pay for "tower_range", 9 pay for nothing.
        SetBalances(c.bolts, 10, 0);
        if (c.maxed) {
            // Nothing lowers the levels again, so the maxed case has to stay last in the table.
            MaxOutLibrary();
        }
        log.entries.clear();
        wallet().AddBadges(1);
        // The flag closes the events of a badge change, after Wallet.Update and Wallet.Badges, so
        // the last entry is the one to read.
        EXPECT_EQ(log.entries.back(), c.expected ? "Library.Upgrade=true" : "Library.Upgrade=false");
    }
}

TEST_F(WalletTest, TheGameSceneMakesItsEconomyManagersAnewWithEveryLoad) {
    // These references are taken before the load and turn false once their objects are gone, which
    // a plain pointer could not show.
    platform::Ref<WalletManager> wallet = WalletManager::Instance;
    platform::Ref<UpgradeManager> upgrades = UpgradeManager::Instance;
    platform::Ref<ExperienceManager> experience = ExperienceManager::Instance;
    platform::Ref<QuestManager> quests = QuestManager::Instance;
    ASSERT_TRUE(wallet && upgrades && experience && quests);

    platform::SceneManager::LoadScene(kGameScene);
    engine.StepFrames(1);

    // Joined with "or", so a single surviving manager is enough to fail.
    EXPECT_FALSE(wallet || upgrades || experience || quests) << "none of them persists";
    EXPECT_TRUE(WalletManager::Instance && UpgradeManager::Instance && ExperienceManager::Instance &&
                QuestManager::Instance);
    // Asks only that a data manager exists after the load, not that it is the same one.
    EXPECT_TRUE(DataManager::Instance);
}

// Without a data manager there is no balance: gains and spends change nothing and announce
// nothing, and the library button hears that nothing is affordable.
TEST(WalletWithoutData, HoldsNothingAndChangesNothing) {
    platform::Engine engine;
    economy_testing::EventLog log;
    for (const char* name : {"Wallet.Update", "Wallet.Bolts", "Wallet.Drops", "Wallet.Badges"}) {
        log.Listen(name);
    }
    log.ListenFlag("Library.Upgrade");
    auto* wallet = platform::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
    // Even zero is refused, which tells a missing balance from an empty one.
    EXPECT_FALSE(wallet->HasBolts(0));
    EXPECT_FALSE(wallet->CanAfford(Cost()));
    wallet->AddBolts(5);
    wallet->AddDrops(5);
    wallet->Spend(Cost(1, 1, 1));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(wallet->HasBolts(0));
    EXPECT_FALSE(wallet->HasDrops(0));
    wallet->CanAffordLibraryUpgrade();
    // The log was still empty just before, so this single entry comes from the call above.
    EXPECT_EQ(log.entries, Events{"Library.Upgrade=false"});
    // No fixture cleans up here, so the test itself clears the broker's static state before the
    // next one runs.
    EventBroker::ResetForTesting();
}

}  // namespace
}  // namespace morvale
