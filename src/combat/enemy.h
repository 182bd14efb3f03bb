#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "combat/direction.h"
#include "combat/enemy_behavior.h"
#include "combat/enemy_movement.h"
#include "combat/enemy_type.h"
#include "combat/particles_type.h"
#include "data/enemy_data.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

namespace platform {
class Animator;
class GameObject;
}  // namespace platform
class Building;

// One effect of an enemy (dust while walking, sparks while attacking ...).
struct ParticlesList {
    ParticlesType particleType = ParticlesType::Walk;
    platform::Ref<platform::GameObject> particleObject;
    // The effect turns with the figure.
    bool rotateOnFlip = false;
};

// One attacker of a wave: its stats come from the game data, scaled by the wave; it walks or
// flies down under its behaviour tree, attacks buildings on its way and dies from tower fire.
// Instances come from the object pool and go back to it by being hidden once their death
// animation has played.
class Enemy : public platform::Component {
  public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Animator> hitAnimator;
    EnemyType enemyType = EnemyType::Meatball;
    EnemyMovement enemyMovement = EnemyMovement::Ground;
    // The building this enemy attacks or heads for; set by its target task.
    platform::Ref<Building> buildingTarget;
    platform::Ref<platform::GameObject> hpContainer;
    // The health bar's fill, 0 to 1.
    float hpBarFill = 1;
    EnemyBehavior behavior = EnemyBehavior::Passive;
    std::vector<ParticlesList> particles;
    // Damage already fired at this enemy that has not landed yet.
    float _damageOnWay = 0;
    // Told whenever the health changes (a hit, a new life), by what shows it.
    std::function<void()> onHealthChanged;

    void Awake() override;
    void Start() override;
    void OnAnimationEvent(const platform::AnimationEvent& event) override;

    void Setup(const EnemyData& enemyData, EnemyBehavior behavior);
    void UpdateEnemySpeed();
    void UpdateHealthBar();
    void Hit(float damage, bool critical);
    void AddDamageOnWay(float damage) { _damageOnWay += damage; }
    // Not dead, and the damage already on its way does not kill it.
    bool IsAliveAfterDamage() const { return !_died && _health - _damageOnWay > 0; }
    bool IsAlive() const { return _health > 0; }
    // One blow or shot at the building target, from the attack animation.
    virtual void Attack();
    void EnableMove();
    void ShowParticles(ParticlesType type);
    void HideParticles(ParticlesType type);
    void HideShowParticles(ParticlesType type);
    void HideAllParticles();
    void RotateParticles(Direction direction);
    void Hide();
    virtual void PlayEnemyDieSound();
    virtual void PlayEnemyAttackSound();

    float Health() const { return _health; }
    float MaxHealth() const { return _maxHealth; }
    float Reward() const { return _reward; }
    float Speed() const { return _speed; }
    bool Died() const { return _died; }
    // Counts the lives of a pooled instance: each set-up begins a new one.
    uint32_t life() const { return _life; }
    const EnemyData& enemyData() const { return _enemyData; }
    // Stops or lets go the enemy's walk; the movement of the figure reads it.
    bool isStopped() const { return _stopped; }
    void SetStopped(bool stopped);

    // How far from a building's centre its walls begin.
    static constexpr float kBuildingReach = 0.45f;

  protected:
    void SetupTree();
    // A ranged attack: a pooled projectile of that name flies from the shooting position at
    // the building target.
    void ShootAtTarget(const platform::Ref<platform::GameObject>& shootingPosition,
                       const char* projectileName);
    platform::GameObject* ParticleObject(ParticlesType type) const;
    void HealthChanged();

    EnemyData _enemyData;
    float _maxHealth = 0;
    float _health = 0;
    float _reward = 0;
    float _speed = 0;
    bool _died = false;
    uint32_t _life = 0;
    bool _speedSet = false;
    bool _stopped = false;
    bool _particlesNeedRotation = false;
    // The effect objects by ParticlesType.
    std::array<platform::Ref<platform::GameObject>, 5> _particles;
};

}  // namespace morvale
