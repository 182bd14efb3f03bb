#pragma once

#include <string>

#include "combat/tower_attack_type.h"
#include "data/tower_types.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

// The look and weapon of one tower type: which enemies it can shoot, its projectile, where
// shots start and the objects shown for it.
struct TowerSpecialization {
    TowerTypes towerType = TowerTypes::Normal;
    TowerAttackType towerAttackType = TowerAttackType::All;
    // The projectile's template; instances come from the object pool by this name.
    std::string bullet = "Bullet";
    // Where projectiles start, relative to the tower.
    platform::Vector2 shootingPosition{0.0f, 0.35f};
    // Shown only while this is the tower's type.
    platform::Ref<platform::GameObject> object;
    platform::Ref<platform::Animator> animator;
    // The range visual among the children of the detection area.
    platform::Ref<platform::GameObject> shootingArea;
    // Lit while a special ability runs (optional).
    platform::Ref<platform::GameObject> specialReadyLight;
};

}  // namespace morvale
