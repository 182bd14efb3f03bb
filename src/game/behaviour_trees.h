#pragma once

#include "game/game_trees.h"
#include "platform/behaviour_tree/task_registry.h"

namespace morvale {

// Every task type and variable kind ("worker", "enemy") that the game's tree layouts may use.
// Each part that supplies tasks adds its registration here; GameTaskRegistry() is made by it.
void RegisterGameTasks(platform::TaskRegistry& registry);

}  // namespace morvale
