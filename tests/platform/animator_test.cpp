/*
 * Drives an Animator frame by frame through a real Engine and watches its states, parameters and
 * events. The fixture puts an EventLog and an Animator on one object, so events sent by the states
 * arrive in the log. States and transitions are set up first, then parameters are changed, and a
 * transition is taken when the engine steps, not when the parameter is set.
 */
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace morvale::platform {
namespace {

// Receives the animation events of its object, with the frame they came in.
class EventLog : public Component {
  public:
    std::vector<std::string> received;
    // Switches the object off from within the event, while its animator is still in the middle of
    // an update.
    bool hideOnEvent = false;
    void OnAnimationEvent(const AnimationEvent& event) override {
        // The frame number makes the moment testable: "Hide@40" is Hide sent in frame 40.
        received.push_back(event.functionName + "@" + std::to_string(Time::frameCount()));
        if (hideOnEvent && event.functionName == "Hide") {
            gameObject()->SetActive(false);
        }
    }
};

// Counts entries into its state in a variable of the test, held by reference, so that variable
// must live as long as the state is being played.
class Counter : public StateMachineBehaviour {
  public:
    explicit Counter(int32_t& entered) : entered(entered) {}
    int32_t& entered;
    void OnStateEnter(Animator&, const AnimatorState&, int32_t) override { ++entered; }
};

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        object = GameObject::Create("figure");
        events = object->AddComponent<EventLog>();
        animator = object->AddComponent<Animator>();
    }

    // Built before SetUp runs, so the engine exists when the object is created. The pointers below
    // are borrowed; the fixture deletes none of them.
    Engine engine;
    GameObject* object = nullptr;
    EventLog* events = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackByNameOrIdAndTriggersAreCounted) {
    animator->SetBool("Walk", true);
    // Names and their hashes lead to the same parameter, so a value set by one can be read by the
    // other.
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Walk")));
    EXPECT_FALSE(animator->GetBool("Attack"));
    animator->SetTrigger("Hit");
    animator->SetTrigger(Animator::StringToHash("Hit"));
    EXPECT_TRUE(animator->IsTriggerSet("Hit"));
    EXPECT_EQ(animator->TriggerCount("Hit"), 2);
    animator->ResetTrigger("Hit");
    EXPECT_FALSE(animator->IsTriggerSet("Hit"));
    // Resetting takes back the trigger but not the count, which tells how often it was set.
    EXPECT_EQ(animator->TriggerCount("Hit"), 2);
    EXPECT_EQ(animator->TriggerCount("Death"), 0);
}

TEST_F(AnimatorTest, ADeathTriggerPlaysTheDeathStateWhoseEndSendsHide) {
    animator->AddState("Walk", 1.0f, true);
    animator->AddState("Death", 0.5f).AddEvent(0.5f, "Hide");
    animator->AddTriggerTransition("", "Death", "Death");
    events->hideOnEvent = true;
    engine.StepFrames(10);
    EXPECT_TRUE(animator->IsInState("Walk"));

    animator->SetTrigger("Death");
    engine.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Death"));
    EXPECT_FALSE(animator->IsTriggerSet("Death")) << "the transition takes the trigger";
    // Frames 11 to 40 are 30 frames, so the frame of entry already counts towards the state's
    // time. Running on to frame 51 would show a second Hide.
    engine.StepFrames(40);

    // Entered in frame 11; half a second is 30 frames of 1/60 s.
    EXPECT_EQ(events->received, (std::vector<std::string>{"Hide@40"}));
    EXPECT_FALSE(object->activeSelf());

    // Shown again (a pooled figure), it starts over from its first state.
    object->SetActive(true);
    engine.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Walk"));
}

TEST_F(AnimatorTest, EventsFollowGameTimeAndLoopingStatesSendThemEveryRound) {
    animator->AddState("Idle", 0.5f, true).AddEvent(0.25f, "Step");
    Time::SetTimeScale(2.0f);
    // 30 frames of 1/60 s at double speed are 1 s. Rounds of 0.5 s send Step at 0.25 s and 0.75 s.
    engine.StepFrames(30);  // 1 s of game time: two rounds
    EXPECT_EQ(events->received.size(), 2u);
    Time::SetTimeScale(0.0f);
    engine.StepFrames(30);
    EXPECT_EQ(events->received.size(), 2u);
}

TEST_F(AnimatorTest, StateBehavioursRunOnEntryAndPlayRestartsAtANormalizedTime) {
    int32_t entered = 0;
    animator->AddState("Idle", 2.0f, true).AddBehaviour<Counter>(entered);
    // The event lies at the very end of the state, so it has to be sent before the machine moves
    // on to Idle.
    animator->AddState("Open", 1.0f).SetNext("Idle").AddEvent(1.0f, "Shown");
    animator->AddBoolTransition("Idle", "Open", "Active", true);
    engine.StepFrames(1);
    EXPECT_EQ(entered, 1);

    animator->Play("Idle", 0, 0.75f);
    // The time given to Play is a share of the state's length: 0.75 of 2 s is 1.5 s. Entry happens
    // at once, without a step, even into the state already playing.
    EXPECT_FLOAT_EQ(animator->stateTime(), 1.5f);
    EXPECT_EQ(entered, 2);

    animator->SetBool("Active", true);
    // One second is 60 frames, plus one to spare. Active stays true, so a longer run could open
    // the state again.
    engine.StepFrames(61);
    EXPECT_EQ(events->received.size(), 1u);
    EXPECT_EQ(events->received[0].substr(0, 6), "Shown@");
    EXPECT_TRUE(animator->IsInState("Idle")) << "a finished state goes on to the next";
}

// A figure that stood still for a while (nothing to take) still answers every change that
// opens a transition: of a parameter, of its state, of its transitions.
TEST_F(AnimatorTest, AnIdleMachineStillAnswersEveryChangeThatOpensATransition) {
    animator->AddState("Idle", 1.0f, true);
    animator->AddState("Run", 1.0f, true);
    animator->AddState("Stop", 1.0f, true);
    animator->AddBoolTransition("Idle", "Run", "Run", true);
    animator->AddBoolTransition("Run", "Idle", "Run", false);
    animator->AddTriggerTransition("", "Stop", "Stop");
    // Five frames let the machine come to rest, then a single frame has to be enough to answer the
    // change.
    auto settleThen = [&](auto change, const char* expected) {
        engine.StepFrames(5);
        change();
        engine.StepFrames(1);
        EXPECT_TRUE(animator->IsInState(expected)) << expected;
    };
    settleThen([&] { animator->SetBool("Run", true); }, "Run");
    settleThen([&] { animator->SetBool("Run", true); }, "Run");
    // Run falls back to false, which opens the way from Run to Idle.
    settleThen([&] { animator->ResetParameters(); }, "Idle");
    settleThen([&] { animator->SetTrigger("Stop"); }, "Stop");
    // Wanted to run while stopped: nothing leads from there, until it is sent back.
    settleThen([&] { animator->SetBool("Run", true); }, "Stop");
    // Run is still true from the step before, so Idle is left again within the same frame.
    settleThen([&] { animator->Play("Idle"); }, "Run");
    // ResetTrigger also clears a parameter that was set as a bool.
    settleThen([&] { animator->ResetTrigger("Run"); }, "Idle");
    settleThen([&] { animator->SetBool("Stay", true); }, "Idle");
    // Stay was set before this transition existed; adding it is the change that has to wake the
    // machine.
    settleThen([&] { animator->AddBoolTransition("Idle", "Stop", "Stay", true); }, "Stop");
}

}  // namespace
}  // namespace morvale::platform
