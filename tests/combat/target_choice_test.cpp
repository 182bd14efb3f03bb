#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "battlefield/tower.h"
#include "combat/bullet.h"
#include "combat/combat_fixture.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "combat/enemy_target_index.h"
#include "combat/tower_shooting.h"
#include "platform/game_object.h"

namespace morvale::combat_testing {
namespace {

using TargetIndexTest = CombatTest;

// The index must give exactly the plain rule's answer: random crowds (some dead, some doomed by
// the bullets on their way, some hidden, walking and flying, many at the same height) and random
// questions.
TEST_F(TargetIndexTest, GivesThePlainRulesAnswerOnRandomCrowds) {
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> x(-2.5f, 2.5f);
    std::uniform_real_distribution<float> y(-6.0f, 12.0f);
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> fate(0, 9);
    std::uniform_real_distribution<float> radius(0.1f, 3.0f);
    // Questions also from beside the crowd, whose circles may miss its columns altogether.
    std::uniform_real_distribution<float> beside(-6.0f, 6.0f);
    int answered = 0;
    for (int crowd = 0; crowd < 30; ++crowd) {
        for (const auto& ref : EnemyManager::Instance->enemies()) {
            ref->gameObject()->SetActive(false);
        }
        const int size = 1 + crowd * 7;
        for (int i = 0; i < size; ++i) {
            // Whole half units make ties in height common.
            const float height = fate(generator) < 3 ? std::round(y(generator) * 2) / 2 : y(generator);
            Enemy* enemy = SpawnAt(kind(generator), {x(generator), height, 0});
            switch (fate(generator)) {
                case 0:
                    enemy->Hit(1000, false);
                    break;
                case 1:
                    enemy->AddDamageOnWay(enemy->Health());
                    break;
                case 2:
                    enemy->gameObject()->SetActive(false);
                    break;
                default:
                    break;
            }
        }
        EnemyTargetIndex index;
        index.Rebuild(EnemyManager::Instance->enemies());
        for (int q = 0; q < 40; ++q) {
            const platform::Vector2 center{q % 4 == 0 ? beside(generator) : x(generator), y(generator)};
            const float r = radius(generator);
            for (TowerAttackType type :
                 {TowerAttackType::All, TowerAttackType::Ground, TowerAttackType::Air}) {
                Enemy* plain =
                    EnemyTargetIndex::FindTargetPlain(EnemyManager::Instance->enemies(), center, r, type);
                EXPECT_EQ(index.FindTarget(center, r, type), plain) << "crowd " << crowd << " question " << q;
                answered += plain != nullptr ? 1 : 0;
            }
        }
    }
    EXPECT_GT(answered, 500);
}

// An index kept over frames answers as a fresh one while it holds; a move past the drift, a
// death, a hide, a show or a newcomer make it not hold.
TEST_F(TargetIndexTest, HoldsOnlyWhileItAnswersAsAFreshOne) {
    std::mt19937 generator(11);
    std::uniform_real_distribution<float> x(-2.5f, 2.5f);
    std::uniform_real_distribution<float> y(-6.0f, 12.0f);
    std::uniform_real_distribution<float> drift(-EnemyTargetIndex::kDrift, EnemyTargetIndex::kDrift);
    std::uniform_real_distribution<float> radius(0.1f, 3.0f);
    std::vector<Enemy*> crowd;
    for (int i = 0; i < 120; ++i) {
        crowd.push_back(SpawnAt(i % 5, {x(generator), std::round(y(generator) * 2) / 2, 0}));
    }
    Enemy* hidden = crowd[7];
    hidden->gameObject()->SetActive(false);
    const auto& enemies = EnemyManager::Instance->enemies();
    EnemyTargetIndex index;
    index.Rebuild(enemies);
    // Small steps every way, many of them onto another cell, add up to at most the drift.
    for (Enemy* enemy : crowd) {
        const platform::Vector3 p = enemy->gameObject()->position();
        enemy->gameObject()->SetPosition({p.x + drift(generator), p.y + drift(generator), 0});
    }
    ASSERT_TRUE(index.Holds(enemies));
    for (int q = 0; q < 200; ++q) {
        const platform::Vector2 center{x(generator), y(generator)};
        const float r = radius(generator);
        EXPECT_EQ(index.FindTarget(center, r, TowerAttackType::All),
                  EnemyTargetIndex::FindTargetPlain(enemies, center, r, TowerAttackType::All))
            << "question " << q;
    }
    const float past = EnemyTargetIndex::kDrift * 1.5f;
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"moved across",
         [&] {
             crowd[3]->gameObject()->SetPosition(crowd[3]->gameObject()->position() +
                                                 platform::Vector3{past, 0, 0});
         }},
        {"moved down",
         [&] {
             crowd[4]->gameObject()->SetPosition(crowd[4]->gameObject()->position() -
                                                 platform::Vector3{0, past, 0});
         }},
        {"died", [&] { crowd[5]->Hit(100000, false); }},
        {"hidden", [&] { crowd[6]->gameObject()->SetActive(false); }},
        {"shown", [&] { hidden->gameObject()->SetActive(true); }},
        {"newcomer",
         [&] {
             SpawnAt(0, {0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        index.Rebuild(enemies);
        ASSERT_TRUE(index.Holds(enemies)) << c.change;
        c.apply();
        EXPECT_FALSE(index.Holds(enemies)) << c.change;
    }
}

// The enemy manager keeps its index over frames while it holds: frame after frame of small
// steps, and now and then a long one, its answers stay the plain rule's.
TEST_F(TargetIndexTest, TheManagersAnswersStayThePlainRulesWhileEnemiesWalk) {
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> x(-2.5f, 2.5f);
    std::uniform_real_distribution<float> y(-6.0f, 12.0f);
    std::uniform_real_distribution<float> step(-0.03f, 0.03f);
    std::uniform_int_distribution<int> leap(0, 199);
    std::uniform_real_distribution<float> radius(0.1f, 3.0f);
    std::vector<Enemy*> crowd;
    for (int i = 0; i < 60; ++i) {
        crowd.push_back(SpawnAt(i % 5, {x(generator), y(generator), 0}));
    }
    const auto& enemies = EnemyManager::Instance->enemies();
    for (int frame = 0; frame < 120; ++frame) {
        for (Enemy* enemy : crowd) {
            platform::GameObject* object = enemy->gameObject();
            const platform::Vector3 p = object->position();
            object->SetPosition(leap(generator) == 0
                                    ? platform::Vector3{x(generator), y(generator), 0}
                                    : p + platform::Vector3{step(generator), step(generator), 0});
        }
        for (int q = 0; q < 10; ++q) {
            const platform::Vector2 center{x(generator), y(generator)};
            const float r = radius(generator);
            EXPECT_EQ(EnemyManager::Instance->FindTarget(center, r, TowerAttackType::All),
                      EnemyTargetIndex::FindTargetPlain(enemies, center, r, TowerAttackType::All))
                << "frame " << frame << " question " << q;
        }
        engine.StepFrames(1);
    }
}

// A basic tower on the field, manned by nobody: the tests call its operations directly.
class TowerTargetTest : public CombatTest {
  protected:
    TowerTargetTest() {
        game().settings.towerCritical = 0;
        platform::GameObject* object = platform::GameObject::Create("Tower");
        tower = object->AddComponent<Tower>();
        tower->shootingArea = platform::GameObject::Create("ShootingArea", object);
        shooting = object->AddComponent<TowerShooting>();
        TowerSpecialization normal;
        normal.towerType = TowerTypes::Normal;
        normal.towerAttackType = TowerAttackType::All;
        normal.bullet = "BulletNormal";
        shooting->towerSettings = {normal};
        shooting->SetupTower(*tower);
        tower->SetState(BuildingState::Active);
        engine.StepFrames(1);
    }

    void Attack(TowerAttackType type) {
        TowerSpecialization entry = shooting->towerSettings.front();
        entry.towerAttackType = type;
        shooting->towerSettings = {entry};
        shooting->SetupTower(*tower);
    }

    Tower* tower = nullptr;
    TowerShooting* shooting = nullptr;
};

TEST_F(TowerTargetTest, ChoosesTheLowestLivingEnemyInRangeOfAKindItCanShoot) {
    ASSERT_FLOAT_EQ(shooting->RangeRadius(), 1.6f);
    Enemy* high = SpawnAt(0, {0.2f, 1.0f, 0});
    Enemy* low = SpawnAt(0, {-0.5f, -0.4f, 0});
    SpawnAt(0, {0.0f, -1.7f, 0});  // out of range
    Enemy* flyer = SpawnAt(2, {0.3f, -0.9f, 0});
    struct Case {
        TowerAttackType type;
        Enemy* expected;
    };
    for (const Case& c : {Case{TowerAttackType::All, flyer}, Case{TowerAttackType::Ground, low},
                          Case{TowerAttackType::Air, flyer}}) {
        Attack(c.type);
        EXPECT_EQ(shooting->FindTarget(), c.expected) << static_cast<int>(c.type);
    }
    Attack(TowerAttackType::Ground);
    // An enemy that the bullets on their way will kill is left to them.
    low->AddDamageOnWay(low->Health());
    EXPECT_EQ(shooting->FindTarget(), high);
    high->Hit(1000, false);
    EXPECT_EQ(shooting->FindTarget(), nullptr);
}

TEST_F(TowerTargetTest, AShotSendsABulletAndAnnouncesItsBaseDamage) {
    Enemy* target = SpawnAt(0, {0.0f, 1.0f, 0});  // 100 health
    ASSERT_TRUE(shooting->Shoot());
    EXPECT_FLOAT_EQ(target->_damageOnWay, 10);
    engine.StepFrames(60);
    EXPECT_EQ(target->_damageOnWay, 0);
    EXPECT_FLOAT_EQ(target->Health(), 90);
    // Two towers on an enemy of 10 health: the second looks for another.
    Enemy* weak = SpawnAt(3, {0.0f, -1.0f, 0});
    ASSERT_TRUE(shooting->Shoot());
    EXPECT_FALSE(weak->IsAliveAfterDamage());
    target->gameObject()->SetActive(false);
    EXPECT_FALSE(shooting->Shoot());
}

}  // namespace
}  // namespace morvale::combat_testing
