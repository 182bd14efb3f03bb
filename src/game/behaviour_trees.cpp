/*
 * Fills one task registry with the workers' tasks, then with the enemies' tasks.
 */
#include "game/behaviour_trees.h"

#include "combat/enemy_trees.h"
#include "workers/worker_tasks.h"

namespace morvale {

void RegisterGameTasks(platform::TaskRegistry& registry) {
    RegisterWorkerTasks(registry);
    RegisterEnemyTasks(registry);
}

}  // namespace morvale
