/*
 * Runs a behaviour tree by keeping one stateful node per layout node and stepping them each tick.
 * Build makes the nodes and their tasks once; after that a tick either walks down from the root
 * through Run, Step and Finish, or resumes the running task from the path cached in _resume and
 * carries its answer up with Unwind. Both ways share GoesOn, Decorate and AbortFor, so that they
 * answer alike. A change to which nodes run, or to a composite's position, has to call Changed, or
 * the cached path goes stale.
 */
#include "platform/behaviour_tree/tree_runner.h"

#include "platform/behaviour_tree/behavior_tree.h"
#include "platform/behaviour_tree/tree_variables.h"

namespace morvale::platform {
namespace {

bool WatchesLowerPriority(AbortType abort) {
    return abort == AbortType::LowerPriority || abort == AbortType::Both;
}
bool WatchesSelf(AbortType abort) {
    return abort == AbortType::Self || abort == AbortType::Both;
}

// Running and Inactive pass through unchanged, so an inverter waits for its child and flips only a
// finished answer.
TaskStatus Invert(TaskStatus status) {
    switch (status) {
        case TaskStatus::Success:
            return TaskStatus::Failure;
        case TaskStatus::Failure:
            return TaskStatus::Success;
        default:
            return status;
    }
}

}  // namespace

// The nodes keep pointers into the layout, so it has to outlive the runner.
TreeRunner::TreeRunner(BehaviorTree& tree, const TreeLayout& layout, TreeVariables& variables) : _tree(tree) {
    Build(_root, layout.root, variables);
}

TreeRunner::~TreeRunner() = default;

void TreeRunner::Build(Node& node, const LayoutNode& layout, TreeVariables& variables) {
    node.layout = &layout;
    node.kind = layout.kind;
    // An abort setting counts on sequences and selectors only; on other kinds both watch flags
    // stay false.
    const bool sequential = layout.kind == NodeKind::Sequence || layout.kind == NodeKind::Selector;
    node.watchesLowerPriority = sequential && WatchesLowerPriority(layout.abort);
    node.watchesSelf = sequential && WatchesSelf(layout.abort);
    if (layout.kind == NodeKind::Task) {
        node.guard = layout.IsConditional();
        node.task = layout.task->make();
        node.task->_tree = &_tree;
        node.task->_name = layout.name;
        for (const LayoutNode::Binding& binding : layout.bindings) {
            // A bound variable hands the task the address of its slot, so the variables must stay
            // in place while the task lives. A binding with neither a usable variable nor a
            // literal leaves the parameter as make() set it.
            if (binding.variable >= 0 && binding.param->bind) {
                binding.param->bind(*node.task, variables.Slot(static_cast<size_t>(binding.variable)));
            } else if (binding.literal) {
                binding.param->assign(*node.task, *binding.literal);
            }
        }
        return;
    }
    // Sized once before the recursion, because lowerPriorityGuards keeps raw pointers to nodes
    // inside these vectors and a later resize would leave them dangling.
    node.children.resize(layout.children.size());
    for (size_t i = 0; i < layout.children.size(); ++i) {
        Build(node.children[i], layout.children[i], variables);
    }
    // The children stay where they are from here on.
    for (size_t i = 0; i < node.children.size(); ++i) {
        if (!node.children[i].watchesLowerPriority) {
            continue;
        }
        // Only direct children of the watching composite become guards. For a selector whose child
        // 0 is a lowerPriority sequence of IsWaveActive and SeekTarget, this stores the pair of 0
        // and the IsWaveActive node, if that task is conditional.
        for (Node& guard : node.children[i].children) {
            if (guard.guard) {
                node.lowerPriorityGuards.emplace_back(i, &guard);
            }
        }
        node.checksAborts = true;
    }
    node.checksAborts = node.checksAborts || node.watchesSelf;
    // Set after the children are built, so an inverter around an inverter of a conditional task
    // counts as a guard too.
    node.guard = layout.kind == NodeKind::Inverter && !node.children.empty() && node.children[0].guard;
}

void TreeRunner::Abort() {
    AbortNode(_root);
}

bool TreeRunner::Stopping() const {
    return _tree.StopRequested();
}

TaskStatus TreeRunner::Tick() {
    if (!_resume.known) {
        FindResume();
    }
    // Without a usable path, for example under a parallel or while a Repeat waits to start its
    // child again, the whole walk from the root is made.
    if (!_resume.usable) {
        return Run(_root);
    }
    // The composites' conditional aborts, top down, as their steps would test them.
    for (size_t i = 0; i < _resume.guardCount; ++i) {
        const Resume::Guard& guard = _resume.guards[i];
        const TaskStatus answer = guard.task != nullptr ? guard.task->OnUpdate() : Evaluate(*guard.node);
        if (answer != guard.lastAnswer) {
            Node& composite = *_resume.levels[guard.level];
            // AbortFor clears only the known flag through Changed, so the levels array can still
            // be read by Unwind. The composite at guard.level is finished here, and Unwind starts
            // with its parent.
            const TaskStatus status = AbortFor(composite, composite.kind == NodeKind::Sequence, *guard.node,
                                               guard.index, guard.lowerPriority, answer);
            return Unwind(guard.level, Finish(composite, status));
        }
    }
    // The task runs already, so its Run is its update and, once it answers, its end.
    const TaskStatus status = _resume.task->OnUpdate();
    if (status == TaskStatus::Running) {
        // A running task leaves every composite above it as it was.
        return status;
    }
    return Unwind(_resume.levelCount, Finish(*_resume.node, status));
}

void TreeRunner::FindResume() {
    _resume.levelCount = 0;
    _resume.guardCount = 0;
    _resume.node = nullptr;
    _resume.task = nullptr;
    // Known is set even when the walk ends unusable, so a tree that doesn't fit isn't searched
    // again until its state changes.
    _resume.known = true;
    _resume.usable = false;
    Node* node = &_root;
    while (node->running) {
        if (node->kind == NodeKind::Task) {
            _resume.node = node;
            _resume.task = node->task.get();
            _resume.usable = true;
            return;
        }
        const size_t level = _resume.levelCount;
        if (level == _resume.levels.size()) {
            return;
        }
        Node* child = nullptr;
        switch (node->kind) {
            case NodeKind::Sequence:
            case NodeKind::Selector: {
                child = &node->children[node->current];
                // When the current child isn't running, the outer loop ends at it with usable
                // still false, and Tick goes from the root to enter it.
                if (!child->running || !node->checksAborts) {
                    break;
                }
                // The conditionals CheckAborts tests, in its order.
                const size_t running = node->current;
                for (const auto& [k, guard] : node->lowerPriorityGuards) {
                    if (k >= running) {
                        break;
                    }
                    // An Inactive guard has not finished in this run, so there is no earlier
                    // answer to compare with. A full guard array gives up the cached path
                    // altogether, since leaving one guard out would miss its abort.
                    if (guard->lastAnswer != TaskStatus::Inactive && !AddGuard(*guard, level, k, true)) {
                        return;
                    }
                }
                if (node->watchesSelf) {
                    for (size_t i = 0; i < running; ++i) {
                        Node& guard = node->children[i];
                        if (guard.lastAnswer != TaskStatus::Inactive && guard.guard &&
                            !AddGuard(guard, level, i, false)) {
                            return;
                        }
                    }
                }
                break;
            }
            case NodeKind::Repeat:
            case NodeKind::RepeatUntil:
            case NodeKind::Inverter:
            case NodeKind::Succeeder:
                child = &node->children[0];
                break;
            default:
                // A parallel runs its children each tick from the root's step.
                return;
        }
        // Stored at the index the guards above were given as their level.
        _resume.levels[_resume.levelCount++] = node;
        node = child;
    }
}

bool TreeRunner::AddGuard(Node& guard, size_t level, size_t index, bool lowerPriority) {
    if (_resume.guardCount == _resume.guards.size()) {
        return false;
    }
    _resume.guards[_resume.guardCount++] = {&guard, guard.task.get(), guard.lastAnswer, level,
                                            index,  lowerPriority};
    return true;
}

TaskStatus TreeRunner::Unwind(size_t from, TaskStatus status) {
    // Counts down from from - 1 to 0: with from at 3 it handles levels 2, 1 and 0. A Running
    // status passes through each level unchanged.
    for (size_t level = from; level-- > 0;) {
        Node& node = *_resume.levels[level];
        status = Finish(node, AfterChild(node, status));
    }
    return status;
}

// A node is entered and stepped in the same call, so a task gets OnStart and its first OnUpdate in
// one tick.
TaskStatus TreeRunner::Run(Node& node) {
    if (!node.running) {
        node.running = true;
        Enter(node);
    }
    // A task answers itself; the composites work out theirs from their children.
    return Finish(node, node.kind == NodeKind::Task ? node.task->OnUpdate() : Step(node));
}

TaskStatus TreeRunner::Finish(Node& node, TaskStatus status) {
    // The running check keeps OnEnd from being called twice when the node was aborted during its
    // own update, as AbortNode has then ended it already.
    if (status != TaskStatus::Running && node.running) {
        Changed();
        node.running = false;
        if (node.task) {
            node.task->OnEnd();
        }
        if (node.guard) {
            node.lastAnswer = status;
        }
    }
    return status;
}

void TreeRunner::Enter(Node& node) {
    Changed();
    node.current = 0;
    node.repeats = 0;
    // Forgets the answers of the previous run, which would otherwise look like a change and set
    // off an abort.
    for (Node& child : node.children) {
        child.lastAnswer = TaskStatus::Inactive;
    }
    if (node.kind == NodeKind::Parallel) {
        node.results.assign(node.children.size(), TaskStatus::Inactive);
    }
    if (node.task) {
        node.task->OnStart();
    }
}

TaskStatus TreeRunner::Step(Node& node) {
    switch (node.kind) {
        case NodeKind::Task:
            return node.task->OnUpdate();
        case NodeKind::Sequence:
            return StepSequential(node, true);
        case NodeKind::Selector:
            return StepSequential(node, false);
        case NodeKind::Parallel:
            return StepParallel(node);
        case NodeKind::Repeat:
        case NodeKind::RepeatUntil:
        case NodeKind::Inverter:
        case NodeKind::Succeeder:
            return Decorate(node, Run(node.children[0]));
    }
    return TaskStatus::Failure;
}

TaskStatus TreeRunner::Decorate(Node& node, TaskStatus status) {
    switch (node.kind) {
        case NodeKind::Repeat:
            if (status == TaskStatus::Running) {
                return status;
            }
            if (node.layout->endOnFailure && status == TaskStatus::Failure) {
                return TaskStatus::Failure;
            }
            ++node.repeats;
            // With a count of 3 the third finished child gives Success, whether the earlier ones
            // succeeded or failed, unless endOnFailure stopped the loop. A count of 0 or -1 never
            // ends it here.
            if (node.layout->count > 0 && node.repeats >= node.layout->count) {
                return TaskStatus::Success;
            }
            // The child starts again on the next tick, so a loop of instant tasks costs one
            // pass per frame.
            return TaskStatus::Running;
        case NodeKind::RepeatUntil:
            if (status == TaskStatus::Running) {
                return status;
            }
            // Another answer than the awaited one gives Running, and the child, no longer running,
            // is entered afresh on the next tick.
            return status == node.layout->until ? TaskStatus::Success : TaskStatus::Running;
        case NodeKind::Inverter:
            return Invert(status);
        case NodeKind::Succeeder:
            return status == TaskStatus::Running ? status : TaskStatus::Success;
        default:
            return TaskStatus::Failure;
    }
}

TaskStatus TreeRunner::AfterChild(Node& node, TaskStatus status) {
    if (node.kind != NodeKind::Sequence && node.kind != NodeKind::Selector) {
        return Decorate(node, status);
    }
    const bool isSequence = node.kind == NodeKind::Sequence;
    // GoesOn may change status, so the value returned when it says false is the composite's own
    // answer. Otherwise the next child starts within this tick.
    return GoesOn(node, isSequence, status) ? RunFromCurrent(node, isSequence) : status;
}

TaskStatus TreeRunner::StepSequential(Node& node, bool isSequence) {
    // Aborts matter only when a running child is resumed; a child about to be entered has nothing
    // to interrupt.
    if (node.checksAborts && node.children[node.current].running) {
        TaskStatus status;
        if (CheckAborts(node, isSequence, status)) {
            return status;
        }
    }
    return RunFromCurrent(node, isSequence);
}

TaskStatus TreeRunner::RunFromCurrent(Node& node, bool isSequence) {
    while (true) {
        TaskStatus status = Run(node.children[node.current]);
        if (!GoesOn(node, isSequence, status)) {
            return status;
        }
    }
}

bool TreeRunner::GoesOn(Node& node, bool isSequence, TaskStatus& status) {
    // A sequence goes on while its children succeed, a selector while they fail.
    const TaskStatus goOn = isSequence ? TaskStatus::Success : TaskStatus::Failure;
    if (status != goOn) {
        return false;
    }
    Changed();
    // Past the last child the status stays as it is, so a sequence ends in Success and a selector
    // in Failure. The index moves before the stop test below, so a paused composite resumes at the
    // next child.
    if (++node.current == node.children.size()) {
        return false;
    }
    if (Stopping()) {
        // The tree was switched off, restarted or paused by what just ran: go no further this
        // tick.
        status = TaskStatus::Running;
        return false;
    }
    return true;
}

bool TreeRunner::CheckAborts(Node& node, bool isSequence, TaskStatus& status) {
    const size_t running = node.current;
    // Earlier siblings that watch their conditionals from a lower priority.
    for (const auto& [k, guard] : node.lowerPriorityGuards) {
        // The pairs are in ascending child order, so the rest belong to the running child or later
        // ones.
        if (k >= running) {
            break;
        }
        // If a sequence's first guard failed, its second was never reached and stays Inactive, so
        // only the first is watched.
        if (guard->lastAnswer == TaskStatus::Inactive) {
            continue;
        }
        // The guard isn't running, so it is asked without OnStart or OnEnd around it.
        const TaskStatus answer = Evaluate(*guard);
        if (answer != guard->lastAnswer) {
            status = AbortFor(node, isSequence, *guard, k, true, answer);
            return true;
        }
    }
    // The composite's own conditionals before its running child.
    if (node.watchesSelf) {
        for (size_t i = 0; i < running; ++i) {
            Node& guard = node.children[i];
            if (guard.lastAnswer == TaskStatus::Inactive || !guard.guard) {
                continue;
            }
            const TaskStatus answer = Evaluate(guard);
            if (answer != guard.lastAnswer) {
                status = AbortFor(node, isSequence, guard, i, false, answer);
                return true;
            }
        }
    }
    return false;
}

TaskStatus TreeRunner::AbortFor(Node& node, bool isSequence, Node& guard, size_t index, bool lowerPriority,
                                TaskStatus answer) {
    Changed();
    // Must come before current moves, since current is what names the child to leave.
    AbortNode(node.children[node.current]);
    if (lowerPriority) {
        // Back to the sibling whose conditional changed its mind.
        node.current = index;
    } else {
        // Remembered so that the same answer doesn't abort the composite again on the next tick.
        guard.lastAnswer = answer;
        const TaskStatus goOn = isSequence ? TaskStatus::Success : TaskStatus::Failure;
        if (answer == TaskStatus::Inactive) {
            // Not an answer that decides: the aborted child is entered afresh.
            return RunFromCurrent(node, isSequence);
        }
        // In a sequence, a guard that turns from Success to Failure ends the whole composite with
        // Failure at once.
        if (answer != goOn) {
            return answer;
        }
        // The guard now lets the composite go on from the child after it.
        node.current = index + 1;
    }
    return RunFromCurrent(node, isSequence);
}

TaskStatus TreeRunner::StepParallel(Node& node) {
    bool anyRunning = false;
    for (size_t i = 0; i < node.children.size(); ++i) {
        // A child that has finished keeps its result and isn't run again: after Success and
        // Running, the next tick runs only the second.
        if (node.results[i] != TaskStatus::Inactive && node.results[i] != TaskStatus::Running) {
            continue;
        }
        const TaskStatus status = Run(node.children[i]);
        node.results[i] = status;
        const bool decides =
            node.layout->succeedOnAny ? status == TaskStatus::Success : status == TaskStatus::Failure;
        if (decides) {
            // Children that have already ended are skipped by AbortNode, so only those still
            // running get OnAbort.
            for (Node& child : node.children) {
                AbortNode(child);
            }
            return status;
        }
        anyRunning = anyRunning || status == TaskStatus::Running;
    }
    if (anyRunning) {
        return TaskStatus::Running;
    }
    return node.layout->succeedOnAny ? TaskStatus::Failure : TaskStatus::Success;
}

void TreeRunner::AbortNode(Node& node) {
    // Nothing below a node that isn't running can be running, so the whole branch is skipped.
    if (!node.running) {
        return;
    }
    Changed();
    // Cleared before the callbacks, so an abort that comes back in from one of them finds this
    // node already left.
    node.running = false;
    for (Node& child : node.children) {
        AbortNode(child);
    }
    if (node.task) {
        node.task->OnAbort();
        node.task->OnEnd();
    }
}

// Guards are conditional tasks or inverters over them, so the descent ends at a task; two
// inverters cancel out.
TaskStatus TreeRunner::Evaluate(Node& node) {
    if (node.task) {
        return node.task->OnUpdate();
    }
    return Invert(Evaluate(node.children[0]));
}

// Adds tasks in layout order, as raw pointers the runner still owns.
void TreeRunner::Collect(const Node& node, std::vector<Task*>& tasks) {
    if (node.task) {
        tasks.push_back(node.task.get());
    }
    for (const Node& child : node.children) {
        Collect(child, tasks);
    }
}

std::string TreeRunner::CurrentTaskName() const {
    const Node* node = &_root;
    if (!node->running) {
        return "";
    }
    while (!node->task) {
        const Node* next = nullptr;
        if (node->layout->kind == NodeKind::Sequence || node->layout->kind == NodeKind::Selector) {
            next = &node->children[node->current];
        } else {
            // Under a parallel, the first running child in layout order gives the name.
            for (const Node& child : node->children) {
                if (child.running) {
                    next = &child;
                    break;
                }
            }
        }
        // Between two children no task is running, so the name is empty.
        if (next == nullptr || !next->running) {
            return "";
        }
        node = next;
    }
    return node->task->name();
}

}  // namespace morvale::platform
