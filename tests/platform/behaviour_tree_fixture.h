#pragma once

#include <string>

#include "platform/behaviour_tree/behavior_tree.h"
#include "platform/behaviour_tree/task_registry.h"
#include "platform/behaviour_tree/tree_layout.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace morvale::platform::testing {

// Every test task writes what happens to it into one log, a tick at a time:
// "<A" started, "A" ticked, "!A" aborted, ">A" ended, "?flag" a conditional tested.
std::string& TreeLog();

// "Act": answers its `answers` one tick after another ("S" success, "F" failure, "R" running;
// the last one repeats), counting across runs, and logs under its `id`.
class ActTask : public Task {
  public:
    static void Describe(TaskParams<ActTask>& p);
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnAbort() override;
    void OnEnd() override;

    std::string id = "A";
    std::string answers = "S";
    // Switch the tree's object off on this tick (1 for the first), as a worker entering a hut does.
    int32_t hideOnTick = 0;

  private:
    size_t _ticks = 0;
};

// "Flag" (conditional): Success while the shared bool `flag` is on.
class FlagTask : public Conditional {
  public:
    static void Describe(TaskParams<FlagTask>& p);
    TaskStatus OnUpdate() override;

    SharedBool flag;
};

// A registry with the test tasks, and a tree on a fresh object.
class TreeFixture {
  public:
    TreeFixture();

    std::shared_ptr<const TreeLayout> Load(const std::string& json,
                                           const char* path = "tests/tree.json") const;
    // Loads the layout onto the tree and clears the log.
    void Use(const std::string& json);
    // One tick; the log gets a " | " between ticks.
    TaskStatus Tick();

    Engine engine;
    TaskRegistry registry;
    GameObject* object = nullptr;
    BehaviorTree* tree = nullptr;
};

}  // namespace morvale::platform::testing
