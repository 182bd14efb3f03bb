/*
 * Checks that decorations pick their sprite from a repeatable random draw. Each decoration takes
 * the next seed from the RandomManager, seeds the generator with it, and turns one draw into an
 * index into its list of looks. The result therefore depends on the order in which decorations
 * wake, not on the generator's earlier state.
 */
#include "core/randomize_sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random_manager.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace morvale {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::SpriteRenderer;

TEST(RandomizeSprite, OneSpriteIsAlwaysShownAndTheLastOnlyForADrawOfExactlyOne) {
    struct Case {
        float draw;
        size_t count;
        size_t index;
    };
    // The expected index is the draw times (count - 1), rounded down: with three looks 0.49 gives
    // 0.98 and index 0, 0.5 gives 1, and 0.99999 gives 1.99998, still 1.
    for (const Case& c : {Case{0.0f, 1, 0}, Case{0.7f, 1, 0}, Case{1.0f, 1, 0}, Case{0.0f, 3, 0},
                          Case{0.49f, 3, 0}, Case{0.5f, 3, 1}, Case{0.99999f, 3, 1}, Case{1.0f, 3, 2}}) {
        EXPECT_EQ(RandomizeSprite::SpriteIndex(c.draw, c.count), c.index) << c.draw << " of " << c.count;
    }
}

class RandomizeSpriteScene : public ::testing::Test {
  protected:
    // Decorations woken in order, each with the same three looks.
    std::vector<std::string> BuildAndRun(int32_t decorations) {
        // The engine is local, so each call builds a new scene whose seeds count from the start
        // again.
        Engine engine;
        GameObject::Create("Random")->AddComponent<RandomManager>();
        std::vector<SpriteRenderer*> renderers;
        for (int32_t i = 0; i < decorations; ++i) {
            GameObject* decoration = GameObject::Create("Tree");
            renderers.push_back(decoration->AddComponent<SpriteRenderer>());
            decoration->AddComponent<RandomizeSprite>()->randomSprites = {"tree_a", "tree_b", "tree_c"};
        }
        // The looks are assigned after AddComponent returns, so the choice has to wait for this
        // frame.
        engine.StepFrames(1);
        std::vector<std::string> shown;
        for (SpriteRenderer* renderer : renderers) {
            shown.push_back(renderer->sprite);
        }
        EXPECT_EQ(RandomManager::Instance->seed(), decorations);
        return shown;
    }
};

TEST_F(RandomizeSpriteScene, EachDecorationReseedsWithTheNextSeedSoTheSceneLooksTheSameEveryRun) {
    std::vector<std::string> first = BuildAndRun(6);
    platform::Random::InitState(12345);  // whatever ran before does not matter
    EXPECT_EQ(BuildAndRun(6), first);

    // The n-th decoration shows the look drawn right after seeding with n.
    for (int32_t n = 1; n <= 6; ++n) {
        // The counter stands at 0 before its first use and is raised before seeding, so the first
        // decoration gets seed 1.
        platform::Random::InitState(n);
        const char* looks[] = {"tree_a", "tree_b", "tree_c"};
        EXPECT_EQ(first[static_cast<size_t>(n - 1)],
                  looks[RandomizeSprite::SpriteIndex(platform::Random::value(), 3)]);
    }
}

TEST(RandomizeSprite, WithoutARendererOrLooksNothingHappens) {
    Engine engine;
    GameObject::Create("Random")->AddComponent<RandomManager>();
    // This one has looks but no renderer, the next a renderer but no looks. Neither may use up a
    // seed, or the decorations after it would change their look.
    GameObject::Create("bare")->AddComponent<RandomizeSprite>()->randomSprites = {"a", "b"};
    GameObject* empty = GameObject::Create("empty");
    empty->AddComponent<SpriteRenderer>()->sprite = "kept";
    empty->AddComponent<RandomizeSprite>();
    engine.StepFrames(1);
    EXPECT_EQ(empty->GetComponent<SpriteRenderer>()->sprite, "kept");
    EXPECT_EQ(RandomManager::Instance->seed(), 0) << "no seed was used";
}

}  // namespace
}  // namespace morvale
