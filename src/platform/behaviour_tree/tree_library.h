#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour_tree/task_registry.h"
#include "platform/behaviour_tree/tree_layout.h"

namespace morvale::platform {

// The checked layouts the game runs, by name ("worker" for assets/trees/worker.json).
class TreeLibrary {
  public:
    TreeLibrary() = default;

    // Reads and checks every file; throws TreeLayoutError with the first broken file's
    // message, so a bad layout stops start-up instead of a worker standing still in play.
    static TreeLibrary Load(const TaskRegistry& registry, const std::vector<LayoutFile>& files);

    void Add(std::shared_ptr<const TreeLayout> layout);
    // nullptr for an unknown name.
    std::shared_ptr<const TreeLayout> Find(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, std::shared_ptr<const TreeLayout>, std::less<>> _layouts;
};

}  // namespace morvale::platform
