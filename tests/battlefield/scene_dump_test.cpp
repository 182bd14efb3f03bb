/*
 * Captures a small live battlefield as JSON and checks the shape of the dump and the values in it.
 * The level is prepared first, since the dump is compared with what stands there when Capture()
 * runs.
 */
#include "game/scene_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"

namespace morvale::battlefield_testing {
namespace {

using SceneDumpTest = BattlefieldTest;

TEST_F(SceneDumpTest, ShowsTheLiveBattlefieldWithEnumsByName) {
    save().destroyedSpots = {1};
    Load();
    BuildingManager::Instance->BuildTower(BuildingManager::Instance->SpotBySlot(0));
    engine.StepFrames(1);

    const nlohmann::json dump = SceneDump::Capture();
    for (const char* list : {"segments", "spots", "buildings", "workers", "enemies", "bags"}) {
        // contains() comes first because the dump is const, and indexing a const json object with
        // a missing key is undefined.
        ASSERT_TRUE(dump.contains(list) && dump[list].is_array()) << list;
    }
    ASSERT_EQ(dump["buildings"].size(), 1u);
    const nlohmann::json& tower = dump["buildings"][0];
    EXPECT_EQ(tower["slot"], 0);
    EXPECT_EQ(tower["type"], "Tower");
    EXPECT_EQ(tower["state"], "Building");
    EXPECT_EQ(tower["towerType"], "Normal");
    EXPECT_EQ(dump["spots"][1]["status"], BuildingSpot::kDestroyed);
    EXPECT_EQ(dump["workers"].size(), 3u);
    EXPECT_EQ(dump["workers"][0]["building"], 0);
    // The worker given to the tower has no home hut, which is written as -1.
    EXPECT_EQ(dump["workers"][0]["homeHut"], -1);
    EXPECT_EQ(dump["wave"]["active"], false);
    EXPECT_TRUE(dump["wallet"].contains("bolts"));
    // Spawned or not, each segment is numbered by its place on the strip.
    bool someNotSpawned = false;
    for (size_t i = 0; i < dump["segments"].size(); ++i) {
        EXPECT_EQ(dump["segments"][i]["id"], i);
        someNotSpawned = someNotSpawned || !dump["segments"][i]["spawned"].get<bool>();
    }
    // Without a segment still to spawn, the loop would have checked the numbering of spawned ones
    // only.
    EXPECT_TRUE(someNotSpawned) << "the fixture should hold segments still to come";
}

}  // namespace
}  // namespace morvale::battlefield_testing
