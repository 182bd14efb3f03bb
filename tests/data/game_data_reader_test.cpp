/*
 * Checks what ReadGameData makes of a JSON text: the values it fills in, the defaults it leaves,
 * the keys it ignores and the errors it returns. Tests of accepted input mostly go through
 * ReadText or ReadOk and inspect the resulting data, while refused input leaves the optional data
 * empty and is judged by its messages. Key tables drive a round trip per record type, so a key
 * wired to the wrong member shows up by its value. Refusals share one parameterized test fed from
 * a list of cases. The last test leaves the reader aside and pins how records treat their save
 * binding when copied or moved.
 */
#include "data/game_data_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace morvale {
namespace {

using Json = nlohmann::json;

// Returns a value, so it can't use the ASSERT macros, which need a void function. A refused
// document marks the test as failed, prints the first error, and hands back a default
// GameMasterData so the caller can run on without touching an empty optional.
GameMasterData ReadText(const std::string& text) {
    auto result = ReadGameData(text);
    // The emptiness check guards front(), which is undefined on an empty vector.
    EXPECT_TRUE(result.data.has_value()) << (result.errors.empty() ? "" : result.errors.front());
    return result.data.value_or(GameMasterData{});
}

// Goes through dump() on purpose of having one entry point: a document built in code is parsed
// from text just like the handwritten ones.
GameMasterData ReadOk(const Json& document) {
    return ReadText(document.dump());
}

// Wraps the given object as the game_data of a document with version 11. Callers pass nested
// braces, which nlohmann turns into an object when each element is a pair starting with a string,
// and into an array otherwise. That is why an extra pair of braces around a record below means a
// list holding that one record.
Json WithGameData(Json gameData) {
    return Json{{"version", 11}, {"game_data", std::move(gameData)}};
}

// Pins the values that hold when the keys are absent. A changed default in the data structs has to
// be changed here as well, and several of them are repeated in the tests for null members and
// member names.
TEST(GameDataReader, EmptyGameDataKeepsEveryDefault) {
    auto data = ReadText(R"({"version": 11, "game_data": {}})");
    EXPECT_EQ(data.version, 11);
    const auto& settings = data.gameData.settings;
    EXPECT_EQ(settings.bagDissapearWave, 2);
    EXPECT_FLOAT_EQ(settings.towerBulletSpeed, 2.5f);
    EXPECT_FLOAT_EQ(settings.towerSniperBulletSpeed, 5);
    EXPECT_FLOAT_EQ(settings.towerGunnerBulletSpeed, 2.5f);
    EXPECT_FLOAT_EQ(settings.towerBomberBulletSpeed, 0.8f);
    EXPECT_EQ(settings.ratePopupAfterWave, 20);
    EXPECT_EQ(settings.ratePopupRepeatIfNegative, 2);
    EXPECT_EQ(settings.timeSpeedPrice, 1);
    EXPECT_EQ(settings.timeSpeedDuration, 10);
    EXPECT_FLOAT_EQ(settings.startBolts, 0);
    EXPECT_TRUE(settings.tooltipWave.empty());
    EXPECT_TRUE(settings.languages.empty());
    // The ads defaults must hold even though neither settings nor ads_settings is present in the
    // document.
    EXPECT_FLOAT_EQ(settings.adSettings.workerCooldown, 300);
    EXPECT_FLOAT_EQ(settings.adSettings.workerChance, 0.7f);
    EXPECT_FLOAT_EQ(settings.adSettings.workerChancePopup, 0.7f);
    EXPECT_FLOAT_EQ(settings.adSettings.libraryCooldown, 60);
    EXPECT_TRUE(data.gameData.waves.empty());
    EXPECT_TRUE(data.gameData.translations.empty());
}

// Each list holds one empty object, so a record must be created for it and keep its own defaults.
// An empty object is not the same as an absent one: the size is 1, not 0.
TEST(GameDataReader, EmptyRecordsKeepTheirDefaults) {
    auto data = ReadOk(WithGameData({{"enemies", {Json::object()}},
                                     {"segments", {Json::object()}},
                                     {"upgrades", {Json::object()}},
                                     {"special_abilities", {Json::object()}}}));
    ASSERT_EQ(data.gameData.enemies.size(), 1u);
    EXPECT_FLOAT_EQ(data.gameData.enemies[0].attackRange, 0.4f);
    ASSERT_EQ(data.gameData.segments.size(), 1u);
    EXPECT_FLOAT_EQ(data.gameData.segments[0].unlockedPercent, 0.9f);
    EXPECT_FALSE(data.gameData.segments[0].spawned);
    ASSERT_EQ(data.gameData.upgrades.size(), 1u);
    // No key fills the two underscore members in these tests. They start out as -1 and null,
    // meaning that a freshly read entry carries no building index and no save binding.
    EXPECT_EQ(data.gameData.upgrades[0]._building, -1);
    EXPECT_EQ(data.gameData.upgrades[0]._upgrade, nullptr);
    ASSERT_EQ(data.gameData.specialAbilities.size(), 1u);
    EXPECT_EQ(data.gameData.specialAbilities[0]._building, -1);
}

// Every key of a record, each given a value of its own, lands in its own member.
template <class Record>
struct KeyTable {
    // A pointer to member carries the member's type, so floats, integers and strings need a list
    // each. A key put in the wrong list does not compile.
    std::vector<std::pair<const char*, float Record::*>> numbers;
    std::vector<std::pair<const char*, int32_t Record::*>> integers;
    std::vector<std::pair<const char*, std::string Record::*>> strings;
};

// Writes a record with a different value under each key, reads it back and compares member by
// member. One counter runs through all three lists, so no value repeats: for UpgradeData, start is
// 1.25, step 2.25, max 3.25, bolt_start 4, and so on to badges_step 9, then id is "text 10" and
// currency "text 14". Two swapped keys therefore fail both comparisons. The place function puts
// the record into a document, and pick finds it again in the result.
template <class Record>
void ExpectEveryKeyRead(const KeyTable<Record>& table, const std::function<Json(Json)>& place,
                        const std::function<const Record&(const GameMasterData&)>& pick) {
    Json record = Json::object();
    int n = 0;
    for (auto [key, member] : table.numbers) {
        // A quarter is exact in binary, so it survives the text and the conversion to float
        // unchanged, and a member that lost its fraction on the way would be noticed.
        record[key] = ++n + 0.25;
    }
    for (auto [key, member] : table.integers) {
        record[key] = ++n;
    }
    for (auto [key, member] : table.strings) {
        record[key] = "text " + std::to_string(++n);
    }
    // The result needs a name here, because pick returns a reference into it that is used until
    // the end of the function.
    auto data = ReadOk(place(record));
    const Record& read = pick(data);
    // The second pass recomputes the expected values instead of storing them, so it must start
    // from zero again and visit the lists in the same order as the first.
    n = 0;
    for (auto [key, member] : table.numbers) {
        // The macro evaluates its arguments once, so the increment inside it is sound. The key is
        // printed because the line number alone would not tell which entry failed.
        EXPECT_FLOAT_EQ(read.*member, ++n + 0.25f) << key;
    }
    for (auto [key, member] : table.integers) {
        EXPECT_EQ(read.*member, ++n) << key;
    }
    for (auto [key, member] : table.strings) {
        EXPECT_EQ(read.*member, "text " + std::to_string(++n)) << key;
    }
}

// Covers the scalar members directly in the settings. The lists and the nested objects are handled
// by other tests.
TEST(GameDataReader, SettingsKeysFillTheirMembers) {
    using S = SettingsData;
    // The left column is the file format and the right one the code, and they do not always follow
    // each other: tower_build fills buildTower and hut_hp fills hpHut. The spelling of
    // bag_dissapear_wave is part of the format as read, so correcting it in only one place breaks
    // this test. The numbers take 1.25 to 31.25, the integers 32 to 41 and the strings "text 42"
    // to "text 48".
    KeyTable<S> table{
        {{"start_bolts", &S::startBolts},
         {"start_drops", &S::startDrops},
         {"tower_build", &S::buildTower},
         {"hut_build", &S::buildHut},
         {"wall_build", &S::buildWall},
         {"hut_hp", &S::hpHut},
         {"wall_hp", &S::hpWall},
         {"tower_damage", &S::towerDamage},
         {"tower_rof", &S::towerRof},
         {"tower_range", &S::towerRange},
         {"tower_critical", &S::towerCritical},
         {"tower_bullet_speed", &S::towerBulletSpeed},
         {"tower_sniper_damage", &S::towerSniperDamage},
         {"tower_sniper_rof", &S::towerSniperRof},
         {"tower_sniper_range", &S::towerSniperRange},
         {"tower_sniper_price", &S::towerSniperPrice},
         {"tower_sniper_critical", &S::towerSniperCritical},
         {"tower_sniper_bullet_speed", &S::towerSniperBulletSpeed},
         {"tower_gunner_damage", &S::towerGunnerDamage},
         {"tower_gunner_rof", &S::towerGunnerRof},
         {"tower_gunner_range", &S::towerGunnerRange},
         {"tower_gunner_price", &S::towerGunnerPrice},
         {"tower_gunner_critical", &S::towerGunnerCritical},
         {"tower_gunner_bullet_speed", &S::towerGunnerBulletSpeed},
         {"tower_bomber_damage", &S::towerBomberDamage},
         {"tower_bomber_rof", &S::towerBomberRof},
         {"tower_bomber_range", &S::towerBomberRange},
         {"tower_bomber_damage_radius", &S::towerBomberDamageRadius},
         {"tower_bomber_price", &S::towerBomberPrice},
         {"tower_bomber_critical", &S::towerBomberCritical},
         {"tower_bomber_bullet_speed", &S::towerBomberBulletSpeed}},
        {{"bag_dissapear_wave", &S::bagDissapearWave},
         {"rate_popup_after_wave", &S::ratePopupAfterWave},
         {"rate_popup_repeat_if_negative", &S::ratePopupRepeatIfNegative},
         {"time_speed_price", &S::timeSpeedPrice},
         {"time_speed_duration", &S::timeSpeedDuration},
         {"menu_troops_enabled_at_wave", &S::menuTroopsEnabledAtWave},
         {"menu_towers_enabled_at_wave", &S::menuTowersEnabledAtWave},
         {"menu_tasks_enabled_at_wave", &S::menuTasksEnabledAtWave},
         {"menu_reward_enabled_at_wave", &S::menuRewardEnabledAtWave},
         {"menu_library_enabled_at_wave", &S::menuLibraryEnabledAtWave}},
        {{"tower_sniper_buy_title", &S::towerSniperBuyTitle},
         {"tower_sniper_buy_description", &S::towerSniperBuyDescription},
         {"tower_gunner_buy_title", &S::towerGunnerBuyTitle},
         {"tower_gunner_buy_description", &S::towerGunnerBuyDescription},
         {"tower_bomber_buy_title", &S::towerBomberBuyTitle},
         {"tower_bomber_buy_description", &S::towerBomberBuyDescription},
         {"tooltip_wave", &S::tooltipWave}},
    };
    // The record type is spelled out because it can't be deduced from a lambda passed where a
    // std::function is expected.
    ExpectEveryKeyRead<S>(
        table,
        [](Json r) {
            return WithGameData({{"settings", r}});
        },
        [](const GameMasterData& d) -> const S& { return d.gameData.settings; });
}

// Runs the same round trip for the remaining record types, each with its own place in the
// document. A new scalar key needs a row in the matching table, or nothing here will notice that
// it is not read.
TEST(GameDataReader, RecordKeysFillTheirMembers) {
    using A = AdsSettingsData;
    ExpectEveryKeyRead<A>(
        {{{"min_timer", &A::minTimer},
          {"max_timer", &A::maxTimer},
          {"ad_timer", &A::adTimer},
          {"drop_chance", &A::dropChance},
          {"worker_chance", &A::workerChance},
          {"worker_chance_popup", &A::workerChancePopup},
          {"worker_cooldown", &A::workerCooldown},
          {"library_cooldown", &A::libraryCooldown}},
         {},
         {}},
        [](Json r) {
            // The key is ads_settings, nested in the settings, while the member is called
            // adSettings.
            return WithGameData({{"settings", {{"ads_settings", r}}}});
        },
        [](const GameMasterData& d) -> const A& { return d.gameData.settings.adSettings; });

    using E = EnemyData;
    ExpectEveryKeyRead<E>(
        {{{"health", &E::health},
          {"rate", &E::rate},
          {"attack_damage", &E::attackDamage},
          {"attack_range", &E::attackRange},
          {"speed", &E::speed},
          {"area_damage", &E::areaDamage},
          {"loot_chance", &E::lootChance},
          {"loot_drop_chance", &E::lootDropChance},
          {"loot_bolt_value_min", &E::lootBoltValueMin},
          {"loot_bolt_value_max", &E::lootBoltValueMax}},
         {},
         {{"name", &E::name}}},
        [](Json r) {
            // The braces around the record make a list of one, which pick then takes out with
            // at(0). Should the list come back empty, at() throws and the test fails instead of
            // reading past the end.
            return WithGameData({{"enemies", {r}}});
        },
        [](const GameMasterData& d) -> const E& { return d.gameData.enemies.at(0); });

    using Seg = SegmentData;
    // The keys and members differ in name here too: unlock_percent fills unlockedPercent and
    // start_at_wave fills atWave.
    ExpectEveryKeyRead<Seg>(
        {{{"unlock_percent", &Seg::unlockedPercent}},
         {{"segment_id", &Seg::segmentId}, {"start_at_wave", &Seg::atWave}},
         {}},
        [](Json r) {
            return WithGameData({{"segments", {r}}});
        },
        [](const GameMasterData& d) -> const Seg& { return d.gameData.segments.at(0); });

    using U = UpgradeData;
    // The amounts for bolts, drops and badges are integers, whereas start, step and max are
    // floats, so a fraction is accepted only in the latter.
    ExpectEveryKeyRead<U>(
        {{{"start", &U::start}, {"step", &U::step}, {"max", &U::max}},
         {{"bolt_start", &U::boltStart},
          {"bolt_step", &U::boltStep},
          {"drops_start", &U::dropsStart},
          {"drops_step", &U::dropsStep},
          {"badges_start", &U::badgesStart},
          {"badges_step", &U::badgesStep}},
         {{"id", &U::id},
          {"category", &U::category},
          {"icon", &U::icon},
          {"title", &U::title},
          {"currency", &U::currency}}},
        [](Json r) {
            return WithGameData({{"upgrades", {r}}});
        },
        [](const GameMasterData& d) -> const U& { return d.gameData.upgrades.at(0); });

    using SA = SpecialAbilityData;
    ExpectEveryKeyRead<SA>(
        {{{"duration", &SA::duration}, {"cooldown", &SA::cooldown}, {"modifier", &SA::modifier}},
         {{"bolt_start", &SA::boltStart},
          {"bolt_step", &SA::boltStep},
          {"drops_start", &SA::dropsStart},
          {"drops_step", &SA::dropsStep}},
         {{"id", &SA::id},
          {"category", &SA::category},
          {"type", &SA::type},
          {"title", &SA::title},
          {"description", &SA::description},
          {"icon", &SA::icon}}},
        [](Json r) {
            return WithGameData({{"special_abilities", {r}}});
        },
        [](const GameMasterData& d) -> const SA& { return d.gameData.specialAbilities.at(0); });

    using Q = QuestData;
    // A quest's id is a string, unlike the id of a tutorial entry below, which is an integer.
    ExpectEveryKeyRead<Q>(
        {{}, {}, {{"id", &Q::id}, {"description", &Q::description}}},
        [](Json r) {
            return WithGameData({{"quests", {r}}});
        },
        [](const GameMasterData& d) -> const Q& { return d.gameData.quests.at(0); });

    using QS = QuestStepData;
    ExpectEveryKeyRead<QS>(
        {{{"goal", &QS::goal}, {"bolts", &QS::bolts}, {"drops", &QS::drops}}, {}, {}},
        [](Json r) {
            // Two lists are nested here: one quest, which holds one step. The innermost braces
            // make the list of steps, the next ones the quest object, and the outer ones the list
            // of quests.
            return WithGameData({{"quests", {{{"steps", {r}}}}}});
        },
        [](const GameMasterData& d) -> const QS& { return d.gameData.quests.at(0).steps.at(0); });

    using D = DailyRewardData;
    ExpectEveryKeyRead<D>(
        {{{"bolts", &D::bolts}, {"drops", &D::drops}}, {}, {}},
        [](Json r) {
            return WithGameData({{"daily_rewards", {r}}});
        },
        [](const GameMasterData& d) -> const D& { return d.gameData.dailyRewards.at(0); });

    using T = TutorialData;
    ExpectEveryKeyRead<T>(
        {{}, {{"id", &T::id}}, {{"description", &T::description}}},
        [](Json r) {
            // The key is tutorial, though the member it fills is called tutorialData.
            return WithGameData({{"tutorial", {r}}});
        },
        [](const GameMasterData& d) -> const T& { return d.gameData.tutorialData.at(0); });

    using L = Language;
    ExpectEveryKeyRead<L>(
        {{}, {}, {{"name", &L::name}, {"key", &L::key}}},
        [](Json r) {
            return WithGameData({{"settings", {{"languages", {r}}}}});
        },
        [](const GameMasterData& d) -> const L& { return d.gameData.settings.languages.at(0); });
}

// Covers the lists, the nested tables and the translations, which the key tables can't express
// because those only hold scalar members.
TEST(GameDataReader, ListsAndTablesAreRead) {
    auto data = ReadText(R"({"version": 12, "game_data": {
        "settings": {"tooltip_workers": ["one", "many"], "additional_walls_for_waves": [1, 2, 3],
                     "ads_settings": {"drop_rewards": [5, 10]}},
        "waves": [[[0, 3]], [[1, 2, 4, 0.5, 1.5], [2, 1]]],
        "destroy_spots": [0, 0, 1],
        "upgrade_bolts": [10, 20.5], "upgrade_drops": [1], "upgrade_badges": [2, 3], "badges_goal": [100],
        "quests": [{"id": "build_huts", "steps": [{"goal": 1}, {"goal": 5}]}],
        "segments": [{"structure": [1, "Obstacle", 0]}],
        "translations": {"en": {"Lvl {0}": "Lvl {0}"}, "de": {"Lvl {0}": "Stufe {0}"}}}})");
    const auto& g = data.gameData;
    EXPECT_EQ(data.version, 12);
    EXPECT_EQ(g.settings.tooltipWorkers, (std::vector<std::string>{"one", "many"}));
    EXPECT_EQ(g.settings.additionalWallsForWaves, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(g.settings.adSettings.dropRewards, (std::vector<int32_t>{5, 10}));
    ASSERT_EQ(g.waves.size(), 2u);
    // Waves are nested three deep: a wave is a list of groups, and a group is a list of numbers.
    // Groups may differ in length, as the five and two numbers of the second wave show, and are
    // neither padded nor cut.
    EXPECT_EQ(g.waves[0], (std::vector<std::vector<float>>{{0, 3}}));
    EXPECT_EQ(g.waves[1], (std::vector<std::vector<float>>{{1, 2, 4, 0.5f, 1.5f}, {2, 1}}));
    // The key is destroy_spots. Repeated values and their order are kept, since this is a plain
    // list and not a set.
    EXPECT_EQ(g.waveDestroySpots, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(g.upgradeBolts, (std::vector<float>{10, 20.5f}));
    EXPECT_EQ(g.upgradeDrops, (std::vector<float>{1}));
    EXPECT_EQ(g.upgradeBadges, (std::vector<float>{2, 3}));
    EXPECT_EQ(g.badgesGoal, (std::vector<float>{100}));
    ASSERT_EQ(g.quests.size(), 1u);
    ASSERT_EQ(g.quests[0].steps.size(), 2u);
    EXPECT_FLOAT_EQ(g.quests[0].steps[1].goal, 5);
    ASSERT_EQ(g.segments.size(), 1u);
    // The key is structure, and numbers and names may be mixed in it: 1 becomes Spot, "Obstacle"
    // becomes Obstacle and 0 becomes Empty.
    EXPECT_EQ(g.segments[0].spots,
              (std::vector<TileType>{TileType::Spot, TileType::Obstacle, TileType::Empty}));
    // The outer key is the language and the inner one the source text, matched as it stands, with
    // the placeholder in it.
    EXPECT_EQ(g.translations.at("de").at("Lvl {0}"), "Stufe {0}");
    EXPECT_EQ(g.translations.size(), 2u);
}

TEST(GameDataReader, TilesByNumberOrNameInAnyCase) {
    // The 2.0 is written out as a float and must still count as tile 2, which is Obstacle. Letter
    // case does not matter in names, so "spot" and "Spot" give the same tile.
    auto data = ReadOk(WithGameData({{"segments", {{{"structure", {"spot", "EMPTY", 2.0, "Spot", 0}}}}}}));
    EXPECT_EQ(data.gameData.segments.at(0).spots,
              (std::vector<TileType>{TileType::Spot, TileType::Empty, TileType::Obstacle, TileType::Spot,
                                     TileType::Empty}));
}

// Uses the C++ member names where the format has other keys. They count as unknown and are
// ignored, and the values given differ from the defaults, so a reader that accepted them would be
// caught.
TEST(GameDataReader, MemberNamesAreNotKeys) {
    auto data = ReadOk(WithGameData({
        {"settings", {{"startBolts", 500}, {"bagDissapearWave", 9}, {"adSettings", {{"workerCooldown", 1}}}}},
        {"waveDestroySpots", {1, 1}},
        {"tutorialData", {{{"id", 1}}}},
        {"segments", {{{"unlockedPercent", 0.1}, {"spots", {1}}, {"segmentId", 3}, {"atWave", 4}}}},
    }));
    const auto& g = data.gameData;
    EXPECT_FLOAT_EQ(g.settings.startBolts, 0);
    EXPECT_EQ(g.settings.bagDissapearWave, 2);
    EXPECT_FLOAT_EQ(g.settings.adSettings.workerCooldown, 300);
    EXPECT_TRUE(g.waveDestroySpots.empty());
    EXPECT_TRUE(g.tutorialData.empty());
    // The key segments is a real one, so the record itself is created. Only the names inside it
    // are unknown, which leaves it at its defaults.
    ASSERT_EQ(g.segments.size(), 1u);
    EXPECT_FLOAT_EQ(g.segments[0].unlockedPercent, 0.9f);
    EXPECT_TRUE(g.segments[0].spots.empty());
    EXPECT_EQ(g.segments[0].segmentId, 0);
    EXPECT_EQ(g.segments[0].atWave, 0);
}

TEST(GameDataReader, UnknownKeysAreIgnoredAtEveryLevel) {
    // Mixes null, a number, a string and objects, so that an unknown key is skipped whatever its
    // value looks like, without a type check on anything below it.
    Json odd = {{"deep", {{"list", {nullptr, 1, "x", {{"more", true}}}}}}};
    auto data =
        ReadOk(Json{{"version", 11},
                    {"extra", odd},
                    {"game_data",
                     {{"extra", odd},
                      {"settings",
                       {{"extra", odd},
                        {"start_bolts", 7},
                        {"ads_settings", {{"extra", odd}, {"ad_timer", 3}}},
                        {"languages", {{{"extra", odd}, {"key", "en"}}}}}},
                      {"enemies", {{{"extra", odd}, {"health", 5}}}},
                      {"segments", {{{"extra", odd}, {"segment_id", 2}}}},
                      {"upgrades", {{{"extra", odd}, {"id", "workers"}, {"description", "not a member"}}}},
                      {"special_abilities", {{{"extra", odd}, {"id", "sniper_rof"}}}},
                      {"quests", {{{"extra", odd}, {"steps", {{{"extra", odd}, {"goal", 4}}}}}}},
                      {"daily_rewards", {{{"extra", odd}, {"drops", 2}}}},
                      {"tutorial", {{{"extra", odd}, {"id", 3}}}}}}});
    const auto& g = data.gameData;
    // Each level also carries one known key next to the unknown one, which proves that skipping
    // does not lose the neighbours. For upgrades, description is unknown as well, although special
    // abilities do have it.
    EXPECT_FLOAT_EQ(g.settings.startBolts, 7);
    EXPECT_FLOAT_EQ(g.settings.adSettings.adTimer, 3);
    EXPECT_EQ(g.settings.languages.at(0).key, "en");
    EXPECT_FLOAT_EQ(g.enemies.at(0).health, 5);
    EXPECT_EQ(g.segments.at(0).segmentId, 2);
    EXPECT_EQ(g.upgrades.at(0).id, "workers");
    EXPECT_EQ(g.specialAbilities.at(0).id, "sniper_rof");
    EXPECT_FLOAT_EQ(g.quests.at(0).steps.at(0).goal, 4);
    EXPECT_FLOAT_EQ(g.dailyRewards.at(0).drops, 2);
    EXPECT_EQ(g.tutorialData.at(0).id, 3);
}

// Null as the value of a known member counts as absent, whether it is a list, an object, a number
// or a string. This does not extend to list elements or to the table of a language: a null there
// is an error, as the cases NullRecord, GroupNull and LanguageTableNull require.
TEST(GameDataReader, NullMemberKeepsItsDefault) {
    auto data = ReadText(R"({"version": 11, "game_data": {"enemies": null, "translations": null,
        "settings": {"bag_dissapear_wave": null, "ads_settings": null, "tooltip_wave": null},
        "segments": [{"unlock_percent": null}]}})");
    EXPECT_TRUE(data.gameData.enemies.empty());
    EXPECT_EQ(data.gameData.settings.bagDissapearWave, 2);
    EXPECT_FLOAT_EQ(data.gameData.settings.adSettings.workerCooldown, 300);
    EXPECT_FLOAT_EQ(data.gameData.segments.at(0).unlockedPercent, 0.9f);
}

// An integer may be written as a float if it has no fraction and fits 32 bits. Both ends of the
// range are included, and the first values beyond them are refused in VersionTooLarge and
// VersionTooSmall.
TEST(GameDataReader, IntegersWithoutFractionAreAccepted) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // The smallest value is written as a subtraction because C++ has no negative literals: the
    // minus would apply to 2147483648, which does not fit a 32-bit int by itself.
    for (auto c : std::vector<Case>{{"3.0", 3},
                                    {"1e2", 100},
                                    {"-0", 0},
                                    {"2147483647", 2147483647},
                                    {"-2147483648", -2147483647 - 1},
                                    {"2147483647.0", 2147483647}}) {
        // These documents have no game_data at all, so the test also relies on that key being
        // optional.
        auto result = ReadGameData(std::string(R"({"version": )") + c.text + "}");
        // Has to be an ASSERT, since the next line reads through the optional. The first refused
        // text therefore ends the test, and the later ones are not tried.
        ASSERT_TRUE(result.data.has_value()) << c.text;
        EXPECT_EQ(result.data->version, c.expected) << c.text;
    }
}

TEST(GameDataReader, NestingUpToTheLimitAndBracketsInStringsAreFine) {
    std::string deep = "1";
    // The root object is a level too, so one array fewer than the limit reaches it exactly. With a
    // limit of 3, the loop would give [[1]] and the object around it the third level.
    for (int i = 0; i < kMaxGameDataDepth - 1; ++i) {
        deep = "[" + deep + "]";
    }
    EXPECT_TRUE(ReadGameData(R"({"version": 11, "extra": )" + deep + "}").data.has_value());

    // Brackets inside a string are text and must not count as nesting. The escaped quote after
    // them does not end the string, so the two brackets that follow it must not count either.
    std::string brackets(5000, '[');
    EXPECT_TRUE(ReadGameData(R"({"version": 11, "extra": ")" + brackets + R"(\"[["})").data.has_value());
}

// Records the path of each key that is present, with list positions in square brackets. The empty
// ads_settings is recorded, the null tooltip_wave is not, and neither are the list elements
// themselves: upgrades[0] leaves no trace, and upgrades[1] appears only through its step.
TEST(GameDataReader, RecordsThePlacesOfPresentKeysOnRequest) {
    std::string text =
        R"({"version": 11, "game_data": {"settings": {"ads_settings": {}, "tooltip_wave": null},
        "upgrades": [{}, {"step": 1}]}})";
    // Recording is off unless asked for, so the set stays empty even though the document was read.
    EXPECT_TRUE(ReadGameData(text).presentKeys.empty());
    auto result = ReadGameData(text, {.recordKeys = true});
    ASSERT_TRUE(result.data.has_value());
    EXPECT_EQ(result.presentKeys,
              (std::set<std::string>{"version", "game_data", "game_data.settings",
                                     "game_data.settings.ads_settings", "game_data.upgrades",
                                     "game_data.upgrades[1].step"}));
}

// Each of the 10000 strings stands where a number belongs, but the list of errors has to stay
// short. It may hold 51 entries at most, the last of which says that there were more.
TEST(GameDataReader, AHostileDocumentGetsAFewErrorsNotMillions) {
    Json many = Json::array();
    for (int i = 0; i < 10000; ++i) {
        many.push_back("x");
    }
    auto result = ReadGameData(WithGameData({{"upgrade_bolts", many}}).dump());
    EXPECT_FALSE(result.data.has_value());
    ASSERT_LE(result.errors.size(), 51u);
    EXPECT_NE(result.errors.back().find("more wrong values"), std::string::npos);
}

struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique in the list and consist of
    // letters and digits only.
    const char* name;
    std::string text;
    const char* expected;  // part of the first error
};

// Has no state of its own and only serves to hand each case to the test.
class GameDataReaderFailure : public testing::TestWithParam<FailureCase> {};

// Only the first error is compared, and only in part, so a case should contain a single mistake.
// The expected text may name the place, the type found, or both.
TEST_P(GameDataReaderFailure, RefusesTheDocumentAndNamesThePlace) {
    auto result = ReadGameData(GetParam().text);
    EXPECT_FALSE(result.data.has_value());
    // Guards front() in the next line, so it has to stop the test rather than just record a
    // failure.
    ASSERT_FALSE(result.errors.empty());
    EXPECT_NE(result.errors.front().find(GetParam().expected), std::string::npos) << result.errors.front();
}

// Pastes raw text instead of building a Json value, which lets a case contain things such as 1e400
// that a Json value could not carry into the document.
std::string InGameData(const std::string& members) {
    return R"({"version": 11, "game_data": {)" + members + "}}";
}

// InSettings with "start_bolts": "5" gives a document whose game_data holds settings with just
// that member.
std::string InSettings(const std::string& members) {
    return InGameData(R"("settings": {)" + members + "}");
}

// The object around the arrays adds a level: a depth of 3 gives four levels in all. Passing the
// limit itself is therefore one level too many, the smallest document that must be refused for its
// nesting.
std::string Nested(int depth) {
    return R"({"version": 11, "x": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// The order in which problems are found matters to the expected texts. The unclosed run of 200000
// brackets must be reported as nested too deep and not as broken JSON, so the depth has to be
// checked before a syntax error is reported. Likewise 1e400 exceeds a double and fails as not
// JSON, while 1e39 parses as a double and fails only when it has to fit a 32-bit float. The
// function at the end turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataReaderFailure,
    testing::Values(
        // not JSON at all
        FailureCase{"Empty", "", "not JSON"}, FailureCase{"Unclosed", "{", "not JSON"},
        FailureCase{"TrailingText", R"({"version": 11} x)", "not JSON"},
        FailureCase{"TrailingComma", R"({"version": 11,})", "not JSON"},
        FailureCase{"Comment", "// data\n{}", "not JSON"},
        FailureCase{"NaN", R"({"version": NaN})", "not JSON"},
        FailureCase{"NumberOverflow", InGameData(R"("badges_goal": [1e400])"), "not JSON"},
        FailureCase{"BadUtf8", "{\"version\": 11, \"x\": \"\xff\xfe\"}", "not JSON"},
        FailureCase{"TooDeep", Nested(kMaxGameDataDepth), "nested deeper"},
        FailureCase{"FarTooDeep", std::string(200000, '['), "nested deeper"},
        // A string ending in an escaped backslash is over at its quote: the brackets after it count.
        FailureCase{
            "TooDeepAfterAnEscapedBackslash",
            R"({"version": 11, "a": "\\", "b": "\"[", "x": )" + std::string(kMaxGameDataDepth + 1, '['),
            "nested deeper"},
        FailureCase{"TooLarge", std::string(kMaxGameDataBytes + 1, ' ') + "{}", "larger than"},
        // wrong shape at the top
        FailureCase{"RootArray", "[]", "the document: expected an object, found an array"},
        FailureCase{"RootNumber", "11", "the document: expected an object"},
        FailureCase{"GameDataArray", R"({"version": 11, "game_data": []})", "game_data: expected an object"},
        // integers
        FailureCase{"VersionString", R"({"version": "11"})", "version: expected an integer, found a string"},
        FailureCase{"VersionFraction", R"({"version": 11.5})", "version: expected an integer, found 11.5"},
        FailureCase{"VersionBool", R"({"version": true})", "version: expected an integer, found a boolean"},
        FailureCase{"VersionTooLarge", R"({"version": 2147483648})",
                    "version: the integer 2147483648 does not fit"},
        FailureCase{"VersionTooSmall", R"({"version": -2147483649})", "does not fit 32 bits"},
        FailureCase{"IntegerHugeFloat", InGameData(R"("upgrades": [{"bolt_start": 1e10}])"),
                    "game_data.upgrades[0].bolt_start: the integer"},
        FailureCase{"IntegerListFraction", InGameData(R"("destroy_spots": [0, 1.5])"),
                    "game_data.destroy_spots[1]: expected an integer"},
        FailureCase{"DropRewardsFraction", InSettings(R"("ads_settings": {"drop_rewards": [1.5]})"),
                    "game_data.settings.ads_settings.drop_rewards[0]"},
        // numbers
        FailureCase{"NumberString", InSettings(R"("start_bolts": "5")"),
                    "game_data.settings.start_bolts: expected a number, found a string"},
        FailureCase{"NumberBeyondFloat", InSettings(R"("start_bolts": 1e39)"), "does not fit a 32-bit float"},
        FailureCase{"NumberArray", InGameData(R"("enemies": [{"health": [1]}])"),
                    "game_data.enemies[0].health: expected a number, found an array"},
        // objects and arrays
        FailureCase{"SettingsArray", InGameData(R"("settings": [])"),
                    "game_data.settings: expected an object, found an array"},
        FailureCase{"AdsSettingsNumber", InSettings(R"("ads_settings": 3)"),
                    "ads_settings: expected an object"},
        FailureCase{"TooltipsString", InSettings(R"("tooltip_workers": "x")"),
                    "tooltip_workers: expected an array"},
        FailureCase{"TooltipNumber", InSettings(R"("tooltip_workers": [1])"),
                    "tooltip_workers[0]: expected a string"},
        FailureCase{"LanguageKeyNumber", InSettings(R"("languages": [{"key": 1}])"),
                    "game_data.settings.languages[0].key: expected a string"},
        FailureCase{"EnemiesObject", InGameData(R"("enemies": {})"), "game_data.enemies: expected an array"},
        FailureCase{"NullRecord", InGameData(R"("enemies": [null])"),
                    "game_data.enemies[0]: expected an object, found null"},
        FailureCase{"QuestStepsObject", InGameData(R"("quests": [{"steps": {}}])"),
                    "game_data.quests[0].steps"},
        // tiles
        FailureCase{"TileUnknownName", InGameData(R"("segments": [{"structure": ["Wall"]}])"),
                    "unknown tile"},
        FailureCase{"TileUnknownNumber", InGameData(R"("segments": [{"structure": [1, 3]}])"),
                    "game_data.segments[0].structure[1]: unknown tile 3"},
        FailureCase{"TileFraction", InGameData(R"("segments": [{"structure": [1.5]}])"),
                    "expected an integer"},
        FailureCase{"TileBool", InGameData(R"("segments": [{"structure": [true]}])"),
                    "expected a tile number or name"},
        // waves
        FailureCase{"WaveOfNumbers", InGameData(R"("waves": [[1]])"),
                    "game_data.waves[0][0]: expected an array"},
        FailureCase{"GroupString", InGameData(R"("waves": [[[0, 1]], [["x"]]])"),
                    "game_data.waves[1][0][0]: expected a number"},
        FailureCase{"GroupNull", InGameData(R"("waves": [[[0, null]]])"), "found null"},
        // translations
        FailureCase{"TranslationsArray", InGameData(R"("translations": [])"),
                    "translations: expected an object"},
        FailureCase{"LanguageTableArray", InGameData(R"("translations": {"en": []})"),
                    R"(game_data.translations["en"]: expected an object)"},
        FailureCase{"LanguageTableNull", InGameData(R"("translations": {"en": null})"), "found null"},
        FailureCase{"TranslationNumber", InGameData(R"("translations": {"en": {"a": 1}})"),
                    R"(game_data.translations["en"]["a"]: expected a string)"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A copy made for a building keeps its own level, so it must not share the entry's binding.
TEST(GameDataRecords, CopiesLeaveTheSaveBindingBehindAndMovesKeepIt) {
    // The record types belong to the save game; only the identity of the binding matters here.
    auto owner = std::make_shared<int>(0);
    // This constructor shares ownership with the int but stores a pointer of the other type. The
    // pointer is only compared and never followed, and what gets deleted in the end is the int, so
    // no save record has to be built.
    std::shared_ptr<UpgradeSaveData> upgradeRecord(owner, reinterpret_cast<UpgradeSaveData*>(owner.get()));
    std::shared_ptr<SpecialAbilitySaveData> abilityRecord(
        owner, reinterpret_cast<SpecialAbilitySaveData*>(owner.get()));

    UpgradeData upgrade;
    upgrade.id = "tower_hp";
    upgrade.max = 50;
    upgrade.badgesStep = 3;
    upgrade._building = 4;
    upgrade._upgrade = upgradeRecord;
    // The copy takes over the plain members, including the building index, and leaves just the
    // binding null.
    UpgradeData copy = upgrade;
    EXPECT_EQ(copy.id, "tower_hp");
    EXPECT_FLOAT_EQ(copy.max, 50);
    EXPECT_EQ(copy.badgesStep, 3);
    EXPECT_EQ(copy._building, 4);
    EXPECT_EQ(copy._upgrade, nullptr);
    UpgradeData assigned;
    // The target is bound beforehand, so this shows that assignment clears an existing binding and
    // does not merely skip it.
    assigned._upgrade = upgradeRecord;
    assigned = upgrade;
    EXPECT_EQ(assigned.id, "tower_hp");
    EXPECT_EQ(assigned._upgrade, nullptr);
    // Moving hands the binding on, so an entry that is only relocated stays bound. The source is
    // not used after this.
    UpgradeData moved = std::move(upgrade);
    EXPECT_EQ(moved._upgrade, upgradeRecord);

    SpecialAbilityData ability;
    ability.id = "sniper_rof";
    ability.modifier = 1.5f;
    ability.dropsStep = 2;
    ability._upgrade = abilityRecord;
    SpecialAbilityData abilityCopy = ability;
    EXPECT_EQ(abilityCopy.id, "sniper_rof");
    EXPECT_FLOAT_EQ(abilityCopy.modifier, 1.5f);
    EXPECT_EQ(abilityCopy.dropsStep, 2);
    // Here the index was never set, so the copy shows the default of -1.
    EXPECT_EQ(abilityCopy._building, -1);
    EXPECT_EQ(abilityCopy._upgrade, nullptr);
    // Move assignment has to carry the binding too, here into an object whose own binding was
    // null.
    abilityCopy = std::move(ability);
    EXPECT_EQ(abilityCopy._upgrade, abilityRecord);
}

}  // namespace
}  // namespace morvale
