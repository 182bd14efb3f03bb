/*
 * Checks a manned tower: its stats under upgrades, the firing of its workers, its health and
 * desertion, and its special abilities. The fixture builds one tower with a TowerShooting
 * component, and the tests put workers inside, place enemies and step frames at 60 a second.
 * Damage is read either from an enemy's health, once bullets have landed, or from _damageOnWay,
 * while they are still flying. Upgrades, game settings and the wave counter are shared state that
 * the tests change directly, so the order of those changes and the checks matters.
 */
#include <gtest/gtest.h>

#include "battlefield/tower.h"
#include "combat/combat_fixture.h"
#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "combat/special_ability_indicator.h"
#include "combat/tower_shooting.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "data/special_ability_data.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "platform/game_object.h"
#include "workers/worker.h"

namespace morvale::combat_testing {
namespace {

class TowerShootingTest : public CombatTest {
  protected:
    TowerShootingTest() {
        // With no critical hits a basic shot does exactly 10, which the damage counts below rely
        // on.
        game().settings.towerCritical = 0;
        platform::GameObject* object = platform::GameObject::Create("Tower");
        tower = object->AddComponent<Tower>();
        tower->shootingArea = platform::GameObject::Create("ShootingArea", object);
        shooting = object->AddComponent<TowerShooting>();
        // Each type value from 0 to 3 gets an entry before SetSpecialization is called, so a test
        // can switch to any of them later.
        for (int type = 0; type < 4; ++type) {
            TowerSpecialization entry;
            entry.towerType = static_cast<TowerTypes>(type);
            entry.bullet = "BulletNormal";
            shooting->towerSettings.push_back(entry);
        }
        tower->SetSpecialization(TowerTypes::Normal, false);
        engine.StepFrames(1);
    }

    // Raises the upgrade one level at a time and never lowers it; a level already reached changes
    // nothing. The id must exist and the level must be reachable, because the loop ends only
    // there.
    void SetLevel(const char* id, int32_t level) {
        UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade(id);
        while (upgrade->GetLevel() < level) {
            upgrade->UpgradeLevel();
        }
    }

    // Puts a new worker into the tower and then hides it, which is the state of a worker inside a
    // building.
    Worker* Man() {
        Worker* worker = platform::GameObject::Create("Worker")->AddComponent<Worker>();
        worker->building = tower;
        tower->AddWorker(worker);
        worker->gameObject()->SetActive(false);
        return worker;
    }

    Tower* tower = nullptr;
    TowerShooting* shooting = nullptr;
};

TEST_F(TowerShootingTest, TheCentralUpgradesScaleTheBaseStats) {
    // Basic tower: damage 10, period 1, range 1.6, critical 0 in the game data.
    EXPECT_FLOAT_EQ(shooting->Damage(), 10);
    EXPECT_FLOAT_EQ(shooting->Rof(), 1);
    // Range is on another scale than RangeRadius: 8 here stands against a radius of 1.6, five to
    // one.
    EXPECT_FLOAT_EQ(shooting->Range(), 8);
    SetLevel("tower_damage", 1);          // +10 %: ceil(11.0)
    SetLevel("upgrade_rate_of_fire", 5);  // 110: a tenth shorter
    SetLevel("tower_range", 2);           // 110 %
    SetLevel("upgrade_critical_hit", 2);  // +20 %
    EXPECT_FLOAT_EQ(shooting->Damage(), 11);
    EXPECT_FLOAT_EQ(shooting->Rof(), 0.9f);
    // The interval is a fifth of the period: 0.9 / 5 = 0.18.
    EXPECT_FLOAT_EQ(shooting->shootingInterval(), 0.18f);
    EXPECT_FLOAT_EQ(shooting->RangeRadius(), 1.6f * 1.1f);
    EXPECT_FLOAT_EQ(tower->shootingArea->localScale().x, 1.6f * 1.1f);
    // The critical upgrade multiplies the base, so 20 % more of 0 stays 0. The sniper's 0.05 below
    // reads as 5 percent, and 5 * 1.2 gives 6.
    EXPECT_FLOAT_EQ(shooting->Critical(), 0);
    game().settings.towerSniperCritical = 0.05f;
    tower->SetSpecialization(TowerTypes::Sniper, false);
    EXPECT_FLOAT_EQ(shooting->Critical(), 6);
    EXPECT_FLOAT_EQ(shooting->Damage(), std::ceil(game().settings.towerSniperDamage * 1.1f));
}

TEST_F(TowerShootingTest, EachWorkerInsideFiresOnItsOwnRhythm) {
    // The allowed damage is at most 180, so 300 health keeps the target alive for the whole count.
    Enemy* target = SpawnAt(4, {0, 1, 0});  // the truck: 300 health
    for (int i = 0; i < 3; ++i) {
        Man();
        // Arrivals seven frames apart give the three workers different starting points.
        engine.StepFrames(7);
    }
    // Read only now, since the workers who came first may already have hit the target.
    const float before = target->Health();
    // 3 shots per 1.2 periods (1.2 s), each of 10: 15 shots in 6 s, give or take one a worker.
    engine.StepFrames(72 * 5);
    EXPECT_NEAR(before - target->Health(), 150, 30);
}

TEST_F(TowerShootingTest, WorkersWhoWaitedFireTheMomentAnEnemyComesIntoRange) {
    Man();
    Man();
    engine.StepFrames(3 * 60);  // nothing in range: their time keeps growing
    // A height of 5 is well outside the radius of 1.6, while 1.5 below is just inside it.
    Enemy* target = SpawnAt(4, {0, 5, 0});
    engine.StepFrames(1);
    EXPECT_EQ(target->_damageOnWay, 0);
    target->gameObject()->SetPosition({0, 1.5f, 0});
    engine.StepFrames(1);
    // Both workers fire in the same frame, 2 * 10. Three seconds of waiting are worth one shot
    // each in that frame, not three.
    EXPECT_FLOAT_EQ(target->_damageOnWay, 20);
}

TEST_F(TowerShootingTest, TheLastWorkerLeavingDesertsTheTower) {
    Man();
    Man();
    EXPECT_EQ(shooting->shootingWorkers(), 2u);
    // One worker left is enough to keep the tower active; only the next removal deserts it and
    // drops its health to 1.
    tower->RemoveWorker(false, false);
    EXPECT_EQ(tower->State(), BuildingState::Active);
    tower->RemoveWorker(false, false);
    EXPECT_EQ(tower->State(), BuildingState::Deserted);
    EXPECT_EQ(shooting->shootingWorkers(), 0u);
    EXPECT_FLOAT_EQ(tower->CurrentHealth(), 1);
}

TEST_F(TowerShootingTest, HealthKeepsItsShareOnUpgradesAndAWaveEndSendsAllButOneOut) {
    for (int i = 0; i < 4; ++i) {
        Man();
    }
    ASSERT_FLOAT_EQ(tower->Health(), 150);
    // Buildings take damage only during a wave.
    WaveManager::Instance->PrepareWave();
    WaveManager::Instance->StartWave();
    // Half of 150 is gone, so after the upgrade to 200 the tower must stand at half again, 100,
    // and not at 75 or 125.
    tower->Hit(75);
    ASSERT_FLOAT_EQ(tower->CurrentHealth(), 75);
    SetLevel("tower_hp", 1);  // 200
    EXPECT_FLOAT_EQ(tower->Health(), 200);
    EXPECT_FLOAT_EQ(tower->CurrentHealth(), 100);
    // The event is sent by hand, with the wave's enemies left alone. It sends three of the four
    // workers out and restores full health, and the one who stays keeps the tower from being
    // deserted.
    EventBroker::ExecuteEvent("Wave.End");
    EXPECT_EQ(tower->workersInside().size(), 1u);
    EXPECT_EQ(shooting->shootingWorkers(), 1u);
    EXPECT_FLOAT_EQ(tower->CurrentHealth(), 200);
    EXPECT_EQ(tower->State(), BuildingState::Active);
}

TEST_F(TowerShootingTest, SpecialAbilitiesAreReadyEachWaveRunCoolDownAndRecharge) {
    // The wave's enemies wait at the top until the test ends the wave.
    for (EnemyData& kind : game().enemies) {
        kind.speed = 0;
    }
    // Far from the enemies waiting at the top, so that the tower does not shoot them and end the
    // wave early.
    tower->gameObject()->SetPosition({0, -5, 0});
    for (const char* category : {"sniper", "gunner", "bomber"}) {
        const TowerTypes type = category[0] == 's'   ? TowerTypes::Sniper
                                : category[0] == 'g' ? TowerTypes::Gunner
                                                     : TowerTypes::Bomber;
        tower->SetSpecialization(type, false);
        Man();
        // A copy is changed, which keeps the short times and the modifier out of the shared
        // upgrade data.
        SpecialAbilityData ability = UpgradeManager::Instance->GetSpecialAbilities(category).front()->Clone();
        ability._building = tower->Slot();
        ability.duration = 5;
        ability.cooldown = 10;
        ability.modifier = 0.5f;
        shooting->AddSpecialAbility(ability);
        // Adding the same ability again must not make a second indicator.
        shooting->AddSpecialAbility(ability);
        ASSERT_EQ(shooting->specialAbilities().size(), 1u) << category;
        SpecialAbilityIndicator* indicator = shooting->specialAbilities().front().Get();
        EXPECT_EQ(indicator->State(), SpecialAbilityState::Indicator);

        // The end of a wave moves the counter on, so each round sets it back to play the same
        // wave.
        save().wave = 0;
        WaveManager::Instance->PrepareWave();
        WaveManager::Instance->StartWave();
        EXPECT_EQ(indicator->State(), SpecialAbilityState::Ready) << category;
        // Taken anew for each tower type, so the checks hold whatever its base period is.
        const float period = shooting->Rof();
        shooting->OnTap();
        EXPECT_EQ(indicator->State(), SpecialAbilityState::Active);
        EXPECT_FLOAT_EQ(shooting->Rof(), period * 0.5f);
        EXPECT_TRUE(shooting->specialActive());
        // Five seconds of duration are 300 frames, and two more step past the end; the cooldown
        // below is 600 and two in the same way.
        engine.StepFrames(5 * 60 + 2);
        EXPECT_EQ(indicator->State(), SpecialAbilityState::Cooldown) << category;
        EXPECT_FLOAT_EQ(shooting->Rof(), period);
        shooting->OnTap();  // cooling down: nothing happens
        EXPECT_FLOAT_EQ(shooting->Rof(), period);
        engine.StepFrames(10 * 60 + 2);
        EXPECT_EQ(indicator->State(), SpecialAbilityState::Ready) << category;

        // The wave ends (its enemies die): the indicator rests until the next wave.
        for (const auto& enemy : EnemyManager::Instance->enemies()) {
            enemy->Hit(100000, false);
        }
        // Five seconds, as the wave ends only two seconds after its last enemy has died.
        engine.StepFrames(300);
        EXPECT_FALSE(WaveManager::Instance->IsWaveActive());
        EXPECT_EQ(indicator->State(), SpecialAbilityState::Indicator) << category;
        // A new tower type comes with new abilities; the old indicator goes with the test tower.
        indicator->gameObject()->SetActive(false);
        // The accessor gives a const reference, hence the cast. Without clearing, the next round
        // would find the old indicator at the front and count two.
        const_cast<std::vector<platform::Ref<SpecialAbilityIndicator>>&>(shooting->specialAbilities())
            .clear();
    }
}

}  // namespace
}  // namespace morvale::combat_testing
