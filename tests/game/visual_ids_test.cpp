#include "game/visual_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace morvale::visual_ids {
namespace {

bool InCatalogue(const std::string& id) {
    static const std::set<std::string> all(AllVisualIds().begin(), AllVisualIds().end());
    return all.count(id) == 1;
}

TEST(VisualIdsTest, CatalogueListsEveryIdOnce) {
    const auto& ids = AllVisualIds();
    std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    for (const auto& id : ids) {
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find(".svg"), std::string::npos) << id;
    }
}

TEST(VisualIdsTest, HelpersNameIdsOfTheCatalogue) {
    struct Case {
        std::string id;
        std::string expected;
    };
    const Case cases[] = {
        {TowerId(TowerTypes::Sniper, TowerLook::Active), "tower/sniper/active"},
        {TowerId(TowerTypes::Normal, BuildingState::Building, false), "tower/normal/building"},
        {TowerId(TowerTypes::Gunner, BuildingState::Active, true), "tower/gunner/damaged"},
        {TowerId(TowerTypes::Bomber, BuildingState::Deserted, true), "tower/bomber/deserted"},
        {TowerId(TowerTypes::Bomber, BuildingState::Destroyed, false), "building/rubble"},
        {TowerPartId(TowerTypes::Gunner, TowerPart::TopDamaged), "tower/gunner/top_damaged"},
        {HutId(BuildingState::Active, true, false), "hut/open"},
        {HutId(BuildingState::Active, false, true), "hut/damaged"},
        {WallId(true, false, true, false), "wall/join_5"},
        {WallId(19), "wall/join_3"},
        {EnemyId(3, EnemyPose::Move, 3), "enemy/jetman/move_1"},
        {EnemyId(5, EnemyPose::Attack, 0), "enemy/truck/attack_0"},
        {WorkerId(WorkerPose::Walk, 4), "worker/walk_1"},
        {WorkerId(WorkerPose::Panic, -1), "worker/panic_1"},
        {SpotId(5), "spot/destroyed"},
        {SpotId(4), "spot/occupied"},
        {GroundId(2), "ground/ruins"},
        {GroundId(9), "ground/sand"},
        {ObstacleId(1, 3), "obstacle/rocks_1"},
        {DecorationId(0, 2), "decoration/meadow_2"},
        {BulletId(TowerTypes::Bomber), "projectile/shell"},
        {ExplosionId(5), "fx/explosion_2"},
        {UpgradeIconId("rate_of_fire"), "Icons/Upgrades/rate_of_fire"},
        {QuestIconId(0), "Icons/Quests/achivement_0"},
        {QuestIconId(40), "Icons/Quests/achivement_8"},
        {SpecIconId(TowerTypes::Sniper), "ui/spec_sniper"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, c.expected);
        EXPECT_TRUE(InCatalogue(c.id)) << c.id;
    }
    EXPECT_TRUE(EnemyId(0).empty());
    EXPECT_TRUE(EnemyId(6).empty());
}

}  // namespace
}  // namespace morvale::visual_ids
