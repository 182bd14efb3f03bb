/*
 * Checks how the object pool hands out instances of a registered template. The fixture registers
 * "Shot", asks for two instances under a parent and runs one frame, after which the pool is
 * filled. An instance counts as free by being hidden, so the tests take and return objects just by
 * calling SetActive.
 */
#include <gtest/gtest.h>

#include "combat/combat_fixture.h"
#include "combat/object_pool_manager.h"
#include "platform/game_object.h"
#include "platform/templates.h"

namespace morvale::combat_testing {
namespace {

class ObjectPoolTest : public ::testing::Test {
  protected:
    ObjectPoolTest() {
        platform::Templates::Register("Shot", [](platform::GameObject& root) { root.tag = "Shot"; });
        parent = platform::GameObject::Create("Pooled");
        pool = platform::GameObject::Create("Pool")->AddComponent<ObjectPoolManager>();
        // The entry must be in the list before the frame below, since the tests expect its two
        // instances right after it.
        pool->itemsToPool.push_back({"Shot", platform::Ref<platform::GameObject>(parent), 2});
        engine.StepFrames(1);
    }

    platform::Engine engine;
    platform::GameObject* parent = nullptr;
    ObjectPoolManager* pool = nullptr;
};

TEST_F(ObjectPoolTest, HandsOutHiddenInstancesAndGrowsWhenAllAreInUse) {
    ASSERT_EQ(pool->pooledObjects().size(), 2u);
    platform::GameObject* first = pool->GetPooledObject("Shot");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->name, "Shot");
    EXPECT_EQ(first->parent(), parent);
    // Showing the instance is what marks it as taken; until then another request could return the
    // same one.
    first->SetActive(true);
    platform::GameObject* second = pool->GetPooledObject("Shot");
    second->SetActive(true);
    platform::GameObject* third = pool->GetPooledObject("Shot");
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(pool->pooledObjects().size(), 3u);
    third->SetActive(true);

    // Hidden again, the earliest made is the one handed out next, the same object as before.
    second->SetActive(false);
    // The first instance is hidden last, so being chosen next shows that the order of making
    // counts, not the order of return.
    first->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject("Shot"), first);
    EXPECT_EQ(pool->pooledObjects().size(), 3u);
}

TEST_F(ObjectPoolTest, AnInstanceUnderAHiddenParentIsFreeAndUnknownNamesGiveNone) {
    for (const auto& object : pool->pooledObjects()) {
        object->SetActive(true);
    }
    // The instances keep their own active flag here, so being free is judged with the parents
    // included.
    parent->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject("Shot"), pool->pooledObjects().front().Get());
    // Names match by case, and an unknown name gives null instead of growing the pool.
    EXPECT_EQ(pool->GetPooledObject("shot"), nullptr);
    EXPECT_EQ(pool->GetPooledObject("Nothing"), nullptr);
}

}  // namespace
}  // namespace morvale::combat_testing
