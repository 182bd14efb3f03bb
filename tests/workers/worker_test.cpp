/*
 * Checks one worker's panic timing, loot limits and hiding, and the rounding that turns an upgrade
 * value into a worker count. The worker tests share a fixture that builds a fresh worker and steps
 * one frame before each body runs. Time moves only when a test steps engine frames, so delays are
 * checked by counting frames at 60 per real second. The count test needs no engine or fixture.
 */
#include "workers/worker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/event_broker.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

// A worker on its own: without upgrades it walks at 0.75 and carries 100 bolts.
class WorkerAlone : public ::testing::Test {
  protected:
    WorkerAlone() {
        // The broker is reset before the worker exists and again on teardown, so one test's broker
        // state does not reach the next.
        EventBroker::ResetForTesting();
        platform::GameObject* body = platform::GameObject::Create("Worker");
        worker = body->AddComponent<Worker>();
        worker->animator = body->AddComponent<platform::Animator>();
        worker->boltContent = platform::GameObject::Create("BoltContent", body);
        // The animator and bolt content are assigned before this step, so the worker's first frame
        // already finds both.
        engine.StepFrames(1);
    }
    ~WorkerAlone() override { EventBroker::ResetForTesting(); }

    // Declared as a member, the engine exists before the constructor body creates game objects and
    // outlives the destructor body.
    platform::Engine engine;
    Worker* worker = nullptr;
};

TEST_F(WorkerAlone, PanicRunsFasterForFourSecondsFromTheFirstCall) {
    const float calm = worker->Speed();
    worker->PanicMode();
    EXPECT_TRUE(worker->panic());
    EXPECT_TRUE(worker->animator->GetBool("Panic"));
    EXPECT_FLOAT_EQ(worker->Speed(), calm * 1.2f);
    engine.StepFrames(3 * 60);
    // A second fright does not prolong the first.
    worker->PanicMode();
    // 180 + 62 frames is about 4.03 s after the first call. Had the second call restarted the
    // timer, panic would last until about 7 s.
    engine.StepFrames(60 + 2);
    EXPECT_FALSE(worker->panic());
    EXPECT_FALSE(worker->animator->GetBool("Panic"));
    EXPECT_FLOAT_EQ(worker->Speed(), calm);
}

struct PanicCase {
    const char* name;
    float hideAt;  // game seconds into the panic; negative: stays out
    // Counted from the start of the panic, not from hiding, so it must not be below hideAt.
    float showAt;
    float timeScale;
};

// The panic ends 4 s of game time after the fright, also for a worker who went inside meanwhile
// (into a tower or its hut): out before the end it keeps panicking for the rest, out after it
// comes out calm.
TEST_F(WorkerAlone, PanicEndsAfterFourSecondsOfGameTimeWhereverTheWorkerWas) {
    const std::vector<PanicCase> cases = {
        {"stays out", -1, -1, 1.0f},
        {"inside from 1 s to 2 s", 1, 2, 1.0f},
        {"inside from 1 s to 6 s", 1, 6, 1.0f},
        {"inside from 0.5 s to 3.5 s, boosted", 0.5f, 3.5f, 1.6f},
        {"inside from 2 s to 8 s, boosted", 2, 8, 1.6f},
    };
    const float calm = worker->Speed();
    for (const PanicCase& test : cases) {
        SCOPED_TRACE(test.name);
        platform::Time::SetTimeScale(test.timeScale);
        // Game time passes in frames of 1/60 s of real time.
        auto stepGame = [&](float seconds) {
            // A larger time scale needs fewer frames: 0.5 s at 1.6 is 18.75, rounded to 19. Each
            // rounding errs by at most half a frame, which the 0.1 s margins below absorb.
            engine.StepFrames(static_cast<int32_t>(std::lround(seconds * 60.0f / test.timeScale)));
        };
        worker->PanicMode();
        float at = 0;
        if (test.hideAt >= 0) {
            stepGame(test.hideAt);
            worker->gameObject()->SetActive(false);
            stepGame(test.showAt - test.hideAt);
            at = test.showAt;
            EXPECT_EQ(worker->panic(), at < Worker::kPanicTime - 0.05f) << "while inside";
            worker->gameObject()->SetActive(true);
            engine.StepFrames(1);
        }
        // Coming out at 2 s leaves 1.9 s to step to reach 3.9 s, then 0.2 s more to cross the end.
        // Coming out at 6 s skips this and must already be calm.
        if (at < Worker::kPanicTime - 0.1f) {
            stepGame(Worker::kPanicTime - 0.1f - at);
            EXPECT_TRUE(worker->panic()) << "a moment before the end";
            EXPECT_FLOAT_EQ(worker->Speed(), calm * 1.2f);
            stepGame(0.2f);
        }
        EXPECT_FALSE(worker->panic());
        EXPECT_FALSE(worker->animator->GetBool("Panic"));
        EXPECT_FLOAT_EQ(worker->Speed(), calm);
        engine.StepFrames(10);
    }
    // The scale is static and would carry over into later tests. A failed EXPECT does not return,
    // so this line still runs.
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(WorkerAlone, CarriesLootUpToItsCapacity) {
    EXPECT_FALSE(worker->HasLoot());
    worker->AddLootDrops(1);
    EXPECT_TRUE(worker->HasLoot());
    worker->AddLootBolts(80);
    EXPECT_TRUE(worker->HasLootCapacity());
    // 80 + 30 would be 110, so the load is cut to 100. The drop added earlier takes no room from
    // the bolts.
    worker->AddLootBolts(30);
    EXPECT_FLOAT_EQ(worker->lootBolts(), 100);
    EXPECT_FALSE(worker->HasLootCapacity());
    worker->SetBoltContent();
    EXPECT_FLOAT_EQ(worker->boltContent->localPosition().y, 1.0f);
    worker->DropLoot();
    EXPECT_FALSE(worker->HasLoot());
    worker->SetBoltContent();
    EXPECT_FLOAT_EQ(worker->boltContent->localPosition().y, -0.4f);
}

TEST_F(WorkerAlone, HidesInItsHutAndComesOutWalking) {
    // Switched off first so that the later check proves StopHiding turns it back on.
    worker->DisablePathfinder();
    worker->HideInHut();
    EXPECT_TRUE(worker->IsHidingInHut());
    EXPECT_FALSE(worker->gameObject()->activeSelf());
    EXPECT_FALSE(worker->IsAvailable());
    worker->StopHiding();
    EXPECT_FALSE(worker->IsHidingInHut());
    EXPECT_TRUE(worker->pathfinderEnabled());
    EXPECT_TRUE(worker->IsAvailable());
    // Without a building there is nothing to build or enter.
    worker->AddBuildTime(1);
    worker->EnterBuilding();
    EXPECT_TRUE(worker->gameObject()->activeSelf());
}

TEST(WorkerManagerCount, TheUpgradeValueRoundsHalvesToEven) {
    struct Case {
        float value;
        int32_t workers;
    };
    // 2.5 and 3.5 go to 2 and 4, where rounding halves up would give 3 and 4. Negative, NaN and
    // infinite values all give 0.
    for (const Case c : {Case{3, 3}, Case{2.5f, 2}, Case{3.5f, 4}, Case{3.49f, 3}, Case{0, 0}, Case{-2, 0},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0},
                         Case{std::numeric_limits<float>::infinity(), 0}}) {
        EXPECT_EQ(WorkerManager::WantedWorkers(c.value), c.workers) << c.value;
    }
}

}  // namespace
}  // namespace morvale
