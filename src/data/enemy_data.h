#pragma once

#include <cstdint>
#include <string>

namespace morvale {

// One enemy kind. Its index in the document's list is the enemy id the waves use.
struct EnemyData {
    std::string name;
    float health = 0;  // at wave 0; also the kind's weight in the next wave's reward
    float rate = 0;    // hit points added per wave number
    float attackDamage = 0;
    float attackRange = 0.4f;
    float speed = 0;
    float areaDamage = 0;
    float lootChance = 0;
    float lootDropChance = 0;
    float lootBoltValueMin = 0;  // times the enemy's maximum hit points gives the bag's bolts
    float lootBoltValueMax = 0;

    // The hit points of an enemy of this kind spawned in the wave with this 0-based index.
    float HealthAt(int32_t wave) const { return health + rate * static_cast<float>(wave); }
};

}  // namespace morvale
