/*
 * Binds the enemies' task classes to string names in the registry it is handed; lookups go by
 * these strings, so a class can be renamed freely while a string cannot.
 */
#include "combat/enemy_trees.h"

#include "combat/attack_target.h"
#include "combat/enemy.h"
#include "combat/enemy_find_target.h"
#include "combat/seek_target.h"
#include "combat/target_at_range.h"

namespace morvale {

void RegisterEnemyTasks(platform::TaskRegistry& registry) {
    registry.RegisterComponentKind<Enemy>("enemy");
    registry.Register<EnemyFindTarget>("EnemyFindTarget");
    registry.Register<FindFinalPoint>("FindFinalPoint");
    registry.Register<EnemyHasBuildingTarget>("EnemyHasBuildingTarget");
    registry.Register<SeekTarget>("SeekTarget");
    registry.Register<TargetAtRange>("TargetAtRange");
    registry.Register<AttackTarget>("AttackTarget");
}

}  // namespace morvale
