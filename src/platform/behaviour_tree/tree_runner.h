#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour_tree/task.h"
#include "platform/behaviour_tree/task_status.h"
#include "platform/behaviour_tree/tree_layout.h"

namespace morvale::platform {

class BehaviorTree;
class TreeVariables;

// The running state of one tree: the layout's nodes with their tasks, and where the tree is.
// BehaviorTree owns one; it is not used on its own.
class TreeRunner {
  public:
    TreeRunner(BehaviorTree& tree, const TreeLayout& layout, TreeVariables& variables);
    ~TreeRunner();
    TreeRunner(const TreeRunner&) = delete;
    TreeRunner& operator=(const TreeRunner&) = delete;

    // Runs the root (entering it afresh when it is not running) and returns its answer.
    TaskStatus Tick() { return Run(_root); }
    // Leaves every running node, deepest first (OnAbort, OnEnd).
    void Abort();
    bool isRunning() const { return _root.running; }
    std::string CurrentTaskName() const;
    void CollectTasks(std::vector<Task*>& tasks) const { Collect(_root, tasks); }

  private:
    struct Node {
        const LayoutNode* layout = nullptr;
        // Copied from the layout, which every tick would otherwise fetch from elsewhere.
        NodeKind kind = NodeKind::Task;
        bool guard = false;                 // a conditional task, or an inverter of a guard
        bool watchesLowerPriority = false;  // a sequence or selector aborting lower priorities
        bool watchesSelf = false;           // a sequence or selector aborting itself
        // A sequence or selector with a conditional abort to check while a child runs: its own,
        // or that of a child watching from a lower priority.
        bool checksAborts = false;
        // The guards of the children that watch from a lower priority, in the order they are
        // checked, each with the index of its child.
        std::vector<std::pair<size_t, Node*>> lowerPriorityGuards;
        std::unique_ptr<Task> task;
        std::vector<Node> children;
        bool running = false;
        size_t current = 0;
        int32_t repeats = 0;
        std::vector<TaskStatus> results;  // Parallel: each child's answer in this run
        // A conditional child's last finished answer in its composite's current run.
        TaskStatus lastAnswer = TaskStatus::Inactive;
    };

    void Build(Node& node, const LayoutNode& layout, TreeVariables& variables);
    TaskStatus Run(Node& node);
    void Enter(Node& node);
    TaskStatus Step(Node& node);
    TaskStatus StepSequential(Node& node, bool isSequence);
    TaskStatus StepParallel(Node& node);
    // A conditional abort of a sequence or selector resuming its running child; returns the
    // composite's answer when a Self abort decides it, Inactive otherwise (node.current may have
    // moved back to a child that is to be entered afresh).
    TaskStatus CheckAborts(Node& node, bool isSequence);
    void AbortNode(Node& node);
    static TaskStatus Evaluate(Node& node);
    bool Stopping() const;
    static void Collect(const Node& node, std::vector<Task*>& tasks);

    BehaviorTree& _tree;
    Node _root;
};

}  // namespace morvale::platform
