#pragma once

#include <cstdint>

#include "combat/enemy_movement.h"
#include "combat/enemy_type.h"

namespace morvale {

// The combat's editor data: the five enemy kinds, the towers' bullets and shells, the enemies'
// projectiles, the boss bomber and its nuke, the loot bag and the floating markers, and the
// tower's weapons (added to the battlefield's tower template, which must be registered first).
void RegisterCombatTemplates();

// The combat's managers of the game scene: the object pool, the enemy manager with the end
// point, the wave manager and the loot manager.
void BuildCombat();

// Template names by enemy id, parallel to the game data's enemy list.
inline constexpr const char* kEnemyTemplates[] = {"Meatball", "Punk", "JetMan", "Pyroman", "Truck"};

// The kind and the movement of the enemies that template makes, by enemy id (Meatball for an
// id the templates do not know).
EnemyType EnemyTypeOf(int32_t enemyId);
EnemyMovement EnemyMovementOf(int32_t enemyId);

}  // namespace morvale
