#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "combat/wave_manager.h"
#include "game/route_preview.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "ui/interface_settings.h"
#include "ui/popup_manager.h"
#include "ui/ui_route_toggle.h"

namespace morvale::battlefield_testing {
namespace {

using platform::Vector2;

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = dx * dx + dy * dy;
    const float t =
        length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

float DistanceToTrail(Vector2 p, const std::vector<Vector2>& trail) {
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 1; i < trail.size(); ++i) {
        best = std::min(best, DistanceToSegment(p, trail[i - 1], trail[i]));
    }
    return best;
}

float LeftMost(const std::vector<Vector2>& points) {
    float x = std::numeric_limits<float>::infinity();
    for (Vector2 p : points) {
        x = std::min(x, p.x);
    }
    return x;
}

// Three open rows of seven spots (slot = row * 7 + column, the lowest row first, x = -2.4 …
// 2.4 by 0.8, rows at y = -3.3, -2.3, -1.3) and a wave of one attacking meatball that enters
// above the middle column. A working tower stands in the middle of the lowest row.
class RoutePreviewTest : public BattlefieldTest {
  protected:
    void SetUp() override {
        InterfaceSettings::Forget();
        game().segments = {Row({0, 1, 2, 3, 4, 5, 6}, 0), Row({0, 1, 2, 3, 4, 5, 6}, 0),
                           Row({0, 1, 2, 3, 4, 5, 6}, 0)};
        game().waves = {{{0, 1, 2, 0.5f, 1}}};
        // It must live to walk the whole way, whatever the tower does.
        game().enemies[0].health = 1e7f;
        Load();
        engine.StepFrames(2);
        tower = manager().BuildTower(manager().SpotBySlot(3));
        tower->SetState(BuildingState::Active);
        engine.StepFrames(2);
    }
    void TearDown() override {
        InterfaceSettings::SetRoutePreview(true);
        InterfaceSettings::Forget();
        platform::ui::EventSystem::Reset();
    }
    static BuildingManager& manager() { return *BuildingManager::Instance; }
    static const RoutePreview::Trail& OnlyTrail() {
        EXPECT_EQ(RoutePreview::Instance->trails().size(), 1u);
        return RoutePreview::Instance->trails().front();
    }

    Tower* tower = nullptr;
};

// The preview must foresee what the enemy then does: a wall across the middle row, open only at
// the left edge, turns the foreseen walk aside through the gap, and the meatball of the wave
// walks that very way to the very tower.
TEST_F(RoutePreviewTest, AWallAcrossTheWayTurnsThePreviewAsItTurnsTheEnemysWalk) {
    ASSERT_TRUE(RoutePreview::Instance->IsShowing());
    const RoutePreview::Trail before = OnlyTrail();
    EXPECT_EQ(before.route.target.Get(), tower->gameObject());
    EXPECT_GT(LeftMost(before.route.points), -0.6f);

    save().wallsRemaining = 10;
    for (int slot = 8; slot <= 13; ++slot) {
        ASSERT_NE(manager().BuildWall(manager().SpotBySlot(slot), true), nullptr);
    }
    engine.StepFrames(2);
    const RoutePreview::Trail after = OnlyTrail();
    EXPECT_EQ(after.route.target.Get(), tower->gameObject());
    EXPECT_TRUE(after.route.attacksBuilding);
    EXPECT_LT(LeftMost(after.route.points), -2.0f);
    EXPECT_GT(after.length, before.length + 2.0f);

    WaveManager::Instance->StartWave();
    Enemy* enemy = nullptr;
    ASSERT_TRUE(engine.StepUntil(
        [&] {
            const auto& enemies = EnemyManager::Instance->enemies();
            enemy = enemies.empty() ? nullptr : enemies.front().Get();
            return enemy != nullptr && enemy->gameObject()->activeInHierarchy();
        },
        5 * 60));
    std::vector<Vector2> walked;
    const auto attacking = [&] { return enemy->buildingTarget && enemy->animator->GetBool("Attack"); };
    ASSERT_TRUE(engine.StepUntil(
        [&] {
            const platform::Vector3 p = enemy->gameObject()->position();
            walked.push_back({p.x, p.y});
            return attacking();
        },
        60 * 60));
    EXPECT_EQ(enemy->buildingTarget.Get(), tower);
    // Every step of the walk keeps to the foreseen trail (the enemies aim a little off their
    // goal, and enter a little off their lane), and the walk goes through the gap too.
    for (Vector2 p : walked) {
        ASSERT_LT(DistanceToTrail(p, after.route.points), 0.35f) << p.x << ", " << p.y;
    }
    EXPECT_LT(LeftMost(walked), -2.0f);
    // It stops to attack about where the trail ends.
    const Vector2 end = after.route.points.back();
    EXPECT_LT(std::hypot(walked.back().x - end.x, walked.back().y - end.y), 0.35f);
}

// A flyer's way is the straight line its agent flies, over the walls that turn the walkers aside.
TEST_F(RoutePreviewTest, AFlyersTrailGoesStraightOverTheWalls) {
    save().wallsRemaining = 10;
    for (int slot = 8; slot <= 13; ++slot) {
        manager().BuildWall(manager().SpotBySlot(slot), true);
    }
    game().waves = {{{2, 1, 2, 0.5f, 1}}};
    WaveManager::Instance->PrepareWave();
    engine.StepFrames(2);
    const RoutePreview::Trail& trail = OnlyTrail();
    EXPECT_TRUE(trail.route.flying);
    EXPECT_EQ(trail.route.target.Get(), tower->gameObject());
    ASSERT_EQ(trail.route.points.size(), 2u);
    EXPECT_NEAR(trail.route.points.front().x, trail.route.points.back().x, 1e-4f);
}

// Shown between waves while the setting allows it; the key and a tap on the wave panel's switch
// turn it off and on again, and a running wave hides it until the next one is ready.
TEST_F(RoutePreviewTest, ShowsOnlyBetweenWavesAndWhileTheSettingAllowsIt) {
    EXPECT_TRUE(RoutePreview::Instance->IsShowing());

    EXPECT_TRUE(PopupManager::KeyPressed("P"));
    engine.StepFrames(1);
    EXPECT_FALSE(InterfaceSettings::RoutePreview());
    EXPECT_FALSE(RoutePreview::Instance->IsShowing());
    // A layout changed meanwhile is read once the preview shows again.
    save().wallsRemaining = 10;
    for (int slot = 8; slot <= 13; ++slot) {
        manager().BuildWall(manager().SpotBySlot(slot), true);
    }
    engine.StepFrames(2);

    platform::GameObject* canvas = platform::GameObject::Find("Interface");
    ASSERT_NE(canvas, nullptr);
    auto* toggle = canvas->GetComponentInChildren<UIRouteToggle>();
    ASSERT_NE(toggle, nullptr);
    toggle->gameObject()->GetComponentInParent<platform::ui::Canvas>()->UpdateLayout();
    const platform::ui::Rect rect = toggle->gameObject()->GetComponent<platform::ui::RectTransform>()->rect();
    ASSERT_TRUE(platform::ui::EventSystem::Tap({rect.x + rect.width / 2, rect.y + rect.height / 2}));
    engine.StepFrames(2);
    EXPECT_TRUE(InterfaceSettings::RoutePreview());
    // The switch sits on the wave button, which the tap does not press.
    EXPECT_FALSE(WaveManager::Instance->IsWaveActive());
    EXPECT_TRUE(RoutePreview::Instance->IsShowing());
    EXPECT_LT(LeftMost(OnlyTrail().route.points), -2.0f);

    WaveManager::Instance->StartWave();
    engine.StepFrames(1);
    EXPECT_FALSE(RoutePreview::Instance->IsShowing());
    engine.StepFrames(3 * 60);
    EXPECT_FALSE(RoutePreview::Instance->IsShowing());
}

}  // namespace
}  // namespace morvale::battlefield_testing
