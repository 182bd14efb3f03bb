/*
 * Checks how upgrades and special abilities are priced, levelled, bought and looked up.
 * UpgradeManager hands out entries of the loaded game data; such an entry holds only prices and
 * ranges, and its level lives in a save record that it binds to by id and building when first
 * read. Buying goes through the wallet, raises that record's level and announces it with events,
 * while UpgradeLevel raises it for free. The EconomyTest cases share one game document, save and
 * event log through game(), save() and log, so they arrange the save before the first read of a
 * level. The last test runs with neither document nor save.
 */
#include "data/upgrade_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/economy_fixture.h"
#include "data/game_data_reader.h"
#include "data/special_ability_data.h"
#include "data/special_ability_save_data.h"
#include "data/upgrade_manager.h"
#include "data/upgrade_save_data.h"
#include "data/wallet_manager.h"
#include "meta/analytics_manager.h"
#include "platform/game_object.h"
#include "platform/recording_analytics_service.h"

namespace morvale {
namespace {

using economy_testing::EconomyTest;
using Events = std::vector<std::string>;

enum class Currency { Bolts, Drops, Badges };

// The table index is start + (level - 1) * step: start 2, step 1, level 3 gives index 4, the last
// of five entries. Past the end, bolts and drops cost (index - last index) * 1.05 * last entry, so
// level 5 is two past and costs 2 * 1.05 * 50 = 105. Drops are then rounded to a whole number with
// halves going to the even neighbour, 10.5 to 10 and 31.5 to 32. Badges stay at the last entry.
TEST_F(EconomyTest, PricesInsideAndBeyondEachTable) {
    struct Case {
        const char* what;
        Currency currency;
        std::vector<float> table;
        int32_t start, step, level;
        float price;
    };
    const std::vector<float> five = {10, 20, 30, 40, 50};
    // The last two rows must give 0 instead of reading outside the table: one has no entries, and
    // in the other level 0 with start 0 and step 1 gives index -1.
    const Case cases[] = {
        {"first level at the start index", Currency::Bolts, five, 2, 1, 1, 30},
        {"last entry", Currency::Bolts, five, 2, 1, 3, 50},
        {"one past the table", Currency::Bolts, five, 2, 1, 4, 1 * 1.05f * 50},
        {"two past the table", Currency::Bolts, five, 2, 1, 5, 2 * 1.05f * 50},
        {"a step of two", Currency::Bolts, five, 0, 2, 3, 50},
        {"a step of two past the table", Currency::Bolts, five, 0, 2, 4, 2 * 1.05f * 50},
        {"drops inside the table keep their fraction", Currency::Drops, {0, 2.5f, 10}, 1, 1, 1, 2.5f},
        {"drops 10.5 past the table round down to even", Currency::Drops, {0, 4, 10}, 1, 1, 3, 10},
        {"drops 31.5 past the table round up to even", Currency::Drops, {0, 4, 10}, 1, 1, 5, 32},
        {"drops 21 past the table stay", Currency::Drops, {0, 4, 10}, 1, 1, 4, 21},
        {"badges inside the table", Currency::Badges, {1, 2, 3}, 0, 1, 2, 2},
        {"badges past the table stay at the last entry", Currency::Badges, {1, 2, 3}, 0, 1, 9, 3},
        {"an empty table is a broken document", Currency::Bolts, {}, 0, 1, 1, 0},
        {"a negative index is a broken document", Currency::Bolts, five, 0, 1, 0, 0},
    };
    // One upgrade serves all cases. Each case overwrites the table, start and step of its own
    // currency before asking for the price, so nothing carries over from the case before.
    UpgradeData& upgrade = *UpgradeManager::Instance->GetUpgrade("tower_damage");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.currency) {
            case Currency::Bolts:
                game().upgradeBolts = c.table;
                upgrade.boltStart = c.start;
                upgrade.boltStep = c.step;
                // Bolts are compared within float tolerance, because 1.05f has no exact binary
                // value. The rounded drops and the badges taken straight from a table are compared
                // exactly.
                EXPECT_FLOAT_EQ(upgrade.CalculateUpgradeBolts(c.level), c.price);
                break;
            case Currency::Drops:
                game().upgradeDrops = c.table;
                upgrade.dropsStart = c.start;
                upgrade.dropsStep = c.step;
                EXPECT_EQ(upgrade.CalculateUpgradeDrops(c.level), c.price);
                break;
            case Currency::Badges:
                game().upgradeBadges = c.table;
                upgrade.badgesStart = c.start;
                upgrade.badgesStep = c.step;
                EXPECT_EQ(upgrade.CalculateUpgradeBadge(c.level), c.price);
                break;
        }
    }
}

// The cost is always that of the current level plus one. At level 0 tower_damage asks for the
// level 1 prices, 30 bolts and 1 badge; after two free levels it asks for those of level 3, 50
// bolts and 3 badges. Cost takes bolts, drops and badges in that order.
TEST_F(EconomyTest, TheNextLevelCostsTheThreePricesOfTheLevelAfterTheCurrentOne) {
    UpgradeData& damage = *UpgradeManager::Instance->GetUpgrade("tower_damage");
    EXPECT_EQ(damage.GetNextLevelCost(), Cost(30, 0, 1));
    damage.UpgradeLevel();
    damage.UpgradeLevel();
    EXPECT_EQ(damage.GetNextLevelCost(), Cost(50, 0, 3));

    SpecialAbilityData& sniper = *UpgradeManager::Instance->GetSpecialAbility("sniper_rof");
    EXPECT_EQ(sniper.GetNextLevelCost(), Cost(20, 4, 0)) << "special abilities cost no badges";
}

// The highest level is the number of whole steps that fit between start and max: (175 - 100) / 5 =
// 15, while (55 - 0) / 10 = 5.5 counts as 5. A step of 0 must give level 0, since there is nothing
// to divide by.
TEST_F(EconomyTest, HighestLevelAndValues) {
    struct Case {
        float start, step, max;
        int32_t maxLevel;
    };
    const Case cases[] = {
        {0, 5, 50, 10}, {100, 5, 175, 15}, {0.75f, 0.125f, 2, 10}, {0, 10, 55, 5}, {3, 1, 3, 0}, {1, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.step << " up to " << c.max);
        // MaxLevel needs only these three numbers, so a bare UpgradeData without id or save record
        // is enough here.
        UpgradeData upgrade;
        upgrade.start = c.start;
        upgrade.step = c.step;
        upgrade.max = c.max;
        EXPECT_EQ(upgrade.MaxLevel(), c.maxLevel);
    }

    UpgradeData& workers = *UpgradeManager::Instance->GetUpgrade("workers");
    // The record is added after GetUpgrade but before the first read. This works because looking
    // an upgrade up does not bind it; GetValue below does, and finds level 4, giving 3 + 4 * 1 =
    // 7.
    save().upgradeSaveData.push_back(std::make_shared<UpgradeSaveData>(UpgradeSaveData{"workers", 4, -1}));
    EXPECT_EQ(workers.GetValue(), 7);
    EXPECT_EQ(workers.GetNextLevelValue(), 8);
    EXPECT_FALSE(workers.IsMax());
    // _upgrade can be used directly only because GetValue has already bound it. Writing to it
    // changes the save record itself, and 22 is a level at which workers has reached its max.
    workers._upgrade->level = 22;
    EXPECT_TRUE(workers.IsMax());

    // A damaged save's levels: a negative one is level 0, and the last one still counts on.
    workers._upgrade->level = -7;
    EXPECT_EQ(workers.GetLevel(), 0);
    EXPECT_EQ(workers.GetValue(), 3);
    // The next level after a negative one is level 1, so the price comes from the first level's
    // entries and not from an index before the table.
    EXPECT_EQ(workers.GetNextLevelCost(),
              Cost(workers.CalculateUpgradeBolts(1), workers.CalculateUpgradeDrops(1),
                   workers.CalculateUpgradeBadge(1)));
    workers._upgrade->level = std::numeric_limits<int32_t>::max();
    // Adding one to the largest int32_t would be signed overflow, so the level has to stay where
    // it is.
    workers.UpgradeLevel();
    EXPECT_EQ(workers._upgrade->level, std::numeric_limits<int32_t>::max());
}

// A record belongs to an upgrade only if both id and building match; the upgrades here use
// building -1. When none matches, the first read appends a level 0 record to the save instead of
// borrowing another one.
TEST_F(EconomyTest, ANewUpgradeBindsToANewLevelZeroRecord) {
    // Another building's record and an older one of another upgrade are not its own.
    save().upgradeSaveData = {std::make_shared<UpgradeSaveData>(UpgradeSaveData{"workers", 7, 3}),
                              std::make_shared<UpgradeSaveData>(UpgradeSaveData{"tower_hp", 2, -1})};
    UpgradeData& workers = *UpgradeManager::Instance->GetUpgrade("workers");

    EXPECT_EQ(workers.GetLevel(), 0);
    EXPECT_EQ(workers.GetValue(), 3);
    ASSERT_EQ(save().upgradeSaveData.size(), 3u);
    // The new record goes to the end, so the two that were there keep their places.
    EXPECT_EQ(*save().upgradeSaveData.back(), (UpgradeSaveData{"workers", 0, -1}));

    workers.UpgradeLevel();
    EXPECT_EQ(workers.GetLevel(), 1);
    EXPECT_EQ(save().upgradeSaveData.size(), 3u) << "bound once";
    EXPECT_EQ(save().upgradeSaveData.back()->level, 1) << "the level is the save game's";
}

// With duplicates the first match wins: the record for building 3 is skipped, level 4 is taken and
// the later level 9 is ignored. No record is added or removed.
TEST_F(EconomyTest, AnUpgradeBindsToTheFirstRecordOfItsIdAndBuilding) {
    save().upgradeSaveData = {std::make_shared<UpgradeSaveData>(UpgradeSaveData{"workers", 7, 3}),
                              std::make_shared<UpgradeSaveData>(UpgradeSaveData{"workers", 4, -1}),
                              std::make_shared<UpgradeSaveData>(UpgradeSaveData{"workers", 9, -1})};
    EXPECT_EQ(UpgradeManager::Instance->GetUpgrade("workers")->GetLevel(), 4);
    EXPECT_EQ(save().upgradeSaveData.size(), 3u);
}

// Clones share id and prices but not the bound record. Each gets its own through _building, which
// has to be set before the first read because that read decides the record.
TEST_F(EconomyTest, TwoTowersCopiesKeepTheirOwnLevels) {
    SpecialAbilityData& shared = *UpgradeManager::Instance->GetSpecialAbility("sniper_rof");
    ASSERT_EQ(shared.GetLevel(), 0);  // bound before the copies are made
    SpecialAbilityData first = shared.Clone();
    first._building = 4;
    SpecialAbilityData second = shared.Clone();
    second._building = 9;
    EXPECT_EQ(first.modifier, 0.5f);
    EXPECT_FALSE(first._upgrade) << "a copy starts unbound";

    save().bolts = 100;
    save().drops = 10;
    // The price is 20 bolts and 4 drops, so the purse is ample. Buying binds the copy first, which
    // puts the record for building 4 right behind the shared one.
    EXPECT_TRUE(first.BuyIncrease());

    EXPECT_EQ(first.GetLevel(), 1);
    EXPECT_TRUE(first.IsMax());
    // This read is also what creates the third record, for building 9, that is checked below.
    EXPECT_EQ(second.GetLevel(), 0);
    EXPECT_FALSE(second.IsMax());
    EXPECT_EQ(shared.GetLevel(), 0);
    const auto& records = save().specialAbilitySaveData;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(*records[1], (SpecialAbilitySaveData{"sniper_rof", 1, 4}));
    EXPECT_EQ(*records[2], (SpecialAbilitySaveData{"sniper_rof", 0, 9}));

    // A tower built again on the first spot finds its ability bought.
    SpecialAbilityData rebuilt = shared.Clone();
    rebuilt._building = 4;
    EXPECT_EQ(rebuilt.GetLevel(), 1);
}

TEST_F(EconomyTest, BuyingAnUpgradePaysAndAnnouncesTheNewLevelWithPayloadFirst) {
    log.ListenUpgrade("Upgrade.tower_damage");
    log.Listen("Upgrade.tower_damage");
    log.Listen("Wallet.Update");
    UpgradeData& damage = *UpgradeManager::Instance->GetUpgrade("tower_damage");

    struct Case {
        const char* what;
        float bolts;
        int32_t level;
        Events events;
    };
    // The order matters: the level lasts from case to case, so the purchase that fails has to come
    // first. The successful one logs three wallet updates although the drops price is 0, and they
    // come before the upgrade's own events.
    const Case cases[] = {
        {"one bolt short", 29, 0, {}},
        {"exactly affordable",
         30,
         1,
         {"Wallet.Update", "Wallet.Update", "Wallet.Update", "Upgrade.tower_damage(level 1)",
          "Upgrade.tower_damage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save().bolts = c.bolts;
        save().drops = 5;
        save().badges = 1;
        // Cleared after the purse is filled, so that only entries caused by the purchase are
        // compared.
        log.entries.clear();
        damage.BuyIncrease();
        EXPECT_EQ(damage.GetLevel(), c.level);
        EXPECT_EQ(log.entries, c.events);
        const bool paid = c.level == 1;
        EXPECT_EQ(save().bolts, paid ? 0 : c.bolts);
        EXPECT_EQ(save().badges, paid ? 0 : 1);
        EXPECT_EQ(save().drops, 5) << "this upgrade costs no drops";
    }
}

TEST_F(EconomyTest, BuyingASpecialAbilityAnswersWhetherItWasBought) {
    log.ListenSpecialAbility("SpecialAbility.sniper_rof");
    log.Listen("SpecialAbility.sniper_rof");
    SpecialAbilityData& sniper = *UpgradeManager::Instance->GetSpecialAbility("sniper_rof");

    // The bolts suffice but the drops do not. The price is all or nothing, so the 20 bolts must
    // still be there after the refusal.
    save().bolts = 20;
    save().drops = 3;
    EXPECT_FALSE(sniper.BuyIncrease()) << "one drop short";
    EXPECT_EQ(sniper.GetLevel(), 0);
    EXPECT_EQ(save().bolts, 20);
    EXPECT_TRUE(log.entries.empty());

    save().drops = 4;
    EXPECT_TRUE(sniper.BuyIncrease());
    EXPECT_EQ(sniper.GetLevel(), 1);
    EXPECT_EQ(save().bolts, 0);
    EXPECT_EQ(save().drops, 0);
    EXPECT_EQ(log.entries, (Events{"SpecialAbility.sniper_rof(level 1)", "SpecialAbility.sniper_rof"}));
}

// A paid upgrade, a free level and a bought ability must each be reported once, in the order they
// happen.
TEST_F(EconomyTest, GainedLevelsAndBoughtAbilitiesAreReported) {
    platform::RecordingAnalyticsService recorder;
    {
        platform::Engine::ConstructionScope scope(engine);
        platform::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>()->service =
            &recorder;
    }
    // The manager gets a frame before anything is bought; the login event is expected ahead of the
    // three gains.
    engine.StepFrames(1);
    save().bolts = 1000;
    save().drops = 100;
    save().badges = 100;

    UpgradeManager::Instance->GetUpgrade("tower_damage")->BuyIncrease();
    UpgradeManager::Instance->GetUpgrade("workers")->UpgradeLevel();
    UpgradeManager::Instance->GetSpecialAbility("sniper_rof")->BuyIncrease();

    std::vector<std::string> names;
    for (const auto& event : recorder.events) {
        names.push_back(event.name);
    }
    EXPECT_EQ(names, (Events{std::string(platform::AnalyticsService::EventLogin), "upgrade_tower_damage",
                             "upgrade_workers", "special_ability_sniper_rof"}));
    // The manager must not outlive the recorder it reports to.
    platform::Destroy(AnalyticsManager::Instance->gameObject());
}

// BuyIncrease needs a wallet to pay from and does nothing without one, while UpgradeLevel never
// asks for it and still announces the level.
TEST_F(EconomyTest, AFreeLevelNeedsNoWallet) {
    log.ListenUpgrade("Upgrade.workers");
    platform::Destroy(WalletManager::Instance->gameObject());
    UpgradeData& workers = *UpgradeManager::Instance->GetUpgrade("workers");

    workers.BuyIncrease();
    EXPECT_EQ(workers.GetLevel(), 0) << "nothing pays without a wallet";
    workers.UpgradeLevel();
    EXPECT_EQ(workers.GetLevel(), 1);
    EXPECT_EQ(log.entries, (Events{"Upgrade.workers(level 1)"}));
}

// Comparing addresses shows that the manager returns the document's own entries, not copies, so a
// change through the pointer changes the game data. An unknown id gives null and an unknown
// category an empty list.
TEST_F(EconomyTest, UpgradesAreFoundByIdAndCategoryInDocumentOrder) {
    UpgradeManager& manager = *UpgradeManager::Instance;
    EXPECT_EQ(manager.GetUpgrade("tower_range"), &game().upgrades[1]);
    EXPECT_EQ(manager.GetUpgrade("tower_speed"), nullptr);
    EXPECT_EQ(manager.GetUpgrades("library"),
              (std::vector<UpgradeData*>{&game().upgrades[0], &game().upgrades[1]}));
    EXPECT_EQ(manager.GetUpgrades("hut"), (std::vector<UpgradeData*>{&game().upgrades[3]}));
    EXPECT_EQ(manager.GetSpecialAbility("sniper_rof"), &game().specialAbilities[0]);
    EXPECT_EQ(manager.GetSpecialAbilities("sniper").size(), 1u);
    EXPECT_TRUE(manager.GetSpecialAbilities("gunner").empty());
}

// The prices the player meets in the built-in document: upgrades that do not ask for drops or
// badges cost none of them at any level; those that do, cost what their tables say from level 1.
TEST_F(EconomyTest, TheBuiltInDocumentPricesEachCategoryInEachCurrencyAsIntended) {
    // This replaces the fixture's small document, so upgrades have to be looked up again
    // afterwards. The same id now has other prices: level 1 of tower_damage costs 75 bolts here,
    // not 30.
    DataManager::Instance->gameData = ReadGameData(BuiltInGameData()).data;
    ASSERT_TRUE(DataManager::Instance->gameData);
    struct Case {
        const char* id;
        int32_t level;
        float bolts;
        float drops;
        float badges;
    };
    const Case upgrades[] = {
        {"tower_damage", 1, 75, 0, 1},
        {"tower_damage", 10, 450, 0, 3},
        {"tower_range", 1, 90, 0, 1},
        {"upgrade_critical_hit", 4, 200, 0, 2},
        {"tower_hp", 1, 60, 0, 1},
        {"workers", 1, 60, 0, 0},
        {"workers", 22, 4000, 0, 0},
        {"worker_speed", 10, 1800, 0, 0},
        {"worker_capacity", 19, 2700, 0, 0},
        {"tower_max_workers", 1, 250, 3, 0},
        {"tower_max_workers", 4, 1500, 12, 0},
        {"wall_hp", 35, 43000, 0, 0},
        {"upgrade_enemy_bolts", 20, 4000, 0, 0},
        {"hut_capacity", 5, 370, 0, 0},
    };
    for (const Case& c : upgrades) {
        const UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade(c.id);
        ASSERT_NE(upgrade, nullptr) << c.id;
        // The price functions take the level as an argument, so any level can be priced without
        // touching the save.
        EXPECT_EQ(upgrade->CalculateUpgradeBolts(c.level), c.bolts) << c.id << " level " << c.level;
        EXPECT_EQ(upgrade->CalculateUpgradeDrops(c.level), c.drops) << c.id << " level " << c.level;
        EXPECT_EQ(upgrade->CalculateUpgradeBadge(c.level), c.badges) << c.id << " level " << c.level;
    }
    // Maxing every troop upgrade costs bolts only.
    for (const UpgradeData* upgrade : UpgradeManager::Instance->GetUpgrades("troops")) {
        // Levels are priced from 1 up to and including MaxLevel, since level 0 is the free
        // starting point.
        for (int32_t level = 1; level <= upgrade->MaxLevel(); ++level) {
            EXPECT_EQ(upgrade->CalculateUpgradeDrops(level), 0) << upgrade->id << " level " << level;
            EXPECT_EQ(upgrade->CalculateUpgradeBadge(level), 0) << upgrade->id << " level " << level;
        }
    }
    // Abilities reuse the same Case, with 0 in the badges column because they have no badge price;
    // only bolts and drops are compared.
    const Case abilities[] = {
        {"sniper_rof", 1, 300, 3, 0},
        {"gunner_rof", 1, 370, 4, 0},
        {"bomber_rof", 1, 450, 5, 0},
    };
    for (const Case& c : abilities) {
        const SpecialAbilityData* ability = UpgradeManager::Instance->GetSpecialAbility(c.id);
        ASSERT_NE(ability, nullptr) << c.id;
        EXPECT_EQ(ability->CalculateUpgradeBolts(c.level), c.bolts) << c.id;
        EXPECT_EQ(ability->CalculateUpgradeDrops(c.level), c.drops) << c.id;
    }
}

// A plain TEST with its own engine, so no fixture supplies game data, save or wallet. Lookups must
// then come back empty, levels must read 0, the cost must be the default Cost, and raising or
// buying must have no effect.
TEST(UpgradesWithoutData, ReadZeroAndGainNothing) {
    platform::Engine engine;
    auto* manager = platform::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    EXPECT_EQ(manager->GetUpgrade("workers"), nullptr);
    EXPECT_TRUE(manager->GetUpgrades("library").empty());

    UpgradeData upgrade = economy_testing::TestGameData().gameData.upgrades[0];
    upgrade.UpgradeLevel();
    EXPECT_EQ(upgrade.GetLevel(), 0);
    EXPECT_EQ(upgrade.GetNextLevelCost(), Cost());
    SpecialAbilityData ability = economy_testing::TestGameData().gameData.specialAbilities[0];
    EXPECT_FALSE(ability.BuyIncrease());
}

}  // namespace
}  // namespace morvale
