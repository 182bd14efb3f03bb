#pragma once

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

}  // namespace morvale
