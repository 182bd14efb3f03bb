#pragma once

#include <array>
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
    TaskStatus Tick();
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

    // Where the tree stands between ticks while a task runs under sequences, selectors and
    // one-child decorators: those composites from the root down, the conditionals their aborts
    // re-test (in the order they are tested), and the task. Most ticks only re-test and resume,
    // so Tick does that straight from here; every change of the tree's state drops it.
    struct Resume {
        struct Guard {
            Node* node;
            // Its task, when it is one (not an inverter): asked straight away.
            Task* task;
            TaskStatus lastAnswer;  // the node's, which does not change while this is known
            size_t level;           // the composite, in `levels`, whose abort watches it
            size_t index;           // its child's place in that composite
            bool lowerPriority;     // watched from a lower priority, else by the composite itself
        };
        // Held in place rather than on the heap, so a tick reads no more than it must; a
        // deeper or more watchful tree runs from the root.
        std::array<Node*, 8> levels;
        size_t levelCount = 0;
        std::array<Guard, 4> guards;
        size_t guardCount = 0;
        Node* node = nullptr;  // the running task's
        Task* task = nullptr;
        bool known = false;   // worked out since the last change
        bool usable = false;  // the tree stands that way (else Tick runs from the root)
    };

    void Build(Node& node, const LayoutNode& layout, TreeVariables& variables);
    TaskStatus Run(Node& node);
    // What Run does once a node has answered.
    TaskStatus Finish(Node& node, TaskStatus status);
    void Enter(Node& node);
    TaskStatus Step(Node& node);
    TaskStatus StepSequential(Node& node, bool isSequence);
    // A sequence's or selector's run of its children from the current one on.
    TaskStatus RunFromCurrent(Node& node, bool isSequence);
    // Takes the answer of a sequence's or selector's current child: true when the composite
    // goes on to its next child, false with the composite's own answer in `status`.
    bool GoesOn(Node& node, bool isSequence, TaskStatus& status);
    // A one-child decorator's answer, from its child's.
    TaskStatus Decorate(Node& node, TaskStatus status);
    // A composite's answer once its running child has answered `status` (what its Step does
    // after that child's Run).
    TaskStatus AfterChild(Node& node, TaskStatus status);
    TaskStatus StepParallel(Node& node);
    // A conditional abort of a sequence or selector resuming its running child: true when a
    // watched conditional changed its answer, with the composite's answer for this tick in
    // `status`.
    bool CheckAborts(Node& node, bool isSequence, TaskStatus& status);
    // The abort when `guard` (the conditional of child `index`) answers `answer` instead of its
    // last answer; returns the composite's answer for this tick.
    TaskStatus AbortFor(Node& node, bool isSequence, Node& guard, size_t index, bool lowerPriority,
                        TaskStatus answer);
    void AbortNode(Node& node);
    static TaskStatus Evaluate(Node& node);
    bool Stopping() const;
    static void Collect(const Node& node, std::vector<Task*>& tasks);
    void FindResume();
    // False when the tree watches more than Resume holds.
    bool AddGuard(Node& guard, size_t level, size_t index, bool lowerPriority);
    // Hands `status`, the answer of the node below levels[from - 1], up to the root.
    TaskStatus Unwind(size_t from, TaskStatus status);
    void Changed() { _resume.known = false; }

    BehaviorTree& _tree;
    Node _root;
    Resume _resume;
};

}  // namespace morvale::platform
