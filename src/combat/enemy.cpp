/*
 * Gives a pooled enemy its life from setup to death. Setup resets what the last life left behind,
 * works out health and reward for the current wave, fills the behaviour tree's variables and only
 * then shows the object. Tree tasks and animation events drive movement, attacks and effects from
 * there. Hit takes health away and, on the killing blow, pays the reward, tells the listeners and
 * quests, drops loot and leaves hiding to the death animation.
 */
#include "combat/enemy.h"

#include <algorithm>
#include <string>

#include "battlefield/building.h"
#include "combat/bullet_projectile.h"
#include "combat/enemy_manager.h"
#include "combat/floating_number.h"
#include "combat/loot_manager.h"
#include "combat/object_pool_manager.h"
#include "combat/plays_animation.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/sound_seam.h"
#include "data/experience_manager.h"
#include "data/quest_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "platform/animation_event.h"
#include "platform/animator.h"
#include "platform/behaviour_tree/behavior_tree.h"
#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/random.h"

namespace morvale {
namespace {

// The quest id of a kill of this kind: "enemy_killed_" and the kind in lower case.
const char* KilledQuestId(EnemyType type) {
    switch (type) {
        case EnemyType::Meatball:
            return "enemy_killed_meatball";
        case EnemyType::Punk:
            return "enemy_killed_punk";
        case EnemyType::JetMan:
            return "enemy_killed_jetman";
        case EnemyType::Pyroman:
            return "enemy_killed_pyroman";
        case EnemyType::Truck:
            return "enemy_killed_truck";
    }
    return "enemy_killed_meatball";
}

const char* AttackClip(EnemyType type) {
    switch (type) {
        case EnemyType::Meatball:
            return "meatball-attacks";
        case EnemyType::Punk:
            return "punk-attacks";
        case EnemyType::JetMan:
            return "jetman-attacks";
        case EnemyType::Pyroman:
            return "pyroman-attacks";
        case EnemyType::Truck:
            return "truck-attacks";
    }
    return "meatball-attacks";
}

size_t ParticleIndex(ParticlesType type) {
    return static_cast<size_t>(type);
}

}  // namespace

void Enemy::Awake() {
    for (const ParticlesList& effect : particles) {
        const size_t index = ParticleIndex(effect.particleType);
        // A kind outside the table is not stored but its object is still hidden; of two entries
        // with the same kind the later one wins.
        if (index < _particles.size()) {
            _particles[index] = effect.particleObject;
        }
        if (effect.particleObject) {
            effect.particleObject->SetActive(false);
        }
        _particlesNeedRotation = _particlesNeedRotation || effect.rotateOnFlip;
    }
}

void Enemy::Start() {
    // The speed is drawn from _enemyData, so Setup must have filled that in first.
    UpdateEnemySpeed();
}

// Gives the enemy's tree what it works with; the tree starts from its root whenever the
// pooled enemy is shown again.
void Enemy::SetupTree() {
    auto* tree = gameObject()->GetComponent<platform::BehaviorTree>();
    if (tree == nullptr) {
        return;
    }
    platform::TreeVariables& variables = tree->variables();
    variables.Set("enemy", platform::Ref<Enemy>(this));
    variables.Set("animator", animator);
    // Buildings stand on a tile: the reach counts from the building's centre.
    variables.Set("attackRange", _enemyData.attackRange + kBuildingReach);
    // In its first life the enemy may not have drawn a speed yet; UpdateEnemySpeed then writes the
    // variable itself.
    if (_speedSet) {
        variables.Set("speed", _speed);
    }
}

void Enemy::Setup(const EnemyData& enemyData, EnemyBehavior newBehavior) {
    _enemyData = enemyData;
    _died = false;
    // A bullet still in flight from the last life sees the changed number and lets go of this
    // enemy.
    ++_life;
    // Nothing of the last life (an attack, a death, a hit) carries over into this one.
    if (animator) {
        animator->ResetParameters();
    }
    if (hitAnimator) {
        hitAnimator->ResetParameters();
    }
    const int32_t wave = WaveManager::Instance->Wave();
    const float health = _enemyData.HealthAt(wave);
    _maxHealth = health;
    _health = health;
    HealthChanged();
    const UpgradeData* bolts = UpgradeManager::Instance->GetUpgrade("upgrade_enemy_bolts");
    // The upgrade's value is a percentage of full health: 200 health at a value of 10 pays 20
    // bolts. Without the upgrade the kill pays nothing.
    _reward = bolts != nullptr ? health * bolts->GetValue() / 100.0f : 0.0f;
    _damageOnWay = 0;
    if (newBehavior == EnemyBehavior::Random) {
        // The upper bound is left out, so this draws a value from 1 to 4.
        newBehavior = static_cast<EnemyBehavior>(platform::Random::Range(1, 5));
    }
    behavior = newBehavior;
    buildingTarget.Reset();
    HideAllParticles();
    // The variables must be in place before SetActive below, because showing the enemy starts the
    // tree.
    SetupTree();
    gameObject()->SetActive(true);
    // The last death left the path agent stopped, so movement has to be released again.
    SetStopped(false);
    UpdateHealthBar();
}

void Enemy::UpdateEnemySpeed() {
    // A pooled instance keeps the speed it drew the first time it was used.
    if (_speedSet) {
        return;
    }
    _speedSet = true;
    // Up to a fifth slower or faster, so a group does not walk in step: a speed of 2 becomes 1.6
    // to 2.4.
    _speed = _enemyData.speed * platform::Random::Range(0.8f, 1.2f);
    if (auto* tree = gameObject()->GetComponent<platform::BehaviorTree>()) {
        tree->variables().Set("speed", _speed);
    }
    if (auto* agent = gameObject()->GetComponent<platform::PathAgent>()) {
        agent->maxSpeed = _speed;
    }
}

void Enemy::UpdateHealthBar() {
    hpBarFill = _maxHealth > 0 ? _health / _maxHealth : 0.0f;
    if (hpContainer) {
        // The bar shows only on a living enemy that has lost health; a fresh one has a fill of 1
        // and hides it.
        hpContainer->SetActive(!_died && hpBarFill < 1.0f);
    }
}

void Enemy::HealthChanged() {
    if (onHealthChanged) {
        onHealthChanged();
    }
}

// Also accepts hits on an enemy that is already dead: those still lower health and add experience,
// but show no number and stop before the death part, so reward, events and loot come once per
// life.
void Enemy::Hit(float damage, bool critical) {
    if (!_died) {
        // The number floats up from over the enemy's head, where its health bar is.
        const platform::Vector3 head = hpContainer ? hpContainer->position() : gameObject()->position();
        FloatingNumber::ShowDamage({head.x, head.y + 0.08f, head.z}, damage,
                                   critical ? FloatingNumber::Style::Critical : FloatingNumber::Style::Hit);
    }
    _health -= damage;
    HealthChanged();
    // Kept from going negative, since a hit may be larger than the damage counted as on its way.
    _damageOnWay = std::max(0.0f, _damageOnWay - damage);
    ExperienceManager::Instance->AddExperience(damage);
    UpdateHealthBar();
    if (hitAnimator) {
        hitAnimator->SetTrigger("Hit");
    }
    if (_health > 0 || _died) {
        return;
    }
    if (hpContainer) {
        hpContainer->SetActive(false);
    }
    WalletManager::Instance->AddBolts(_reward);
    // Set before the events go out, so a listener that looks at or hits this enemy finds it dead
    // and cannot set off a second death.
    _died = true;
    if (animator) {
        animator->SetTrigger("Death");
    }
    PlayEnemyDieSound();
    // With the kind for those who count kills by kind, then plainly for the wave's count.
    EventBroker::ExecuteEvent<EnemyType>(events::kEnemyDied, enemyType);
    EventBroker::ExecuteEvent(events::kEnemyDied);
    QuestManager::Instance->IncreaseQuestProgress("enemies_killed", 1);
    QuestManager::Instance->IncreaseQuestProgress(KilledQuestId(enemyType), 1);
    SetStopped(true);
    const platform::Vector3 position = gameObject()->position();
    // Only a critical killing blow leaves this mark; earlier critical hits show just in the style
    // of their number.
    if (critical) {
        EnemyManager::Instance->SetupCriticalIndicator(position);
    }
    LootManager::Instance->SetupCoinIndicator(position, _reward);
    LootManager::Instance->DropBag(position, _maxHealth, _enemyData.lootChance, _enemyData.lootDropChance,
                                   _enemyData.lootBoltValueMin, _enemyData.lootBoltValueMax);
    // Without a death animation that ends in Hide, the enemy leaves at once.
    if (!PlaysAnimation(animator.Get())) {
        Hide();
    }
}

void Enemy::Attack() {
    // The building may be gone by the time the animation reaches its blow; then there is neither
    // damage nor sound.
    if (Building* target = buildingTarget.Get()) {
        target->Hit(_enemyData.attackDamage);
        PlayEnemyAttackSound();
    }
}

void Enemy::EnableMove() {
    // AttackTarget calls this when its building is gone, which can happen after the enemy's own
    // death; a dead enemy must not walk on.
    if (!_died) {
        SetStopped(false);
    }
}

void Enemy::SetStopped(bool stopped) {
    _stopped = stopped;
    if (auto* agent = gameObject()->GetComponent<platform::PathAgent>()) {
        agent->isStopped = stopped;
    }
}

platform::GameObject* Enemy::ParticleObject(ParticlesType type) const {
    const size_t index = ParticleIndex(type);
    // Animation events pass the kind as a plain integer. One outside the table, even a negative
    // one that turns into a huge index, gives null, and showing or hiding then does nothing.
    return index < _particles.size() ? _particles[index].Get() : nullptr;
}

void Enemy::ShowParticles(ParticlesType type) {
    if (platform::GameObject* effect = ParticleObject(type)) {
        effect->SetActive(true);
    }
}

void Enemy::HideParticles(ParticlesType type) {
    if (platform::GameObject* effect = ParticleObject(type)) {
        effect->SetActive(false);
    }
}

void Enemy::HideShowParticles(ParticlesType type) {
    // The others are hidden first, so just the wanted effect is left showing.
    HideAllParticles();
    ShowParticles(type);
}

void Enemy::HideAllParticles() {
    for (const auto& effect : _particles) {
        if (effect) {
            effect->SetActive(false);
        }
    }
}

void Enemy::RotateParticles(Direction direction) {
    if (!_particlesNeedRotation) {
        return;
    }
    // Our transforms turn only about z: a turn of the effect about y is its mirror image.
    for (const ParticlesList& effect : particles) {
        if (effect.rotateOnFlip && effect.particleObject) {
            platform::Vector3 scale = effect.particleObject->localScale();
            // Taking the absolute value first makes repeated calls harmless: a scale of 0.5 is 0.5
            // for Left and -0.5 for anything else, however often the direction is set.
            scale.x = std::abs(scale.x) * (direction == Direction::Left ? 1.0f : -1.0f);
            effect.particleObject->SetLocalScale(scale);
        }
    }
}

void Enemy::Hide() {
    // A bullet aimed at this enemy drops it as soon as the object is inactive.
    gameObject()->SetActive(false);
}

void Enemy::PlayEnemyDieSound() {
    SoundSeam::PlaySoundClip("enemy-dies");
}

void Enemy::PlayEnemyAttackSound() {
    SoundSeam::PlaySoundClip(AttackClip(enemyType));
}

// Lets the animation clips time the blows, effects and the final hiding; names not listed here are
// ignored.
void Enemy::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "Attack") {
        Attack();
    } else if (event.functionName == "Hide") {
        Hide();
    } else if (event.functionName == "ShowParticles") {
        ShowParticles(static_cast<ParticlesType>(event.intParameter));
    } else if (event.functionName == "HideParticles") {
        HideParticles(static_cast<ParticlesType>(event.intParameter));
    } else if (event.functionName == "HideShowParticles") {
        HideShowParticles(static_cast<ParticlesType>(event.intParameter));
    }
}

void Enemy::ShootAtTarget(const platform::Ref<platform::GameObject>& shootingPosition,
                          const char* projectileName) {
    Building* target = buildingTarget.Get();
    if (target == nullptr) {
        return;
    }
    platform::GameObject* object = ObjectPoolManager::Instance->GetPooledObject(projectileName);
    auto* projectile = object != nullptr ? object->GetComponent<BulletProjectile>() : nullptr;
    if (projectile == nullptr) {
        return;
    }
    // Without a shooting position the shot leaves from the enemy's own position.
    const platform::Vector3 start =
        shootingPosition ? shootingPosition->position() : gameObject()->position();
    // Unlike in Attack, the building is not hurt here: the projectile carries the damage and deals
    // it on arrival. The enemy's kind goes along to choose the impact sound.
    projectile->Setup(target->gameObject(), target, start, _enemyData.attackDamage, enemyType);
    PlayEnemyAttackSound();
}

}  // namespace morvale
