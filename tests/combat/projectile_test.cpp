#include <gtest/gtest.h>

#include <vector>

#include "combat/bullet.h"
#include "combat/combat_fixture.h"
#include "combat/enemy.h"
#include "combat/object_pool_manager.h"
#include "combat/projectile.h"
#include "platform/animator.h"
#include "platform/game_object.h"

namespace morvale::combat_testing {
namespace {

using ProjectileTest = CombatTest;

TEST_F(ProjectileTest, AnArcLastsByItsLengthAndPeaksAtItsMiddle) {
    const platform::Vector3 start{0, 0, 0};
    const platform::Vector3 target{5, 0, 0};
    EXPECT_FLOAT_EQ(ArcFlightTime(start, target), 2.0f);
    const platform::Vector3 middle = ArcPoint(start, target, 1.0f, 1.0f, 2.0f, 0);
    EXPECT_FLOAT_EQ(middle.x, 2.5f);
    EXPECT_FLOAT_EQ(middle.y, 1.0f);
    EXPECT_FLOAT_EQ(ArcPoint(start, target, 1.0f, 2.0f, 2.0f, 0).y, 0.0f);
    // Straight down: along the line, no division by zero.
    const platform::Vector3 below = ArcPoint({1, 3, 0}, {1, 1, 0}, 1.0f, 0.5f, 1.0f, 0);
    EXPECT_FLOAT_EQ(below.x, 1.0f);
    EXPECT_FLOAT_EQ(below.y, 2.0f);
}

TEST_F(ProjectileTest, ABulletHomesInAndHitsOnce) {
    Enemy* target = SpawnAt(0, {1, 0, 0});  // 100 health
    auto* bullet = ObjectPoolManager::Instance->GetPooledObject("BulletNormal")->GetComponent<Bullet>();
    bullet->Init(target, 30, 10, {0, 0}, false);
    engine.StepFrames(6);  // 0.1 s at 10 units a second
    EXPECT_FLOAT_EQ(target->Health(), 70);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    engine.StepFrames(30);
    EXPECT_FLOAT_EQ(target->Health(), 70);
}

TEST_F(ProjectileTest, AShellHurtsTheGroundAroundItsLandingAndNeverAFlyer) {
    Enemy* target = SpawnAt(0, {2, 0, 0});
    Enemy* near = SpawnAt(0, {2.9f, 0, 0});
    Enemy* flyer = SpawnAt(2, {2.5f, 0, 0});
    Enemy* far = SpawnAt(0, {3.2f, 0, 0});
    auto* shell = ObjectPoolManager::Instance->GetPooledObject("BomberShell")->GetComponent<Projectile>();
    shell->Init(target, 25, 1, {0, 0}, false);
    EXPECT_FLOAT_EQ(shell->totalTime(), 1.4f);
    engine.StepFrames(100);
    EXPECT_FLOAT_EQ(target->Health(), 75);
    EXPECT_FLOAT_EQ(near->Health(), 75);
    EXPECT_FLOAT_EQ(flyer->Health(), 60);
    EXPECT_FLOAT_EQ(far->Health(), 100);
}

struct LostTargetCase {
    const char* name;
    const char* projectile;
    bool reused;  // the target is taken from the pool again, far away, while the shot flies
};

// A shot whose target went back to the pool forgets it: a bullet vanishes, a shell lands where
// the target last was, and the enemy that comes out of the pool next (the same instance) is
// neither followed nor hit, and starts with nothing of its last life.
TEST_F(ProjectileTest, AShotForgetsATargetThatWentBackToThePool) {
    const std::vector<LostTargetCase> cases = {
        {"bullet, back in the pool", "BulletNormal", false},
        {"bullet, reused", "BulletNormal", true},
        {"shell, back in the pool", "BomberShell", false},
        {"shell, reused", "BomberShell", true},
    };
    for (const LostTargetCase& test : cases) {
        SCOPED_TRACE(test.name);
        Enemy* target = SpawnAt(0, {1, 0, 0});
        ASSERT_TRUE(target->animator);
        auto* shot = ObjectPoolManager::Instance->GetPooledObject(test.projectile)->GetComponent<Bullet>();
        shot->Init(target, 30, 3, {0, 0}, false);
        engine.StepFrames(2);
        // It was attacking when it died.
        target->animator->SetBool("Attack", true);
        target->animator->SetTrigger("Death");
        target->Hide();
        const float health = target->Health();
        if (test.reused) {
            Enemy* next = SpawnAt(0, {0, 4, 0});
            ASSERT_EQ(next, target) << "the pool hands out the same instance";
            EXPECT_FALSE(next->animator->GetBool("Attack"));
            EXPECT_FALSE(next->animator->IsTriggerSet("Death"));
        }
        engine.StepFrames(3 * 60);
        EXPECT_FALSE(shot->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(target->Health(), test.reused ? target->MaxHealth() : health);
        if (test.reused) {
            EXPECT_FLOAT_EQ(target->gameObject()->position().y, 4.0f);
        }
        target->Hide();
        engine.StepFrames(1);
    }
}

}  // namespace
}  // namespace morvale::combat_testing
