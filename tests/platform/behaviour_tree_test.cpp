/*
 * Checks what a tree answers and which tasks it starts, ticks, aborts and ends, with the log of
 * the scripted tasks as evidence. A table of small trees drives one parameterised test that ticks
 * by hand; the other tests cover shared variables, the ways of leaving a running tree and waiting
 * in game time. Ticks made through the fixture put bars in the log and frames stepped by the
 * engine do not, so an expected string depends on who drives the tree.
 */
#include "platform/behaviour_tree/behavior_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/behaviour_tree_fixture.h"
#include "platform/time.h"

namespace morvale::platform {
namespace {

using testing::TreeFixture;
using testing::TreeLog;

// One row of the table: a tree, the answers and log it must produce, and the flag changes on the
// way. The number of letters in `answers` is also the number of ticks that are run.
struct CompositeCase {
    const char* name;
    // The JSON of the root node alone; the test wraps it in a layout that declares the variable
    // "flag".
    const char* root;
    // The root's answer after each tick ("R", "S", "F").
    const char* answers;
    // The complete log, compared exactly, with a bar between ticks.
    const char* log;
    // Before tick N (1 for the first), switch the flag "flag" to the value.
    std::map<int, bool> flagAt = {};
};

// Short names keep the table readable: A(S) is an Act task "A" answering success.
#define ACT(id, answers) "{\"type\": \"Act\", \"params\": {\"id\": \"" id "\", \"answers\": \"" answers "\"}}"
// Gives no params: the required `flag` is tied to the variable of the same name, which the test
// declares for every row.
#define FLAG "{\"type\": \"Flag\"}"

// To read a log, take LowerPriorityAbortTakesTheTreeBackToTheGuardedBranch. Tick 1 finds the flag
// off and starts B. Tick 2 tests the guard again before it ticks B. Before tick 3 the flag goes
// on: the guard passes, B is aborted and ended, and the guarded sequence runs from its first
// child, which is why "?on" appears twice. The JSON is raw text with the macros' ordinary strings
// joined in between, so brackets opened in one piece are closed in a later one.
const CompositeCase kCases[] = {
    {"SequenceRunsChildrenInOneTick",
     R"({"type": "Sequence", "children": [)" ACT("A", "S") "," ACT("B", "S") "]}", "S", "<A A >A <B B >B"},
    {"SequenceStopsAtAFailure", R"({"type": "Sequence", "children": [)" ACT("A", "F") "," ACT("B", "S") "]}",
     "F", "<A A >A"},
    {"SequenceResumesItsRunningChild",
     R"({"type": "Sequence", "children": [)" ACT("A", "S") "," ACT("B", "RS") "]}", "RS",
     "<A A >A <B B | B >B"},
    {"SelectorStopsAtASuccess",
     R"({"type": "Selector", "children": [)" ACT("A", "F") "," ACT("B", "S") "," ACT("C", "S") "]}", "S",
     "<A A >A <B B >B"},
    {"SelectorFailsWhenAllFail", R"({"type": "Selector", "children": [)" ACT("A", "F") "," ACT("B", "F") "]}",
     "F", "<A A >A <B B >B"},
    {"ParallelSucceedsWhenAllHave",
     R"({"type": "Parallel", "children": [)" ACT("A", "RS") "," ACT("B", "S") "]}", "RS",
     "<A A <B B >B | A >A"},
    {"ParallelFailureLeavesTheOthers",
     R"({"type": "Parallel", "children": [)" ACT("A", "R") "," ACT("B", "F") "]}", "F", "<A A <B B >B !A >A"},
    {"ParallelOnAnySucceedsWithTheFirst",
     R"({"type": "Parallel", "params": {"succeedOn": "any"}, "children": [)" ACT("A", "R") "," ACT("B",
                                                                                                   "RS") "]}",
     "RS", "<A A <B B | A B >B !A >A"},
    {"ParallelOnAnyFailsWhenAllFail",
     R"({"type": "Parallel", "params": {"succeedOn": "any"}, "children": [)" ACT("A", "F") "," ACT("B",
                                                                                                   "F") "]}",
     "F", "<A A >A <B B >B"},
    {"RepeatCountsRunsOnePerTick",
     R"({"type": "Repeat", "params": {"count": 3}, "child": )" ACT("A", "S") "}", "RRS",
     "<A A >A | <A A >A | <A A >A"},
    {"RepeatForEverKeepsRunning", R"({"type": "Repeat", "child": )" ACT("A", "F") "}", "RRR",
     "<A A >A | <A A >A | <A A >A"},
    {"RepeatCanEndOnFailure",
     R"({"type": "Repeat", "params": {"endOnFailure": true}, "child": )" ACT("A", "SF") "}", "RF",
     "<A A >A | <A A >A"},
    {"RepeatUntilFailure",
     R"({"type": "RepeatUntil", "params": {"until": "failure"}, "child": )" ACT("A", "SSF") "}", "RRS",
     "<A A >A | <A A >A | <A A >A"},
    {"RepeatUntilSuccess", R"({"type": "RepeatUntil", "child": )" ACT("A", "FRS") "}", "RRS",
     "<A A >A | <A A | A >A"},
    {"InverterSwapsTheAnswer", R"({"type": "Inverter", "child": )" ACT("A", "RS") "}", "RF", "<A A | A >A"},
    {"SucceederHidesAFailure", R"({"type": "Succeeder", "child": )" ACT("A", "RF") "}", "RS", "<A A | A >A"},
    // A task resumed on a later tick hands its answer up through every composite above it.
    {"AResumedTasksSuccessGoesOnThroughItsParents",
     R"({"type": "Sequence", "children": [{"type": "Sequence", "children": [)" ACT("A", "RS") "," ACT(
         "B", "S") "]}," ACT("C", "S") "]}",
     "RS", "<A A | A >A <B B >B <C C >C"},
    {"ARepeatResumesItsRunningChildAndCountsItsEnds",
     R"({"type": "Repeat", "params": {"count": 2}, "child": )" ACT("A", "RSRS") "}", "RRRS",
     "<A A | A >A | <A A | A >A"},
    {"TheRootStartsAgainWhenDone", R"({"type": "Sequence", "children": [)" ACT("A", "S") "]}", "SS",
     "<A A >A | <A A >A"},
    // Conditional aborts.
    {"SelfAbortLeavesTheRunningChildWhenItsGuardFails",
     R"({"type": "Sequence", "abort": "self", "children": [)" FLAG "," ACT("A", "R") "]}",
     "RRF",
     "?on <A A | ?on A | ?off !A >A",
     {{1, true}, {3, false}}},
    {"WithoutAbortTheGuardIsNotTestedAgain",
     R"({"type": "Sequence", "children": [)" FLAG "," ACT("A", "R") "]}",
     "RR",
     "?on <A A | A",
     {{1, true}, {2, false}}},
    {"SelfAbortOfASelectorTakesTheGuardsSuccess",
     R"({"type": "Selector", "abort": "self", "children": [)" FLAG "," ACT("A", "R") "]}",
     "RS",
     "?off <A A | ?on !A >A",
     {{2, true}}},
    {"LowerPriorityAbortTakesTheTreeBackToTheGuardedBranch",
     R"({"type": "Selector", "children": [
         {"type": "Sequence", "abort": "lowerPriority", "children": [)" FLAG "," ACT("A", "S") R"(]},
         )" ACT("B", "R") "]}",
     "RRS",
     "?off <B B | ?off B | ?on !B >B ?on <A A >A",
     {{3, true}}},
    {"LowerPriorityGuardsMayBeInverted",
     R"({"type": "Selector", "children": [
         {"type": "Sequence", "abort": "lowerPriority", "children": [{"type": "Inverter", "child": )" FLAG
     "}," ACT("A", "S") R"(]},
         )" ACT("B", "R") "]}",
     "RS",
     "?on <B B | ?off !B >B ?off <A A >A",
     {{1, true}, {2, false}}},
    {"LowerPriorityIsWatchedFromDeepInALaterBranch",
     R"({"type": "Repeat", "child": {"type": "Selector", "children": [
         {"type": "Sequence", "abort": "lowerPriority", "children": [)" FLAG "," ACT("A", "R") R"(]},
         {"type": "Sequence", "children": [)" ACT("B", "S") "," ACT("C", "R") R"(]}]}})",
     "RR",
     "?off <B B >B <C C | ?on !C >C ?on <A A",
     {{2, true}}},
    {"ALowerPriorityGuardAfterTheRunningChildIsNotWatched",
     R"({"type": "Repeat", "child": {"type": "Selector", "children": [
         )" ACT("B", "FR") R"(,
         {"type": "Sequence", "abort": "lowerPriority", "children": [)" FLAG "," ACT("A", "S") R"(]}]}})",
     "RRR",
     "<B B >B ?off | <B B | B",
     {{1, false}, {3, true}}},
    {"ASelfAbortDoesNotReachALaterSibling",
     R"({"type": "Selector", "children": [
         {"type": "Sequence", "abort": "self", "children": [)" FLAG "," ACT("A", "S") R"(]},
         )" ACT("B", "R") "]}",
     "RR",
     "?off <B B | B",
     {{2, true}}},
};

// Prints a failing row by its name; without this GoogleTest would fall back to dumping the bytes
// of the struct.
void PrintTo(const CompositeCase& c, std::ostream* out) {
    *out << c.name;
}

class CompositeTest : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeTest, AnswersAndCallsTasksInOrder) {
    const CompositeCase& c = GetParam();
    TreeFixture fixture;
    // Use also clears the log, so it starts empty at tick 1. The flag begins as off, which rows
    // without an entry for tick 1 rely on.
    fixture.Use(std::string(R"({"variables": {"flag": "bool"}, "root": )") + c.root + "}");
    std::string answers;
    const int ticks = static_cast<int>(std::string(c.answers).size());
    for (int tick = 1; tick <= ticks; ++tick) {
        // The change is made before the tick of that number, so an entry for tick 3 is already
        // seen by the guard test in tick 3.
        if (auto flag = c.flagAt.find(tick); flag != c.flagAt.end()) {
            fixture.tree->variables().Set("flag", flag->second);
        }
        // One letter is kept from each status, so Running, Running, Failure becomes "RRF" and the
        // whole run is compared at once.
        answers += ToString(fixture.Tick())[0];
    }
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(TreeLog(), c.log);
}

INSTANTIATE_TEST_SUITE_P(Composites, CompositeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A part of the game that a tree refers to: a figure's own component kind.
class Figure : public Component {};

// "Poke": Success while its shared figure and its shared object are alive.
class PokeTask : public Task {
  public:
    // Neither parameter is marked as required, unlike the one of FlagTask. The test below gives no
    // params for them and relies on the variables having the same names.
    static void Describe(TaskParams<PokeTask>& p) {
        p.Shared("figure", &PokeTask::figure);
        p.Shared("target", &PokeTask::target);
    }
    // Both targets are looked up again on every tick, so destroying one changes the answer without
    // the task being told.
    TaskStatus OnUpdate() override {
        return figure.Target() != nullptr && target.Target() != nullptr ? TaskStatus::Success
                                                                        : TaskStatus::Failure;
    }
    SharedComponent<Figure> figure;
    SharedTransform target;
};

TEST(SharedVariablesTest, RefsReadAsNoneOnceTheirTargetIsDestroyed) {
    TreeFixture fixture;
    // Both registrations come before Use, because the layout names the kind "figure" and the task
    // "Poke", and the loader refuses names it does not know.
    fixture.registry.RegisterComponentKind<Figure>("figure");
    fixture.registry.Register<PokeTask>("Poke");
    fixture.Use(R"({"variables": {"figure": "figure", "target": "object", "animator": "animator"},
                    "root": {"type": "Sequence", "children": [
                      {"type": "Poke"},
                      {"type": "SetAnimatorBool", "params": {"parameter": "Walk"}}]}})");
    GameObject* other = GameObject::Create("hut");
    auto* figure = other->AddComponent<Figure>();
    auto* animator = other->AddComponent<Animator>();
    TreeVariables& variables = fixture.tree->variables();
    ASSERT_TRUE(variables.Set("figure", Ref<Figure>(figure)));
    ASSERT_TRUE(variables.Set("target", Ref<GameObject>(other)));
    ASSERT_TRUE(variables.Set("animator", Ref<Animator>(animator)));
    // A kind is held to its class: an animator is no figure.
    EXPECT_FALSE(variables.Set("figure", Ref<Animator>(animator)));
    // A wrong type and an unknown name are both reported by a false result, not by an exception.
    EXPECT_FALSE(variables.Set("target", 1.0f));
    EXPECT_FALSE(variables.Set("nothing", true));

    EXPECT_EQ(fixture.Tick(), TaskStatus::Success);
    // Set by the second child, so it also shows that Poke succeeded and let the sequence go on.
    EXPECT_TRUE(animator->GetBool("Walk"));

    // No frame is stepped before the next checks: the refs must read as none at once, while the
    // hut is still waiting to be freed.
    Destroy(other);
    EXPECT_EQ(variables.Get<Ref<Figure>>("figure"), nullptr);
    EXPECT_EQ(variables.Get<Ref<GameObject>>("target"), nullptr);
    EXPECT_EQ(variables.Get<Ref<Animator>>("animator"), nullptr);
    // Poke now fails, and the sequence stops there, before the task that would use the destroyed
    // animator.
    EXPECT_EQ(fixture.Tick(), TaskStatus::Failure);
    fixture.engine.StepFrames(1);  // frees the hut: the refs stay none
    EXPECT_EQ(variables.Get<Ref<Figure>>("figure"), nullptr);
    EXPECT_EQ(fixture.Tick(), TaskStatus::Failure);
}

TEST(SharedVariablesTest, EachTreeHasItsOwnValuesStartingFromTheLayout) {
    TreeFixture fixture;
    const auto layout = fixture.Load(R"({"variables": {"flag": {"type": "bool", "value": true},
                                                     "spot": {"type": "vector", "value": [1, 2]}},
                                       "root": {"type": "Flag"}})");
    // Both trees are given the same layout object, so changing the flag of one would show in the
    // other if the values were kept in the layout.
    fixture.tree->SetLayout(layout);
    auto* second = GameObject::Create("second")->AddComponent<BehaviorTree>();
    second->SetLayout(layout);
    fixture.tree->variables().Set("flag", false);
    EXPECT_EQ(fixture.Tick(), TaskStatus::Failure);
    second->Tick();
    EXPECT_EQ(second->status(), TaskStatus::Success);
    // The layout gives two numbers for the vector, and the third comes out as 0.
    EXPECT_EQ(second->variables().Get<Vector3>("spot"), (Vector3{1.0f, 2.0f, 0.0f}));
}

// Leaving a running tree: every way out ends the running tasks, deepest first, exactly once.
class AbortTest : public ::testing::Test {
  protected:
    // Leaves the tree in the middle of a run: A has ended, B and C are both running under the
    // parallel, and the log is empty again, so a test sees just what its own step causes.
    void SetUp() override {
        fixture.Use(R"({"root": {"type": "Sequence", "children": [
                          {"type": "Act", "params": {"id": "A", "answers": "S"}},
                          {"type": "Parallel", "children": [
                            {"type": "Act", "params": {"id": "B", "answers": "R"}},
                            {"type": "Act", "params": {"id": "C", "answers": "R"}}]}]}})");
        fixture.Tick();
        // The nodes have no "name", so the tree reports the type of the running task. A failed
        // ASSERT here also keeps the test body from running.
        ASSERT_EQ(fixture.tree->currentTaskName(), "Act");
        TreeLog().clear();
    }
    TreeFixture fixture;
};

TEST_F(AbortTest, RestartLeavesTheRunningTasksAndBeginsAtTheRoot) {
    fixture.tree->Restart();
    EXPECT_EQ(TreeLog(), "!B >B !C >C");
    // Restart leaves the tasks but starts none; an empty name means that nothing is running until
    // the next tick.
    EXPECT_EQ(fixture.tree->currentTaskName(), "");
    fixture.Tick();
    EXPECT_EQ(TreeLog(), "!B >B !C >C | <A A >A <B B <C C");
}

TEST_F(AbortTest, SwitchingTheObjectOffLeavesTheTreeAndOnStartsItAfresh) {
    fixture.object->SetActive(false);
    // Checked before a frame is stepped: the tasks are ended inside SetActive, not on the next
    // tick.
    EXPECT_EQ(TreeLog(), "!B >B !C >C");
    fixture.engine.StepFrames(2);
    // Frames that pass while the object is off must neither end the tasks again nor start the
    // tree.
    EXPECT_EQ(TreeLog(), "!B >B !C >C");
    fixture.object->SetActive(true);
    fixture.engine.StepFrames(1);
    EXPECT_EQ(TreeLog(), "!B >B !C >C <A A >A <B B <C C");
}

TEST_F(AbortTest, PauseWhenDisabledKeepsItsPlace) {
    // Has to be set before the object goes off, since leaving the tree happens during that call.
    fixture.tree->pauseWhenDisabled = true;
    fixture.object->SetActive(false);
    fixture.object->SetActive(true);
    fixture.engine.StepFrames(1);
    // There is no "<B" or "!B": the tasks were neither aborted nor started again, just ticked once
    // more.
    EXPECT_EQ(TreeLog(), "B C");
}

TEST_F(AbortTest, DestroyingTheObjectEndsTheRunningTasks) {
    Destroy(fixture.object);
    fixture.engine.StepFrames(1);
    // Destroying both switches the object off and frees it at the end of the frame, and the tasks
    // must still be ended a single time.
    EXPECT_EQ(TreeLog(), "!B >B !C >C");
}

TEST_F(AbortTest, APausedTreeIsNotTickedAndResumesWhereItWas) {
    fixture.tree->Pause();
    fixture.engine.StepFrames(3);
    // Three frames without an entry: pausing stops the ticks but does not abort the running tasks.
    EXPECT_EQ(TreeLog(), "");
    fixture.tree->Resume();
    fixture.engine.StepFrames(1);
    EXPECT_EQ(TreeLog(), "B C");
}

TEST(AbortFromInsideTest, ATaskThatSwitchesItsObjectOffEndsTheTickThere) {
    // As a worker that hides in its hut: the task succeeds, and nothing after it starts.
    TreeFixture fixture;
    fixture.Use(R"({"root": {"type": "Sequence", "children": [
                      {"type": "Act", "params": {"id": "A", "answers": "RS", "hideOnTick": 2}},
                      {"type": "Act", "params": {"id": "B", "answers": "R"}}]}})");
    fixture.Tick();
    fixture.Tick();
    // On its second tick A answers S and switches its object off during the same call. It has
    // finished, so it gets ">A" without "!A", and B is never started.
    EXPECT_EQ(TreeLog(), "<A A | A >A");
    EXPECT_EQ(fixture.tree->status(), TaskStatus::Inactive);
    fixture.object->SetActive(true);
    fixture.engine.StepFrames(1);
    // It starts from the root again (A, which answers S by now, then B).
    EXPECT_EQ(TreeLog(), "<A A | A >A <A A >A <B B");
}

TEST(AbortFromInsideTest, ARunningTaskSwitchingItsObjectOffIsLeftAfterItsTick) {
    TreeFixture fixture;
    fixture.Use(R"({"root": {"type": "Act", "params": {"id": "A", "answers": "R", "hideOnTick": 1}}})");
    fixture.Tick();
    // The answer here is Running, so the task is aborted as well as ended. "!A" comes after "A"
    // because the tree is left once the update has returned.
    EXPECT_EQ(TreeLog(), "<A A !A >A");
}

TEST(WaitTest, WaitsInGameTime) {
    TreeFixture fixture;
    fixture.Use(R"({"root": {"type": "Sequence", "children": [
                      {"type": "Wait", "params": {"seconds": 0.5}},
                      {"type": "Act", "params": {"id": "A", "answers": "R"}}]}})");
    Time::SetTimeScale(2.0f);
    // 0.25 s of real time is 0.5 s of game time at double speed.
    EXPECT_TRUE(fixture.engine.StepUntil([] { return !TreeLog().empty(); }, 60));
    // Allows 0.025 s on either side, because the wait can end only on a frame and not at exactly
    // 0.5.
    EXPECT_NEAR(Time::time(), 0.5f, 1.5f / 60.0f);
}

}  // namespace
}  // namespace morvale::platform
