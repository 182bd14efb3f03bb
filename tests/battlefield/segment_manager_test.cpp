#include "battlefield/segment_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "core/event_broker.h"
#include "platform/game_object.h"

namespace morvale::battlefield_testing {
namespace {

struct UnlockCase {
    std::string name;
    int32_t wave;
    int32_t savedSpawned;
    int32_t savedUnlocked;
    // Unlock fractions of segments 1 … 4 (segment 0 unlocks in any case).
    std::vector<float> percents;
    // Spots of segment 0 (four of them) occupied before the map is built again.
    int occupied;
    int expectedSpawned;
    int expectedUnlocked;
};

void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << c.name;
}

class SegmentUnlocking : public BattlefieldTest, public ::testing::WithParamInterface<UnlockCase> {};

int Count(const std::vector<SegmentRecord>& segments, bool SegmentData::*flag) {
    return static_cast<int>(
        std::count_if(segments.begin(), segments.end(), [flag](const auto& s) { return s.*flag; }));
}

// Five rows of four spots; segment k is unlocked from wave 2k on. The built-in sniper range
// keeps locked rows spawned until the locked stretch is two rows tall.
TEST_P(SegmentUnlocking, SpawnsAndUnlocksWhatTheWaveTheLandAndTheSaveAllow) {
    const UnlockCase& c = GetParam();
    game().segments.clear();
    for (int k = 0; k < 5; ++k) {
        game().segments.push_back(
            Row({0, 2, 4, 6}, 2 * k, k == 0 ? 0.0f : c.percents[static_cast<size_t>(k - 1)]));
    }
    save().wave = c.wave;
    save().segmentSpawned = c.savedSpawned;
    save().segmentUnlocked = c.savedUnlocked;
    Load();
    auto& spots = BuildingManager::Instance->buildingSpots();
    for (int i = 0; i < c.occupied; ++i) {
        spots[static_cast<size_t>(i)]->Hide();
    }
    if (c.occupied > 0) {
        EventBroker::ExecuteEvent("Building.Built");
    }
    const auto& segments = SegmentManager::Instance->segments;
    EXPECT_EQ(Count(segments, &SegmentData::spawned), c.expectedSpawned);
    EXPECT_EQ(Count(segments, &SegmentData::unlocked), c.expectedUnlocked);
    // The save remembers the highest rows ever spawned and unlocked.
    EXPECT_EQ(save().segmentSpawned, std::max(c.savedSpawned, c.expectedSpawned - 1));
    EXPECT_EQ(save().segmentUnlocked, std::max(c.savedUnlocked, c.expectedUnlocked - 1));
    // Every spot of an unlocked row is unlocked, every spot of a locked row locked.
    for (const auto& spot : spots) {
        EXPECT_EQ(spot->unlocked, segments[static_cast<size_t>(spot->segmentId)].unlocked)
            << spot->buildingSlot;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SegmentUnlocking,
    ::testing::Values(
        UnlockCase{"NewGame", 0, 0, 0, {1, 1, 1, 1}, 0, 3, 1},
        UnlockCase{"WaveReachesTheNextRow", 2, 0, 0, {1, 1, 1, 1}, 0, 4, 2},
        UnlockCase{"AWaveFarAheadUnlocksEveryRowUpToIt", 8, 0, 0, {1, 1, 1, 1}, 0, 5, 5},
        UnlockCase{"SavedIndicesComeBack", 0, 3, 2, {1, 1, 1, 1}, 0, 5, 3},
        UnlockCase{"AZeroThresholdUnlocksInTheFirstBuild", 0, 0, 0, {0, 0, 1, 1}, 0, 5, 3},
        UnlockCase{"HalfTheLandUnlocksTheNextRowOnly", 0, 0, 0, {0.5f, 0.5f, 1, 1}, 2, 4, 2},
        UnlockCase{"AQuarterIsNotEnough", 0, 0, 0, {0.5f, 0.5f, 1, 1}, 1, 3, 1},
        UnlockCase{
            "FullLandUnlocksRowsWithEqualThresholdsTogether", 0, 0, 0, {0.25f, 0.25f, 0.25f, 1}, 4, 5, 4}),
    [](const auto& info) { return info.param.name; });

using SegmentMap = BattlefieldTest;

TEST_F(SegmentMap, NumbersSpotsBottomRowFirstAndLeftToRight) {
    game().segments = {Row({1, 3}, 0), Row({0, 6}, 0), Row({2}, 0)};
    save().destroyedSpots = {3};
    Load();
    const auto& spots = BuildingManager::Instance->buildingSpots();
    ASSERT_EQ(spots.size(), 5u);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 1}, {0, 3}, {1, 0}, {1, 6}, {2, 2}};
    for (size_t slot = 0; slot < spots.size(); ++slot) {
        const BuildingSpot& spot = *spots[slot];
        EXPECT_EQ(spot.buildingSlot, static_cast<int32_t>(slot));
        EXPECT_EQ(std::make_pair(spot.segmentId, spot.segmentColumn), expected[slot]) << slot;
        if (slot > 0 && spot.segmentId == spots[slot - 1]->segmentId) {
            EXPECT_GT(spot.gameObject()->position().x, spots[slot - 1]->gameObject()->position().x);
        } else if (slot > 0) {
            EXPECT_GT(spot.gameObject()->position().y, spots[slot - 1]->gameObject()->position().y);
        }
    }
    // The first and last columns open the menus that stay on screen.
    EXPECT_TRUE(spots[2]->isLeftMenu);
    EXPECT_TRUE(spots[3]->isRightMenu);
    EXPECT_FALSE(spots[0]->isLeftMenu || spots[0]->isRightMenu);
    // A nuked spot comes back destroyed and hidden, and nothing can be built on it.
    EXPECT_EQ(spots[3]->status, BuildingSpot::kDestroyed);
    EXPECT_FALSE(spots[3]->gameObject()->activeSelf());
    EXPECT_FALSE(spots[3]->CanBuild());
}

TEST_F(SegmentMap, TheBattleAreaEndsAtTheStripOrAtTheTowersRanges) {
    game().segments = {Row({1, 3, 5}, 0), Row({1, 3, 5}, 0)};
    Load();
    SegmentManager& segments = *SegmentManager::Instance;
    EXPECT_FLOAT_EQ(segments.FindTopY(), segments.startY + 2.0f);
    wave.active = true;
    // A wave without a working tower: the defaults.
    EXPECT_FLOAT_EQ(segments.FindTopY(), 1.0f);
    EXPECT_FLOAT_EQ(segments.FindLowestY(), -5.5f);

    auto& spots = BuildingManager::Instance->buildingSpots();
    Tower* low = BuildingManager::Instance->BuildTower(spots[0].Get());
    Tower* high = BuildingManager::Instance->BuildTower(spots[4].Get());
    Tower* building = BuildingManager::Instance->BuildTower(spots[5].Get());
    low->SetState(BuildingState::Active);
    high->SetState(BuildingState::Active);
    high->shootingArea->SetLocalScale({6, 6, 1});
    EXPECT_FLOAT_EQ(segments.FindTopY(), high->ShootingAreaTop() + 1);
    EXPECT_FLOAT_EQ(high->ShootingAreaTop(), high->gameObject()->position().y + 6);
    // The lowest edge of them all, but never below the base line.
    high->shootingArea->SetLocalScale({1, 1, 1});
    EXPECT_FLOAT_EQ(segments.FindLowestY(), low->ShootingAreaBottom());
    EXPECT_GT(low->ShootingAreaBottom(), -5.5f);
    EXPECT_EQ(building->State(), BuildingState::Building);
    high->shootingArea->SetLocalScale({20, 20, 1});
    EXPECT_FLOAT_EQ(segments.FindLowestY(), -5.5f);
}

}  // namespace
}  // namespace morvale::battlefield_testing
