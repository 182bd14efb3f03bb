#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour_tree/shared_variable.h"
#include "platform/behaviour_tree/task_registry.h"
#include "platform/behaviour_tree/task_status.h"
#include "platform/behaviour_tree/tree_variables.h"

namespace morvale::platform {

// A layout document as read from a file or from the copy built into the program.
struct LayoutFile {
    std::string_view path;  // for messages, e.g. "assets/trees/worker.json"
    std::string_view text;
};

// A layout that cannot be used; the message names the file and the node.
class TreeLayoutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How a composite reacts to its conditional children changing their answer while a later child
// runs. Self: the composite re-tests its own conditionals before the child it is running, and
// leaves that child when one answers differently. LowerPriority: while a later sibling of the
// composite (anywhere in a later branch of a common parent) runs, the composite's conditionals
// are re-tested, and when one answers differently the tree leaves that branch and enters the
// composite again. Both: the two together.
enum class AbortType { None, Self, LowerPriority, Both };

enum class NodeKind { Task, Sequence, Selector, Parallel, Repeat, RepeatUntil, Inverter, Succeeder };

// One node of a checked layout.
struct LayoutNode {
    NodeKind kind = NodeKind::Task;
    std::string type;  // "Sequence", "FindFreeHut" ...
    std::string name;  // the layout's name for it, else its type
    std::string path;  // where it sits, for messages: "root/2:Sequence 'Shelter'/0:FindFreeHut"
    std::vector<LayoutNode> children;

    // Composites and decorators.
    AbortType abort = AbortType::None;
    int32_t count = -1;                      // Repeat: -1 forever
    bool endOnFailure = false;               // Repeat: stop (failing) when the child fails
    TaskStatus until = TaskStatus::Success;  // RepeatUntil: the child's answer that ends it
    bool succeedOnAny = false;               // Parallel: one success is enough

    // Tasks.
    std::shared_ptr<const TaskType> task;
    struct Binding {
        const TaskParam* param = nullptr;
        int32_t variable = -1;               // index into TreeLayout::variables, or -1
        std::optional<SharedValue> literal;  // a literal from the layout
    };
    std::vector<Binding> bindings;

    bool IsConditional() const { return kind == NodeKind::Task && task != nullptr && task->conditional; }
};

// A checked layout: its shared variables with their starting values, and its nodes.
//
// The document:
//
//     {
//       "variables": {
//         "worker": "worker",
//         "target": "object",
//         "targetPosition": {"type": "vector", "value": [0, 0, 0]},
//         "distanceToTarget": {"type": "float", "value": 0.3}
//       },
//       "root": {"type": "Repeat", "child": {
//         "type": "Selector", "abort": "lowerPriority", "children": [
//           {"type": "Sequence", "name": "Shelter", "abort": "lowerPriority", "children": [
//             {"type": "IsWaveActive"},
//             {"type": "SeekTarget", "params": {"distanceToTarget": 0.05, "self": {"var": "body"}}}
//           ]}
//         ]}}
//     }
//
// Composites: "Sequence", "Selector", "Parallel" (params "succeedOn": "all" | "any"),
// with "children" and an optional "abort" ("none", "self", "lowerPriority", "both");
// decorators with one "child": "Repeat" (params "count" (-1 for ever), "endOnFailure"),
// "RepeatUntil" (params "until": "success" | "failure"), "Inverter", "Succeeder".
// Anything else is a task type of the registry; its "params" set its parameters by name, a
// literal or {"var": "name"} for a shared variable; a shared parameter left out binds to the
// variable of its own name when there is one. Every node may have a "name" (shown as the
// tree's current task) and a "comment", and so may the document.
struct TreeLayout {
    std::string name;  // the file's name without folder and ".json": "worker"
    std::string path;
    std::vector<TreeVariables::Variable> variables;
    LayoutNode root;

    // Reads and checks a layout; throws TreeLayoutError naming the file and the node: an
    // unknown task or composite, an unknown or mistyped variable, an unknown parameter, a bad
    // value, a missing child.
    static std::shared_ptr<const TreeLayout> Load(const TaskRegistry& registry, const LayoutFile& file);
};

// Checks every layout; returns one message per broken file (empty when all are fine).
std::vector<std::string> CheckTreeLayouts(const TaskRegistry& registry, const std::vector<LayoutFile>& files);

}  // namespace morvale::platform
