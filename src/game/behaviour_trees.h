#pragma once

#include "platform/behaviour_tree/task_registry.h"
#include "platform/behaviour_tree/tree_library.h"

namespace morvale {

// Every task type and variable kind ("worker", "enemy") that the game's tree layouts may use.
// Each part that supplies tasks adds its registration here.
void RegisterGameTasks(platform::TaskRegistry& registry);

// The layouts of assets/trees/ built into the program, read and checked on the first call
// (start-up makes it); throws platform::TreeLayoutError naming the file and the node of the
// first broken layout. Find a layout by its file name: GameTrees().Find("worker").
const platform::TreeLibrary& GameTrees();

}  // namespace morvale
