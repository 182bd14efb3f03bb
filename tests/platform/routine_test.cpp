#include "platform/routine.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/wait.h"

namespace morvale::platform {
namespace {

// Notes the frame in which a one-second wait of each kind ended.
class Waiter : public Component {
  public:
    std::optional<int64_t> gameTimeDone;
    std::optional<int64_t> realTimeDone;
    void Start() override {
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
    engine.StepFrames(300);

    ASSERT_TRUE(waiter->realTimeDone.has_value());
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
                                           SpeedCase{1.6f, 38, 60}));

class Chain : public Component {
  public:
    std::vector<std::string> log;
    bool flag = false;
    RoutineHandle forever;
    void Start() override {
        StartCoroutine(Outer());
        forever = StartCoroutine(Forever());
    }
    Routine Outer() {
        log.push_back("outer start");
        co_await Inner();
        log.push_back("outer after inner @" + std::to_string(Time::frameCount()));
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
            co_await NextFrame();
        }
    }
};

TEST(Routine, AwaitsOtherRoutinesAndPredicatesAndStopsByHandle) {
    Engine engine;
    auto* chain = GameObject::Create("chain")->AddComponent<Chain>();
    engine.StepFrames(5);
    chain->flag = true;
    engine.StepFrames(1);
    engine.StepFrames(5);
    EXPECT_EQ(chain->log, (std::vector<std::string>{"outer start", "inner start", "inner end @3",
                                                    "outer after inner @4", "flag seen @6", "inner start",
                                                    "inner end @8", "outer after started inner"}));
    EXPECT_TRUE(chain->forever.IsRunning());
    chain->StopCoroutine(chain->forever);
    EXPECT_FALSE(chain->forever.IsRunning());
    EXPECT_EQ(engine.routines().runningCount(), 0u);

    // Stopping a routine also stops the sub-routine it is waiting for.
    RoutineHandle outer = chain->StartCoroutine(chain->Outer());
    EXPECT_EQ(engine.routines().runningCount(), 2u);
    chain->StopCoroutine(outer);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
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
    engine.StepFrames(1);
    EXPECT_THROW(engine.StepFrames(1), std::runtime_error);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    engine.StepFrames(2);
}

}  // namespace
}  // namespace morvale::platform
