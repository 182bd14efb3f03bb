/*
 * Runs two animation components inside a live Engine, stepping real frames and then reading what
 * changed: a helper that hides an object on an animation event, and a state behaviour that shifts
 * where a loop begins. The engine is created first in each test, before the objects it steps.
 */
#include "core/animation_helper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/randomize_animation_start.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/time.h"

namespace morvale {
namespace {

using platform::Animator;
using platform::Engine;
using platform::GameObject;

TEST(AnimationHelper, TheHideEventOfADeathHidesTheObjectToHide) {
    Engine engine;
    GameObject* enemy = GameObject::Create("Enemy");
    GameObject* figure = GameObject::Create("Figure", enemy);
    auto* animator = figure->AddComponent<Animator>();
    animator->AddState("Walk", 1.0f, true);
    animator->AddState("Death", 0.5f).AddEvent(0.5f, "Hide");
    animator->AddTriggerTransition("", "Death", "Death");
    figure->AddComponent<AnimationHelper>()->objectToHide = enemy;

    engine.StepFrames(5);
    animator->SetTrigger("Death");
    EXPECT_TRUE(engine.StepUntil([&] { return !enemy->activeSelf(); }, 60));
    // The event sits 0.5 s into the state, which is 30 frames of 1/60 s, after 5 frames of
    // walking. Hiding before frame 35 would mean the event fired early.
    EXPECT_GE(platform::Time::frameCount(), 5 + 30);
}

TEST(RandomizeAnimationStart, RestartsTheStateAtARandomPointTheFirstTimeOnly) {
    Engine engine;
    platform::Random::InitState(7);
    float expected = platform::Random::Range(0.0f, 2.0f);
    // Seeding again replays the draw just taken, so the behaviour's first draw equals `expected`.
    // Another draw in between would break the match.
    platform::Random::InitState(7);

    auto* animator = GameObject::Create("Flag")->AddComponent<Animator>();
    auto* behaviour = animator->AddState("Wave", 2.0f, true).AddBehaviour<RandomizeAnimationStart>();
    animator->AddState("Other", 1.0f, true);
    animator->AddBoolTransition("Wave", "Other", "Away", true);
    animator->AddBoolTransition("Other", "Wave", "Away", false);
    engine.StepFrames(1);

    EXPECT_TRUE(behaviour->started());
    // Normalized time `expected` of a 2 s loop, wrapped, plus the first frame's step.
    float start = std::fmod(expected * 2.0f, 2.0f);
    EXPECT_NEAR(animator->stateTime(), std::fmod(start + 1.0f / 60.0f, 2.0f), 1e-4f);

    animator->SetBool("Away", true);
    engine.StepFrames(1);
    animator->SetBool("Away", false);
    engine.StepFrames(1);
    EXPECT_TRUE(animator->IsInState("Wave"));
    EXPECT_NEAR(animator->stateTime(), 1.0f / 60.0f, 1e-5f) << "entered again from the start";
}

}  // namespace
}  // namespace morvale
