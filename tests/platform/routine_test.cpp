/*
 * Steps an engine frame by frame and checks when routines resume, how they nest and what ends
 * them. Small components start routines from Start and note the frame or the step they reached,
 * and the tests compare those notes with exact expectations. The frame count is the shared clock,
 * so adding or moving a StepFrames call shifts the expected numbers. The later tests count the
 * running routines to show that stopped, refused and failed ones leave nothing behind.
 */
#include "platform/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/wait.h"

namespace morvale::platform {
namespace {

// Notes the frame in which a one-second wait of each kind ended.
class Waiter : public Component {
  public:
    // Both stay empty until their wait ends, which lets the test tell a pending wait from a
    // finished one.
    std::optional<int64_t> gameTimeDone;
    std::optional<int64_t> realTimeDone;
    void Start() override {
        // The waits run as two routines side by side, so a game-time wait that never ends cannot
        // hold up the real-time one.
        StartCoroutine(WaitGame());
        StartCoroutine(WaitReal());
    }
    Routine WaitGame() {
        co_await WaitForSeconds(1.0f);
        gameTimeDone = Time::frameCount();
    }
    Routine WaitReal() {
        co_await WaitForSecondsRealtime(1.0f);
        realTimeDone = Time::frameCount();
    }
};

// An empty gameFrames means that the game-time wait must still be pending when the test stops
// stepping.
struct SpeedCase {
    float timeScale;
    std::optional<int64_t> gameFrames;  // frames from the start to the end of the wait
    int64_t realFrames;
};

class RoutineWaitTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(RoutineWaitTest, GameTimeWaitsFollowTheGameSpeedAndRealTimeWaitsDoNot) {
    const SpeedCase& c = GetParam();
    Engine engine;
    Time::SetTimeScale(c.timeScale);
    auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    engine.StepFrames(1);  // Start: both waits begin in frame 1
    // The longest wait expected to end takes 60 frames, so 300 leave ample room, and a wait still
    // pending after them counts as standing still.
    engine.StepFrames(300);

    ASSERT_TRUE(waiter->realTimeDone.has_value());
    // The wait began in frame 1, so that frame is taken off: an end in frame 61 means a wait of 60
    // frames.
    EXPECT_EQ(*waiter->realTimeDone - 1, c.realFrames);
    if (c.gameFrames) {
        ASSERT_TRUE(waiter->gameTimeDone.has_value());
        EXPECT_EQ(*waiter->gameTimeDone - 1, *c.gameFrames);
    } else {
        EXPECT_FALSE(waiter->gameTimeDone.has_value()) << "game time stands still";
    }
}

INSTANTIATE_TEST_SUITE_P(GameSpeeds, RoutineWaitTest,
                         ::testing::Values(SpeedCase{0.0f, std::nullopt, 60}, SpeedCase{1.0f, 60, 60},
                                           // 1 s of game time at 1.6 is 0.625 s of real time: 37.5 frames
                                           SpeedCase{1.6f, 38, 60}),
                         // "Speed0", "Speed1", "Speed1Point6".
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                             // Adding 0.5 rounds to the nearest tenth, as the cast alone would cut
                             // a product just under 16 down to 15. Speed 1.6 gives 16, then 1 and
                             // 6. Test names may not contain a dot, hence "Point".
                             const int tenths = static_cast<int>(info.param.timeScale * 10.0f + 0.5f);
                             return "Speed" + std::to_string(tenths / 10) +
                                    (tenths % 10 != 0 ? "Point" + std::to_string(tenths % 10) : "");
                         });

class Chain : public Component {
  public:
    std::vector<std::string> log;
    bool flag = false;
    RoutineHandle forever;
    void Start() override {
        StartCoroutine(Outer());
        forever = StartCoroutine(Forever());
    }
    // With stepping from frame 1, Inner waits twice and ends in frame 3, and Outer goes on one
    // frame later, in 4. The flag set after frame 5 is seen in 6, where the second Inner starts at
    // once and ends in 8. The first Inner is awaited directly, the second through the handle of a
    // routine started separately.
    Routine Outer() {
        log.push_back("outer start");
        co_await Inner();
        log.push_back("outer after inner @" + std::to_string(Time::frameCount()));
        // The predicate reads the flag through the component, so the component has to outlive the
        // wait.
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag seen @" + std::to_string(Time::frameCount()));
        co_await StartCoroutine(Inner());
        log.push_back("outer after started inner");
    }
    Routine Inner() {
        log.push_back("inner start");
        co_await NextFrame();
        co_await NextFrame();
        log.push_back("inner end @" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        while (true) {
            // Each pass hands control back to the engine here; without the await the loop would
            // never let the frame finish.
            co_await NextFrame();
        }
    }
};

// A predicate that owns what it reads (a shared counter, a text) stays whole while the routine
// waits on it and is released once the wait is over.
class SharedWaiter : public Component {
  public:
    std::shared_ptr<int> counter = std::make_shared<int>(0);
    bool done = false;
    void Start() override { StartCoroutine(Wait()); }
    Routine Wait() {
        auto three = [shared = counter] { return *shared >= 3; };
        co_await WaitUntil(three);
        // The lambda holds a shared pointer and a 40-character text, too long for the inline
        // buffer of the common std::string implementations, so copying or moving the predicate
        // wrongly would damage real heap data.
        std::function<bool()> five = [shared = counter, name = std::string(40, 'x')] {
            return *shared >= 5 && !name.empty();
        };
        co_await WaitUntil(five);
        done = true;
    }
    void Update() override { ++*counter; }
};

TEST(Routine, PredicatesKeepWhatTheyCapture) {
    Engine engine;
    auto* waiter = GameObject::Create("waiter")->AddComponent<SharedWaiter>();
    // The limit of 20 frames makes a predicate that never turns true fail the test instead of
    // hanging it.
    ASSERT_TRUE(engine.StepUntil([&] { return waiter->done; }, 20));
    // Has to come before the next step, since another Update would raise the counter to 6.
    EXPECT_EQ(*waiter->counter, 5);
    engine.StepFrames(1);
    // The routine has ended: its frame, with both predicates, is gone.
    EXPECT_EQ(waiter->counter.use_count(), 1);
}

TEST(Routine, AwaitsOtherRoutinesAndPredicatesAndStopsByHandle) {
    Engine engine;
    auto* chain = GameObject::Create("chain")->AddComponent<Chain>();
    engine.StepFrames(5);
    // Set between two steps, so frame 6 is the first that can see it.
    chain->flag = true;
    engine.StepFrames(1);
    engine.StepFrames(5);
    EXPECT_EQ(chain->log, (std::vector<std::string>{"outer start", "inner start", "inner end @3",
                                                    "outer after inner @4", "flag seen @6", "inner start",
                                                    "inner end @8", "outer after started inner"}));
    EXPECT_TRUE(chain->forever.IsRunning());
    chain->StopCoroutine(chain->forever);
    EXPECT_FALSE(chain->forever.IsRunning());
    // Outer has run to its end by now and Forever was just stopped, so nothing is left.
    EXPECT_EQ(engine.routines().runningCount(), 0u);

    // Stopping a routine also stops the sub-routine it is waiting for.
    RoutineHandle outer = chain->StartCoroutine(chain->Outer());
    // Outer runs up to its first await as soon as it is started, so both it and the Inner it waits
    // for count.
    EXPECT_EQ(engine.routines().runningCount(), 2u);
    chain->StopCoroutine(outer);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

// A routine started on a disabled component, or on an inactive object, does not start: the
// handle is empty, nothing of it runs, and enabling the component later does not bring it back.
TEST(Routine, NoRoutineStartsOnADisabledComponentOrAnInactiveObject) {
    Engine engine;
    auto* disabled = GameObject::Create("disabled")->AddComponent<Chain>();
    auto* inactive = GameObject::Create("inactive")->AddComponent<Chain>();
    engine.StepFrames(1);
    // The first step ran Start on both components. Their routines and log lines are cleared away
    // here, so whatever shows up later can come only from the refused starts.
    disabled->StopAllCoroutines();
    inactive->StopAllCoroutines();
    disabled->log.clear();
    inactive->log.clear();
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);

    for (Chain* chain : {disabled, inactive}) {
        RoutineHandle handle = chain->StartCoroutine(chain->Outer());
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(handle.id(), 0u);
    }
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    disabled->SetEnabled(true);
    inactive->gameObject()->SetActive(true);
    engine.StepFrames(10);
    // Outer logs a line before its first await, so an empty log shows that not even its opening
    // ran.
    EXPECT_TRUE(disabled->log.empty());
    EXPECT_TRUE(inactive->log.empty());
}

class Thrower : public Component {
  public:
    void Start() override { StartCoroutine(Run()); }
    Routine Run() {
        co_await NextFrame();
        throw std::runtime_error("broken routine");
    }
};

TEST(Routine, AFailureInsideARoutineReachesTheCallerAndEndsOnlyThatRoutine) {
    Engine engine;
    GameObject::Create("thrower")->AddComponent<Thrower>();
    // Frame 1 runs Start and takes the routine to its NextFrame; the throw comes in frame 2.
    engine.StepFrames(1);
    EXPECT_THROW(engine.StepFrames(1), std::runtime_error);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    // Passes if nothing is thrown: the engine keeps stepping after the failure.
    engine.StepFrames(2);
}

}  // namespace
}  // namespace morvale::platform
