/*
 * Tests the checker of the game's data document, mostly by damaging a good one. GoodDocument
 * builds a complete small document that must pass; each FaultCase then changes a fresh one, and
 * the parameterised test looks for the expected words among the reported problems. The cases
 * address list entries by position, so they depend on the order in which GoodDocument fills its
 * lists. The RunCheckDataTest tests go through files instead and check the two output streams and
 * the exit code: 0 for a good file, 1 for problems, 2 for a file that cannot be read.
 */
#include "data/game_data_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/interface_texts.h"
#include "data/visual_ids.h"

namespace morvale {
namespace {

using Json = nlohmann::json;

// GoodDocument lists the languages in this order too, so "cn" sits at index 5, which the
// FiveLanguages and NoChinese cases rely on.
const std::vector<std::string> kLanguages = {"en", "de", "fr", "es", "ru", "cn"};

// Every key translated in every language; the foreign texts keep the key's placeholders.
void Translate(Json& document, const std::string& key) {
    // Json's operator[] creates missing levels on the way, so the first call builds the
    // translations table, and a key given twice just gets the same text again. For "Start wave
    // {0}" the French entry is "(fr) Start wave {0}", which still carries {0}.
    for (const auto& language : kLanguages) {
        document["game_data"]["translations"][language][key] =
            language == "en" ? key : "(" + language + ") " + key;
    }
}

// Each upgrade's values lie within what the game plays with for it.
Json Upgrade(const std::string& id, const std::string& category) {
    // tower_damage starts at 0, tower_range at 100 and the others at 1. With a step of 0.5 and a
    // max 4 above the start, each upgrade has 8 levels to buy. Half steps are exact in floating
    // point, so the last level lands on max exactly, which the checker demands; compare the
    // MaxMissedInFloats case.
    const float start = id == "tower_damage" ? 0 : id == "tower_range" ? 100 : 1;
    return {{"id", id},           {"category", category}, {"title", "Upgrade " + id},
            {"currency", " pts"}, {"bolt_start", 0},      {"bolt_step", 1},
            {"start", start},     {"step", 0.5},          {"max", start + 4}};
}

// A small document with everything the game reads.
Json GoodDocument() {
    Json g;
    for (const char* name : {"meatball", "punk", "jetman", "pyroman", "truck"}) {
        g["enemies"].push_back({{"name", name}, {"health", 10}, {"speed", 1}});
    }
    // Forty waves is the least the checker accepts. A group starts with the enemy's index and its
    // count; a behaviour may follow in third place and a pause in fifth. Wave 6 is therefore three
    // enemies of kind 1 and one of kind 0, four in all, a sum the CrowdedWave case builds on.
    for (int w = 0; w < 40; ++w) {
        g["waves"].push_back({{w % 5, 3}, {0, 1, 2, 0.5, 1}});
    }
    // A list of zeros alone is reported as having no boss wave, so one entry is 1.
    g["destroy_spots"] = {0, 0, 0, 0, 1};
    // segment_id alternates between 0 and 1, and segments that share an id must have equally many
    // tiles, here four. A row also needs a Spot, which the tile 1 provides: the NoSpot case takes
    // the ones away and expects a report.
    for (int s = 0; s < 12; ++s) {
        g["segments"].push_back(
            {{"segment_id", s % 2}, {"start_at_wave", s}, {"structure", {0, 1, "Obstacle", 1}}});
    }
    // The upgrades below have 8 levels and step through the prices one by one, though there are
    // only three bolt prices. The checker must accept a list shorter than the levels; what it
    // refuses is an empty one.
    g["upgrade_bolts"] = {10, 20, 40};
    g["upgrade_drops"] = {1, 2};
    g["upgrade_badges"] = {1};
    g["badges_goal"] = {100, 200};
    // The fault cases find upgrades by position: library takes 0 to 4, troops 5 to 7, towers 8 to
    // 10 and hut_capacity 11. DuplicateUpgrade appends one and expects it at 12. Adding, removing
    // or reordering ids here means adjusting those cases.
    for (const char* id :
         {"tower_damage", "upgrade_rate_of_fire", "tower_range", "upgrade_critical_hit", "tower_hp"}) {
        g["upgrades"].push_back(Upgrade(id, "library"));
    }
    for (const char* id : {"workers", "worker_speed", "worker_capacity"}) {
        g["upgrades"].push_back(Upgrade(id, "troops"));
    }
    for (const char* id : {"tower_max_workers", "wall_hp", "upgrade_enemy_bolts"}) {
        g["upgrades"].push_back(Upgrade(id, "towers"));
    }
    g["upgrades"].push_back(Upgrade("hut_capacity", "hut"));
    // Each id is the category plus _rof, so index 2 is bomber_rof, the one MissingAbility removes.
    for (const char* kind : {"sniper", "gunner", "bomber"}) {
        std::string id = std::string(kind) + "_rof";
        g["special_abilities"].push_back({{"id", id},
                                          {"category", kind},
                                          {"title", "Rapid " + std::string(kind)},
                                          {"description", "Fires faster for {0} s"},
                                          {"duration", 5},
                                          {"cooldown", 30},
                                          {"modifier", 0.5}});
    }
    // Eight quests is the minimum, so dropping one is enough for TooFewQuests. The ids must be
    // counters the game knows. Within a quest the goals must rise strictly: 5 then 20 passes, 5
    // then 5 does not.
    for (const char* counter :
         {"build_huts", "build_towers", "enemies_killed", "enemy_killed_punk", "waves_finished",
          "looting_bonus", "specialize_towers", "enemy_killed_truck"}) {
        g["quests"].push_back({{"id", counter},
                               {"description", "Reach {0} " + std::string(counter)},
                               {"steps", {{{"goal", 5}, {"bolts", 10}}, {{"goal", 20}, {"drops", 1}}}}});
    }
    for (int d = 0; d < 7; ++d) {
        g["daily_rewards"].push_back({{"bolts", 100 * (d + 1)}});
    }
    // The ids must cover 1 to 7 without repeats. They are one above the list index, so tutorial[6]
    // holds step 7.
    for (int t = 1; t <= 7; ++t) {
        g["tutorial"].push_back({{"id", t}, {"description", "tutorial" + std::to_string(t)}});
    }
    // A reference, so everything below lands in g. The document takes a copy of g further down,
    // and all settings have to be written before that.
    Json& settings = g["settings"];
    // Settings left unwritten, such as worker_chance or start_bolts, must pass when absent, while
    // an absent ad_timer or hut_hp reads as 0 and is reported.
    settings["ads_settings"] = {
        {"min_timer", 30}, {"max_timer", 60}, {"ad_timer", 10}, {"drop_rewards", {1, 2}}};
    // The prefixes give keys such as tower_damage and tower_sniper_damage. tower_damage is also
    // the id of an upgrade, but that entry lives in another list.
    for (const char* tower : {"tower_", "tower_sniper_", "tower_gunner_", "tower_bomber_"}) {
        settings[std::string(tower) + "damage"] = 10;
        settings[std::string(tower) + "rof"] = 1.5;
        settings[std::string(tower) + "range"] = 2;
    }
    settings["hut_hp"] = 200;
    for (const char* menu : {"troops", "towers", "tasks", "reward", "library"}) {
        settings[std::string("menu_") + menu + "_enabled_at_wave"] = 2;
    }
    // Two plain strings in braces make an array here: nlohmann::json builds an object only from a
    // list whose entries are all pairs that start with a string. The checker wants both keys, and
    // OneWorkerTooltip removes the second.
    settings["tooltip_workers"] = {"{0} free worker", "{0} free workers"};
    settings["tooltip_wave"] = "Start wave {0}";
    settings["tower_sniper_buy_description"] = "Long range";
    settings["tower_gunner_buy_description"] = "Fast fire";
    settings["tower_bomber_buy_description"] = "Area damage";
    settings["additional_walls_for_waves"] = {2, 1};
    for (const auto& language : kLanguages) {
        settings["languages"].push_back({{"key", language}, {"name", "Language " + language}});
    }

    Json document = {{"version", 11}, {"game_data", g}};
    // The loops read g while Translate writes to the document, so the lists being walked do not
    // change on the way.
    for (const auto& upgrade : g["upgrades"]) {
        Translate(document, upgrade["title"].get<std::string>());
    }
    // The upgrades' currency is " pts" with a leading space, but the translation key is "pts"
    // without it, and CurrencyUntranslated expects the report to name the short form.
    Translate(document, "pts");
    for (const auto& ability : g["special_abilities"]) {
        Translate(document, ability["title"].get<std::string>());
        Translate(document, ability["description"].get<std::string>());
    }
    for (const auto& quest : g["quests"]) {
        Translate(document, quest["description"].get<std::string>());
    }
    for (const auto& step : g["tutorial"]) {
        Translate(document, step["description"].get<std::string>());
    }
    // These repeat texts from the settings above, word for word. A tooltip changed there and not
    // here would leave a key without translations, and the good document would fail.
    for (const char* key : {"{0} free worker", "{0} free workers", "Start wave {0}", "Long range",
                            "Fast fire", "Area damage"}) {
        Translate(document, key);
    }
    // Because the keys come from the interface's own list, a text added there is translated here
    // without a change to this test.
    for (auto key : InterfaceTextKeys()) {
        Translate(document, std::string(key));
    }
    return document;
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& problem : problems) {
        text += "\n  " + problem;
    }
    return text;
}

// The fault cases rest on this test: if the undamaged document had problems, a case could find its
// expected words without its fault.
TEST(GameDataChecker, AGoodDocumentHasNoProblems) {
    auto problems = CheckGameData(GoodDocument().dump());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// One way to damage the good document. The name becomes the last part of the test's name, so it
// must be unique within the suite and keep to letters and digits, as GoogleTest asks of parameter
// names.
struct FaultCase {
    const char* name;
    std::function<void(Json&)> fault;
    const char* expected;  // part of one reported problem
};

class GameDataCheckerFault : public testing::TestWithParam<FaultCase> {};

// Each case builds its own document, so faults never mix. The expected text is searched for inside
// every problem, because one fault may set off several; extra problems are accepted, and only the
// absence of the expected one fails.
TEST_P(GameDataCheckerFault, IsReported) {
    Json document = GoodDocument();
    GetParam().fault(document);
    auto problems = CheckGameData(document.dump());
    bool found = false;
    for (const auto& problem : problems) {
        found = found || problem.find(GetParam().expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << "expected \"" << GetParam().expected << "\" among:" << Joined(problems);
}

// This helper and the two after it return references, so that a fault edits the document itself. A
// returned copy would be changed and thrown away, and the case would check a good document.
Json& Game(Json& d) {
    return d["game_data"];
}
Json& Settings(Json& d) {
    return d["game_data"]["settings"];
}
Json& Upgrades(Json& d) {
    return d["game_data"]["upgrades"];
}

// Each case gives a test name, the fault and a part of the message to expect. Paths in the
// messages, such as enemies[2] or waves[3][1], count from 0, so the index in the fault and the one
// in the text belong together. Limits are shown in the texts: a speed of 1e6 is refused because it
// is not within 0.05 to 20. An emptied list is written as Json::array(), since a default Json
// value would be null.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataCheckerFault,
    testing::Values(
        // the document itself
        FaultCase{"WrongType", [](Json& d) { Settings(d)["start_bolts"] = "5"; },
                  "game_data.settings.start_bolts: expected a number"},
        FaultCase{"OldVersion", [](Json& d) { d["version"] = 10; }, "version: 10 is below 11"},
        // enemies and waves
        FaultCase{"FourEnemies", [](Json& d) { Game(d)["enemies"].erase(4); },
                  "enemies: 4 kinds, the game has 5"},
        FaultCase{"EnemyWithoutHealth", [](Json& d) { Game(d)["enemies"][2].erase("health"); },
                  "enemies[2]: health must be above 0"},
        FaultCase{"EnemyTooFast", [](Json& d) { Game(d)["enemies"][1]["speed"] = 1e6; },
                  "enemies[1]: speed 1e+06 is not within 0.05 to 20"},
        FaultCase{"EnemyNeverArrives", [](Json& d) { Game(d)["enemies"][0]["speed"] = 1e-7; },
                  "enemies[0]: speed 1e-07 is not within 0.05 to 20"},
        FaultCase{"EnemyHealthOverflowing", [](Json& d) { Game(d)["enemies"][0]["rate"] = 3e38; },
                  "enemies[0]: rate 3e+38 is not within 0 to 100000"},
        FaultCase{"EnemyHealing", [](Json& d) { Game(d)["enemies"][3]["attack_damage"] = -5; },
                  "enemies[3]: attack_damage -5 is not within"},
        FaultCase{"LootChanceAboveOne", [](Json& d) { Game(d)["enemies"][2]["loot_drop_chance"] = 2; },
                  "enemies[2]: loot_drop_chance 2 is not within 0 to 1"},
        FaultCase{"NegativeLoot", [](Json& d) { Game(d)["enemies"][4]["loot_bolt_value_min"] = -1; },
                  "enemies[4]: loot_bolt_value_min -1 is not within"},
        FaultCase{"LootRangeReversed",
                  [](Json& d) {
                      // Neither bound is in the good document, so both are written: a minimum of 2
                      // and a maximum of 1 reverse the range.
                      Game(d)["enemies"][4]["loot_bolt_value_min"] = 2;
                      Game(d)["enemies"][4]["loot_bolt_value_max"] = 1;
                  },
                  "enemies[4]: loot_bolt_value_max 1 is below loot_bolt_value_min 2"},
        FaultCase{"TooFewWaves", [](Json& d) { Game(d)["waves"].erase(39); }, "waves: 39 waves, at least 40"},
        FaultCase{"EmptyWave", [](Json& d) { Game(d)["waves"][7] = Json::array(); },
                  "waves[7]: no enemy groups"},
        FaultCase{"UnknownEnemy", [](Json& d) { Game(d)["waves"][3][1][0] = 5; },
                  "waves[3][1]: enemy 5 does not exist"},
        FaultCase{"NoEnemies", [](Json& d) { Game(d)["waves"][3][0][1] = 0.5; },
                  "waves[3][0]: count 0.5 must be"},
        FaultCase{"MillionEnemies", [](Json& d) { Game(d)["waves"][2][0][1] = 1e6; },
                  "waves[2][0]: count 1e+06 is above 500"},
        FaultCase{"CountBeyondIntegers", [](Json& d) { Game(d)["waves"][2][0][1] = 2147483647; },
                  "waves[2][0]: count 2.14748e+09 is above 500"},
        FaultCase{"CrowdedWave",
                  [](Json& d) {
                      // Each group of 450 stays below the limit of 500 for a single group, so it
                      // is the total that goes wrong: 4 enemies from the good document plus 5 *
                      // 450 make 2254, above 2000.
                      for (int g = 0; g < 5; ++g) {
                          Game(d)["waves"][6].push_back({1, 450});
                      }
                  },
                  "waves[6]: 2254 enemies, more than the 2000"},
        FaultCase{"EndlessPause", [](Json& d) { Game(d)["waves"][3][1][4] = 1e30; },
                  "waves[3][1]: pause 1e+30 is above 60"},
        FaultCase{"ShortGroup", [](Json& d) { Game(d)["waves"][3][0] = {1}; },
                  "waves[3][0]: a group has 2 to 5"},
        FaultCase{"UnknownBehaviour", [](Json& d) { Game(d)["waves"][3][1][2] = 5; },
                  "behaviour 5 is not 0 to 4"},
        FaultCase{"NoDestroySpots", [](Json& d) { Game(d).erase("destroy_spots"); },
                  "destroy_spots: missing"},
        FaultCase{"NoBossWave",
                  [](Json& d) {
                      // The list exists here but marks no wave, which gives another message than
                      // the erased list in the case before.
                      Game(d)["destroy_spots"] = {0, 0};
                  },
                  "destroy_spots: no boss wave"},
        // segments
        FaultCase{"TooFewSegments", [](Json& d) { Game(d)["segments"].erase(0); }, "segments: 11 segments"},
        FaultCase{"EmptyStructure", [](Json& d) { Game(d)["segments"][4]["structure"] = Json::array(); },
                  "segments[4]: empty structure"},
        FaultCase{"NoSpot",
                  [](Json& d) {
                      // Still four tiles, so the row agrees in size with the other segments of id
                      // 0, and what is left to report is the absent Spot.
                      Game(d)["segments"][4]["structure"] = {0, "Obstacle", 0, 0};
                  },
                  "segments[4]: no Spot"},
        FaultCase{"TemplateSizes",
                  [](Json& d) {
                      // Segment 5 has segment_id 1, and the first segment with that id,
                      // segments[1], has four tiles; three tiles disagree with it. All three are
                      // 1, so the Spot rule is still met.
                      Game(d)["segments"][5]["structure"] = {1, 1, 1};
                  },
                  "segments[5]: 3 tiles, but segment_id 1 has 4 in segments[1]"},
        FaultCase{"UnknownTemplate", [](Json& d) { Game(d)["segments"][3]["segment_id"] = 3; },
                  "segments[3]: segment_id 3 names no segment template (0 to 2)"},
        FaultCase{"ThousandsOfSegments",
                  [](Json& d) {
                      // 12 segments plus 500 make 512. The copies share the id and the four tiles
                      // of segments[0], so they agree with their template's size.
                      for (int s = 0; s < 500; ++s) {
                          Game(d)["segments"].push_back(Game(d)["segments"][0]);
                      }
                  },
                  "segments: 512 segments, more than the 500"},
        FaultCase{"HugeRow",
                  [](Json& d) {
                      Json row = Json::array();
                      // Tiles 0 and 1 alternate over 101 places, so the row has Spots and is one
                      // above the limit of 100.
                      for (int t = 0; t < 101; ++t) {
                          row.push_back(t % 2);
                      }
                      // Both segments have segment_id 0. The others with that id keep four tiles,
                      // so size complaints may come along; the test looks for the row length
                      // alone.
                      Game(d)["segments"][0]["structure"] = row;
                      Game(d)["segments"][2]["structure"] = row;
                  },
                  "segments[0]: 101 tiles in a row, more than 100"},
        // prices
        FaultCase{"NoBoltPrices", [](Json& d) { Game(d)["upgrade_bolts"] = Json::array(); },
                  "upgrade_bolts: empty"},
        FaultCase{"NoDropPrices", [](Json& d) { Game(d).erase("upgrade_drops"); }, "upgrade_drops: empty"},
        FaultCase{"NoBadgePrices", [](Json& d) { Game(d).erase("upgrade_badges"); }, "upgrade_badges: empty"},
        FaultCase{"PricePaysTheBuyer", [](Json& d) { Game(d)["upgrade_drops"][1] = -2; },
                  "upgrade_drops[1]: price -2 is not within 0 to 1e+12"},
        FaultCase{"PriceOverflowing", [](Json& d) { Game(d)["upgrade_bolts"][0] = 3e38; },
                  "upgrade_bolts[0]: price 3e+38 is not within"},
        FaultCase{"TinyBadgeGoal", [](Json& d) { Game(d)["badges_goal"][1] = 1e-30; },
                  "badges_goal[1]: goal 1e-30 is not within 1 to 1e+12"},
        FaultCase{"PriceIndexFarAway", [](Json& d) { Upgrades(d)[1]["bolt_step"] = 2147483647; },
                  "bolt_step 2147483647 is above 10000"},
        FaultCase{"NoBadgeGoals", [](Json& d) { Game(d).erase("badges_goal"); }, "badges_goal: empty"},
        // upgrades
        FaultCase{"MissingUpgrade", [](Json& d) { Upgrades(d).erase(4); },
                  "upgrades: \"tower_hp\" is missing (category \"library\")"},
        FaultCase{"MissingHutCapacity", [](Json& d) { Upgrades(d).erase(11); },
                  "\"hut_capacity\" is missing"},
        FaultCase{"WrongCategory", [](Json& d) { Upgrades(d)[9]["category"] = "library"; },
                  "upgrades[9] \"wall_hp\": category \"library\", the game lists it under \"towers\""},
        FaultCase{"UnknownCategory", [](Json& d) { Upgrades(d)[11]["category"] = "huts"; },
                  "upgrades[11] \"hut_capacity\": category \"huts\" is not library, towers, troops or hut"},
        FaultCase{"ZeroStep", [](Json& d) { Upgrades(d)[4].erase("step"); },
                  "upgrades[4] \"tower_hp\": step must be above 0"},
        FaultCase{"MaxBelowStart", [](Json& d) { Upgrades(d)[0]["start"] = 10; },
                  "max 4 leaves no level to buy"},
        FaultCase{"MaxMissedInFloats",
                  [](Json& d) {
                      // In decimals three steps of 0.3 reach 0.9. As floats the third step comes
                      // out slightly above 0.9, so it would pass max, and level 2 with 0.6 is the
                      // highest.
                      Upgrades(d)[0]["step"] = 0.3;
                      Upgrades(d)[0]["max"] = 0.9;
                  },
                  "max 0.9 is not reached: the highest level 2 gives 0.6"},
        FaultCase{"MillionWorkers",
                  [](Json& d) {
                      // max moves up together with start, staying 5 above it, so there are still
                      // levels to buy and the range of 1 to 200 is what gets reported.
                      Upgrades(d)[5]["start"] = 1e6;
                      Upgrades(d)[5]["max"] = 1e6 + 5;
                  },
                  "upgrades[5] \"workers\": start 1e+06 is not within 1 to 200"},
        FaultCase{"ReloadStopped", [](Json& d) { Upgrades(d)[1]["max"] = 200; },
                  "upgrades[1] \"upgrade_rate_of_fire\": max 200 is not within 0 to 190"},
        FaultCase{"NoHitPoints", [](Json& d) { Upgrades(d)[9]["start"] = -5; },
                  "upgrades[9] \"wall_hp\": start -5 is not within 1 to"},
        FaultCase{"NegativePriceIndex", [](Json& d) { Upgrades(d)[2]["drops_start"] = -1; },
                  "drops_start must not be negative"},
        FaultCase{"DuplicateUpgrade", [](Json& d) { Upgrades(d).push_back(Upgrade("workers", "troops")); },
                  "upgrades[12] \"workers\": the id is taken by upgrades[5]"},
        FaultCase{"UpgradeWithoutTitle", [](Json& d) { Upgrades(d)[3].erase("title"); },
                  "upgrades[3] \"upgrade_critical_hit\": no title"},
        // special abilities
        FaultCase{"MissingAbility", [](Json& d) { Game(d)["special_abilities"].erase(2); },
                  "special_abilities: \"bomber_rof\" is missing"},
        FaultCase{"AbilityCategory", [](Json& d) { Game(d)["special_abilities"][0]["category"] = "Sniper"; },
                  "special_abilities[0] \"sniper_rof\": category \"Sniper\" is not sniper, gunner or bomber"},
        FaultCase{"AbilityWithoutDuration",
                  [](Json& d) { Game(d)["special_abilities"][1].erase("duration"); },
                  "duration must be above 0"},
        FaultCase{"AbilityForAnHour", [](Json& d) { Game(d)["special_abilities"][2]["duration"] = 1e5; },
                  "special_abilities[2] \"bomber_rof\": duration 100000 is above 3600"},
        FaultCase{"AbilityModifierNegative",
                  [](Json& d) { Game(d)["special_abilities"][0]["modifier"] = -1; },
                  "modifier -1 is not within 0 to 100"},
        // quests
        FaultCase{"TooFewQuests", [](Json& d) { Game(d)["quests"].erase(0); },
                  "quests: 7 quests, at least 8"},
        FaultCase{"UnknownCounter", [](Json& d) { Game(d)["quests"][2]["id"] = "kill_enemies"; },
                  "quests[2] \"kill_enemies\": the game counts no \"kill_enemies\""},
        FaultCase{"GoalsNotRising", [](Json& d) { Game(d)["quests"][1]["steps"][1]["goal"] = 5; },
                  "quests[1] \"build_towers\": steps[1] goal 5 must rise above 5"},
        FaultCase{"NoSteps", [](Json& d) { Game(d)["quests"][1].erase("steps"); },
                  "quests[1] \"build_towers\": no steps"},
        FaultCase{"QuestRewardOverflowing", [](Json& d) { Game(d)["quests"][0]["steps"][0]["bolts"] = 3e38; },
                  "quests[0] \"build_huts\" steps[0]: bolts 3e+38 is above 1e+09"},
        // rewards and tutorial
        FaultCase{"DailyRewardOverflowing", [](Json& d) { Game(d)["daily_rewards"][3]["drops"] = 3e38; },
                  "daily_rewards[3]: drops 3e+38 is above 1e+09"},
        FaultCase{"SixDays", [](Json& d) { Game(d)["daily_rewards"].erase(6); }, "daily_rewards: 6 days"},
        FaultCase{"MissingTutorialStep", [](Json& d) { Game(d)["tutorial"].erase(6); },
                  "tutorial: step 7 is missing"},
        FaultCase{"TutorialTwice", [](Json& d) { Game(d)["tutorial"][6]["id"] = 3; },
                  "tutorial[6]: step 3 is given twice"},
        // settings
        FaultCase{"NoAdsSettings", [](Json& d) { Settings(d).erase("ads_settings"); },
                  "settings.ads_settings: missing"},
        FaultCase{"NoDropRewards", [](Json& d) { Settings(d)["ads_settings"].erase("drop_rewards"); },
                  "settings.ads_settings.drop_rewards: empty"},
        FaultCase{"NoMenuWave", [](Json& d) { Settings(d).erase("menu_tasks_enabled_at_wave"); },
                  "settings: \"menu_tasks_enabled_at_wave\" is missing"},
        FaultCase{"OneWorkerTooltip", [](Json& d) { Settings(d)["tooltip_workers"].erase(1); },
                  "settings.tooltip_workers: 1 key, two needed"},
        FaultCase{"NoWaveTooltip", [](Json& d) { Settings(d).erase("tooltip_wave"); },
                  "settings.tooltip_wave: no text key"},
        FaultCase{"NoSpecialisationText", [](Json& d) { Settings(d).erase("tower_gunner_buy_description"); },
                  "settings.tower_gunner_buy_description: no text key"},
        FaultCase{"AdsEveryFrame",
                  [](Json& d) {
                      // Both timers become 0, so the minimum does not end up above the maximum;
                      // the lowest max_timer allowed is 1.
                      Settings(d)["ads_settings"]["min_timer"] = 0;
                      Settings(d)["ads_settings"]["max_timer"] = 0;
                  },
                  "settings.ads_settings: max_timer 0 is not within 1 to 86400"},
        FaultCase{"AdOfferedForNoTime", [](Json& d) { Settings(d)["ads_settings"].erase("ad_timer"); },
                  "settings.ads_settings: ad_timer 0 is not within"},
        FaultCase{"NegativeAdDrops", [](Json& d) { Settings(d)["ads_settings"]["drop_rewards"][1] = -3; },
                  "settings.ads_settings.drop_rewards[1]: drops -3 is not within"},
        FaultCase{"AdChanceAboveOne", [](Json& d) { Settings(d)["ads_settings"]["worker_chance"] = 7; },
                  "worker_chance 7 is not within 0 to 1"},
        FaultCase{"TowerWithoutDamage", [](Json& d) { Settings(d).erase("tower_gunner_damage"); },
                  "settings: tower_gunner_damage must be above 0"},
        FaultCase{"TowerNeverReloads", [](Json& d) { Settings(d)["tower_rof"] = 0; },
                  "settings: tower_rof 0 is not within 0.02 to 60"},
        FaultCase{"TowerWithoutRange", [](Json& d) { Settings(d)["tower_bomber_range"] = -1; },
                  "settings: tower_bomber_range -1 is not within"},
        FaultCase{"BulletsStandStill", [](Json& d) { Settings(d)["tower_sniper_bullet_speed"] = 0; },
                  "settings: tower_sniper_bullet_speed 0 is not within 0.1 to 100"},
        FaultCase{"CriticalAboveOne", [](Json& d) { Settings(d)["tower_critical"] = 3; },
                  "settings: tower_critical 3 is not within 0 to 1"},
        FaultCase{"HutWithoutHitPoints", [](Json& d) { Settings(d).erase("hut_hp"); },
                  "settings: hut_hp 0 is not within 1 to"},
        FaultCase{"SpecialisationPaysTheBuyer", [](Json& d) { Settings(d)["tower_sniper_price"] = -5; },
                  "settings: tower_sniper_price -5 is not within"},
        FaultCase{"StartWalletOverflowing", [](Json& d) { Settings(d)["start_bolts"] = 3e38; },
                  "settings: start_bolts 3e+38 is not within 0 to 1e+09"},
        FaultCase{"SpeedUpPaysTheBuyer", [](Json& d) { Settings(d)["time_speed_price"] = -1; },
                  "settings: time_speed_price -1 is not within"},
        FaultCase{"SpeedUpForNoTime", [](Json& d) { Settings(d)["time_speed_duration"] = 0; },
                  "settings: time_speed_duration 0 is not within 1 to"},
        FaultCase{"RatingEveryZeroWaves", [](Json& d) { Settings(d)["rate_popup_repeat_if_negative"] = 0; },
                  "settings: rate_popup_repeat_if_negative 0 is not within 1 to 1000"},
        FaultCase{"BagsForAlmostEver", [](Json& d) { Settings(d)["bag_dissapear_wave"] = 2147483647; },
                  "settings: bag_dissapear_wave 2.14748e+09 is above 1000"},
        FaultCase{"MenuNeverOpens", [](Json& d) { Settings(d)["menu_library_enabled_at_wave"] = 2147483647; },
                  "settings: menu_library_enabled_at_wave 2.14748e+09 is not within 0 to 1000"},
        FaultCase{"MenuBeforeTheGame",
                  [](Json& d) { Settings(d)["menu_troops_enabled_at_wave"] = -2147483647 - 1; },
                  "settings: menu_troops_enabled_at_wave -2.14748e+09 is not within"},
        FaultCase{"WallsOverflowing",
                  [](Json& d) { Settings(d)["additional_walls_for_waves"][1] = 2147483647; },
                  "settings.additional_walls_for_waves[1]: walls 2.14748e+09 is not within 0 to 100"},
        FaultCase{"NegativeWalls", [](Json& d) { Settings(d)["additional_walls_for_waves"][0] = -1; },
                  "settings.additional_walls_for_waves[0]: walls -1 is not within"},
        FaultCase{"NoWallsPerWave", [](Json& d) { Settings(d).erase("additional_walls_for_waves"); },
                  "settings.additional_walls_for_waves: empty"},
        // languages and translations
        FaultCase{"FiveLanguages", [](Json& d) { Settings(d)["languages"].erase(5); },
                  "settings.languages: 5 languages, at least 6"},
        FaultCase{"NoChinese", [](Json& d) { Settings(d)["languages"][5]["key"] = "ja"; },
                  "settings.languages: \"cn\" is missing"},
        FaultCase{"NoFrenchTable", [](Json& d) { Game(d)["translations"].erase("fr"); },
                  "translations: no table for \"fr\""},
        FaultCase{"TitleUntranslated",
                  [](Json& d) { Game(d)["translations"]["de"].erase("Upgrade wall_hp"); },
                  "translations \"de\": \"Upgrade wall_hp\" is missing (upgrades[9] \"wall_hp\" title)"},
        FaultCase{"CurrencyUntranslated", [](Json& d) { Game(d)["translations"]["es"].erase("pts"); },
                  "translations \"es\": \"pts\" is missing"},
        FaultCase{"EmptyTranslation", [](Json& d) { Game(d)["translations"]["ru"]["tutorial4"] = ""; },
                  "translations \"ru\": \"tutorial4\" is empty"},
        FaultCase{
            "InterfaceUntranslated",
            [](Json& d) { Game(d)["translations"]["cn"].erase(std::string(InterfaceTextKeys().front())); },
            "(the interface)"},
        FaultCase{"PlaceholderDropped",
                  [](Json& d) { Game(d)["translations"]["fr"]["Start wave {0}"] = "Vague"; },
                  "translations \"fr\" \"Start wave {0}\": placeholders none where {0} belong"},
        FaultCase{"PlaceholderFromEnglish",
                  [](Json& d) { Game(d)["translations"]["en"]["tutorial2"] = "Build a hut for {0} workers"; },
                  "translations \"de\" \"tutorial2\": placeholders none where {0} belong"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The checker has its own count of segment templates, and this ties it to the count used for the
// visuals. If one side changes alone, the segment_id range the checker allows (0 to 2 in the
// UnknownTemplate case) no longer fits the visuals, and this test fails.
TEST(GameDataChecker, KnowsTheGamesSegmentTemplates) {
    EXPECT_EQ(kGameDataSegmentTemplates, visual_ids::kSegmentTemplateCount);
}

TEST(GameDataChecker, NotJsonIsOneProblem) {
    auto problems = CheckGameData("{\"version\": 11,");
    // ASSERT stops the test here, since the next line reads problems[0]. Exactly one problem means
    // that a parse error is not followed by a report on each absent part.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("not JSON"), std::string::npos);
}

// Gives each test a folder for real files and string streams in place of the output and error
// streams. Both streams gather the output of every Run in a test and are not emptied in between.
class RunCheckDataTest : public testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this class running at the same
        // time in separate processes do not delete each other's files.
        _folder = std::filesystem::temp_directory_path() /
                  ("morvale_check_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::string Write(const std::string& name, const std::string& text) {
        auto path = (_folder / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode keeps the bytes as given, with no translation of line
        // ends on Windows.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    int Run(const std::string& path) { return RunCheckData(path, _out, _err); }

    std::filesystem::path _folder;
    std::ostringstream _out;
    std::ostringstream _err;
};

TEST_F(RunCheckDataTest, AGoodFileSaysOk) {
    EXPECT_EQ(Run(Write("data.json", GoodDocument().dump(2))), 0);
    // rfind with position 0 can match only at the start, so this tests for a prefix, and more text
    // may follow. The counts are those of GoodDocument.
    EXPECT_EQ(_out.str().rfind("ok: version 11, 5 enemies, 40 waves, 12 segments", 0), 0u) << _out.str();
    EXPECT_EQ(_err.str(), "");
}

TEST_F(RunCheckDataTest, ProblemsGoOneLineEachToErr) {
    Json document = GoodDocument();
    document["version"] = 9;
    Game(document).erase("destroy_spots");
    auto path = Write("data.json", document.dump());
    EXPECT_EQ(Run(path), 1);
    EXPECT_EQ(_out.str(), "");
    // The whole stream is compared, so the order counts as well: the version comes before
    // destroy_spots, and each line starts with the file's path.
    EXPECT_EQ(_err.str(), path + ": version: 9 is below 11, the oldest the game reads\n" + path +
                              ": destroy_spots: missing, so every wave would end with the boss bomber\n");
}

TEST_F(RunCheckDataTest, AFileThatCannotBeReadIsTwo) {
    EXPECT_EQ(Run((_folder / "absent.json").string()), 2);
    // A folder cannot be read as a file either. On Linux a stream can open one and fails only when
    // reading, so checking the opening alone would not be enough.
    EXPECT_EQ(Run(_folder.string()), 2);
    EXPECT_NE(_err.str().find("absent.json: cannot be opened"), std::string::npos);
    EXPECT_EQ(_out.str(), "");
}

TEST_F(RunCheckDataTest, AnOversizedFileIsAProblemNotAHang) {
    // 8 MiB of spaces holds no JSON value at all, yet the message must be about the size. The code
    // is 1, as for other problems with the content, not 2.
    EXPECT_EQ(Run(Write("big.json", std::string(8 * 1024 * 1024, ' '))), 1);
    EXPECT_NE(_err.str().find("larger than"), std::string::npos);
}

// The game's own copy of the document must pass, once the real one replaces the skeleton.
TEST(GameDataChecker, TheBuiltInDocumentPasses) {
    std::ifstream file(std::string(MORVALE_SOURCE_DIR) + "/assets/data.json", std::ios::binary);
    ASSERT_TRUE(file);
    // The extra parentheses around the first iterator keep this line from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // With exceptions off, broken text yields a discarded value instead of a throw. Such text is
    // not skipped but goes on to CheckGameData, so it fails the test. The skip applies when
    // game_data is absent or empty.
    auto parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.value("game_data", Json::object()).empty()) {
        GTEST_SKIP() << "assets/data.json is still the empty skeleton";
    }
    auto problems = CheckGameData(text);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

}  // namespace
}  // namespace morvale
