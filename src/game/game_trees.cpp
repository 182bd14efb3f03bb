/*
 * Keeps one task registry and one library of tree layouts, each made on first use and held until
 * the program ends. The start-up check and the first lookup fill the same slot, so whichever
 * succeeds first provides the trees that later lookups by name return.
 */
#include "game/game_trees.h"

#include "game/behaviour_trees.h"
#include "platform/behaviour_tree/built_in_trees.h"
#include "platform/behaviour_tree/task_registry.h"
#include "platform/behaviour_tree/tree_layout.h"
#include "platform/behaviour_tree/tree_library.h"

#include <optional>

namespace morvale {

const platform::TaskRegistry& GameTaskRegistry() {
    static const platform::TaskRegistry registry = [] {
        platform::TaskRegistry tasks;
        RegisterGameTasks(tasks);
        return tasks;
    }();
    return registry;
}

namespace {

// The layouts as read once: by the check at start-up, or else by the first figure that asks.
std::optional<platform::TreeLibrary>& ReadTrees() {
    static std::optional<platform::TreeLibrary> library;
    return library;
}

}  // namespace

const platform::TreeLibrary& GameTrees() {
    std::optional<platform::TreeLibrary>& library = ReadTrees();
    // When the load throws, the slot stays empty, so the next caller reads the layouts again and
    // meets the same error.
    if (!library) {
        library = platform::TreeLibrary::Load(GameTaskRegistry(), BuiltInTreeLayouts());
    }
    return *library;
}

std::shared_ptr<const platform::TreeLayout> GameTree(std::string_view name) {
    return GameTrees().Find(name);
}

std::string CheckGameTrees() {
    std::string report;
    platform::TreeLibrary checked;
    for (const platform::LayoutFile& file : BuiltInTreeLayouts()) {
        // Each file is tried on its own, so one broken layout does not hide the errors of those
        // after it.
        try {
            checked.Add(platform::TreeLayout::Load(GameTaskRegistry(), file));
        } catch (const platform::TreeLayoutError& error) {
            report += error.what();
            report += '\n';
        }
    }
    // Checked whole, they are the ones the figures run.
    if (report.empty() && !ReadTrees()) {
        // A library already in the slot stays, because GameTrees has handed out references to it.
        ReadTrees() = std::move(checked);
    }
    return report;
}

}  // namespace morvale
