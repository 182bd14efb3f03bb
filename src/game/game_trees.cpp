#include "game/game_trees.h"

#include "game/behaviour_trees.h"
#include "platform/behaviour_tree/built_in_trees.h"
#include "platform/behaviour_tree/task_registry.h"
#include "platform/behaviour_tree/tree_layout.h"
#include "platform/behaviour_tree/tree_library.h"

namespace morvale {

const platform::TaskRegistry& GameTaskRegistry() {
    static const platform::TaskRegistry registry = [] {
        platform::TaskRegistry tasks;
        RegisterGameTasks(tasks);
        return tasks;
    }();
    return registry;
}

const platform::TreeLibrary& GameTrees() {
    static const platform::TreeLibrary library =
        platform::TreeLibrary::Load(GameTaskRegistry(), BuiltInTreeLayouts());
    return library;
}

std::shared_ptr<const platform::TreeLayout> GameTree(std::string_view name) {
    return GameTrees().Find(name);
}

std::string CheckGameTrees() {
    std::string report;
    for (const std::string& problem : platform::CheckTreeLayouts(GameTaskRegistry(), BuiltInTreeLayouts())) {
        report += problem;
        report += '\n';
    }
    return report;
}

}  // namespace morvale
