/*
 * Implements the scripted tasks and the fixture that the behaviour tree tests run on. The tasks
 * append words to one log shared by the whole process, and tests compare that log as a single
 * string. The fixture registers both tasks before a layout can be loaded, puts a tree on one
 * object and clears the log, so entries of an earlier test do not leak into the next.
 */
#include "platform/behaviour_tree_fixture.h"

#include <algorithm>

namespace morvale::platform::testing {

std::string& TreeLog() {
    static std::string log;
    return log;
}

namespace {
void Write(const std::string& entry) {
    std::string& log = TreeLog();
    // A space goes in only where one is missing: after Tick has appended " |", the next entry "B"
    // makes " | B".
    if (!log.empty() && log.back() != ' ') {
        log += ' ';
    }
    log += entry;
}
}  // namespace

void ActTask::Describe(TaskParams<ActTask>& p) {
    p.Value("id", &ActTask::id);
    p.Value("answers", &ActTask::answers);
    p.Value("hideOnTick", &ActTask::hideOnTick);
    p.Check([](const ActTask& task) {
        const bool valid =
            !task.answers.empty() && task.answers.find_first_not_of("SFR") == std::string::npos;
        return valid ? "" : "answers must be made of S, F and R";
    });
}

void ActTask::OnStart() {
    Write("<" + id);
}

TaskStatus ActTask::OnUpdate() {
    Write(id);
    // The index stops at the last letter: with "RS", calls 1, 2 and 3 read R, S and S. The check
    // in Describe refuses an empty string, for which size() - 1 would wrap around.
    const char answer = answers[std::min(_ticks, answers.size() - 1)];
    ++_ticks;
    // Compared after the increment, so the object goes off in the middle of this tick, before the
    // answer is returned.
    if (hideOnTick > 0 && static_cast<int32_t>(_ticks) == hideOnTick) {
        gameObject()->SetActive(false);
    }
    switch (answer) {
        case 'S':
            return TaskStatus::Success;
        case 'F':
            return TaskStatus::Failure;
        default:
            return TaskStatus::Running;
    }
}

void ActTask::OnAbort() {
    Write("!" + id);
}

void ActTask::OnEnd() {
    Write(">" + id);
}

void FlagTask::Describe(TaskParams<FlagTask>& p) {
    p.Shared("flag", &FlagTask::flag, TaskParams<FlagTask>::Need::Required);
}

TaskStatus FlagTask::OnUpdate() {
    Write("?" + std::string(flag.Get() ? "on" : "off"));
    return flag.Get() ? TaskStatus::Success : TaskStatus::Failure;
}

TreeFixture::TreeFixture() {
    registry.Register<ActTask>("Act");
    registry.Register<FlagTask>("Flag");
    object = GameObject::Create("figure");
    tree = object->AddComponent<BehaviorTree>();
    TreeLog().clear();
}

std::shared_ptr<const TreeLayout> TreeFixture::Load(const std::string& json, const char* path) const {
    return TreeLayout::Load(registry, LayoutFile{path, json});
}

void TreeFixture::Use(const std::string& json) {
    tree->SetLayout(Load(json));
    TreeLog().clear();
}

TaskStatus TreeFixture::Tick() {
    // An empty log gets no bar, so an expected string starts with a task's entry.
    if (!TreeLog().empty()) {
        TreeLog() += " |";
    }
    tree->Tick();
    return tree->status();
}

}  // namespace morvale::platform::testing
