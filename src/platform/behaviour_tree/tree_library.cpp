/*
 * Keeps checked layouts in a map keyed by each layout's own name; a later layout with an equal
 * name replaces the earlier one, and a throw while loading leaves no library at all.
 */
#include "platform/behaviour_tree/tree_library.h"

namespace morvale::platform {

TreeLibrary TreeLibrary::Load(const TaskRegistry& registry, const std::vector<LayoutFile>& files) {
    TreeLibrary library;
    for (const LayoutFile& file : files) {
        library.Add(TreeLayout::Load(registry, file));
    }
    return library;
}

void TreeLibrary::Add(std::shared_ptr<const TreeLayout> layout) {
    std::string name = layout->name;
    _layouts[name] = std::move(layout);
}

std::shared_ptr<const TreeLayout> TreeLibrary::Find(std::string_view name) const {
    auto found = _layouts.find(name);
    return found != _layouts.end() ? found->second : nullptr;
}

std::vector<std::string> TreeLibrary::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, layout] : _layouts) {
        names.push_back(name);
    }
    return names;
}

}  // namespace morvale::platform
