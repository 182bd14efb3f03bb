#pragma once

#include "platform/behaviour_tree/task_registry.h"

namespace morvale {

// The enemies' behaviour-tree tasks and the "enemy" variable kind.
void RegisterEnemyTasks(platform::TaskRegistry& registry);

}  // namespace morvale
