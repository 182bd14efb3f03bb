#include "game/behaviour_trees.h"

#include "combat/enemy_trees.h"
#include "platform/behaviour_tree/built_in_trees.h"

namespace morvale {

void RegisterGameTasks(platform::TaskRegistry& registry) {
    RegisterEnemyTasks(registry);
}

const platform::TreeLibrary& GameTrees() {
    static const platform::TreeLibrary library = [] {
        platform::TaskRegistry registry;
        RegisterGameTasks(registry);
        return platform::TreeLibrary::Load(registry, BuiltInTreeLayouts());
    }();
    return library;
}

}  // namespace morvale
