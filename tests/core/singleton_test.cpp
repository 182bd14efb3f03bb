/*
 * Checks SetupSingleton, which lets the first component to wake take the static Instance and
 * destroys the object of a later one. The parameterized test covers both the persistent and the
 * scene-bound kind on a duplicate. The last test reloads a scene and checks that a persistent
 * manager outlives it, while a scene-bound one is replaced.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"

namespace morvale {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Ref;
using platform::SceneManager;

class Manager : public platform::Component {
  public:
    static Ref<Manager> Instance;
    // AddComponent wakes the component before it returns, so persist has to come in through the
    // constructor; a field set afterwards would be too late for Awake.
    explicit Manager(bool persist) : persist(persist) {}
    bool persist;
    void Awake() override { SetupSingleton(this, Instance, persist); }
};
Ref<Manager> Manager::Instance;

// A manager of the game scene, next to a persistent one.
class WaveKeeper : public platform::Component {
  public:
    static Ref<WaveKeeper> Instance;
    void Awake() override { SetupSingleton(this, Instance, false); }
};
Ref<WaveKeeper> WaveKeeper::Instance;

class SingletonTest : public ::testing::TestWithParam<bool> {
  protected:
    Engine engine;
};

TEST_P(SingletonTest, ALaterInstanceDestroysItsOwnObjectAndTheFirstStays) {
    bool persist = GetParam();
    GameObject* first = GameObject::Create("first");
    auto* winner = first->AddComponent<Manager>(persist);
    ASSERT_EQ(Manager::Instance.Get(), winner);

    GameObject* holder = GameObject::Create("holder");
    // Held by Ref because the AddComponent below destroys this object; a raw pointer would dangle,
    // while the Ref tests false.
    Ref<GameObject> second = GameObject::Create("second", holder);
    second->AddComponent<Manager>(persist);

    EXPECT_FALSE(second) << "the newcomer's object is gone";
    EXPECT_EQ(Manager::Instance.Get(), winner);
    EXPECT_TRUE(holder->activeInHierarchy()) << "only its own object, not its parents";
    EXPECT_EQ(first->isPersistent(), persist);
    engine.StepFrames(1);
    EXPECT_EQ(Manager::Instance.Get(), winner);
}

INSTANTIATE_TEST_SUITE_P(PersistOrNot, SingletonTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Persistent" : "OfTheScene");
                         });

TEST(Singleton, APersistentInstanceSurvivesSceneLoadsAndASceneInstanceIsMadeAnew) {
    Engine engine;
    // The builder runs again on each load, so the second load makes another Manager, which meets
    // the persistent one and has to give way.
    SceneManager::Register("Game", [] {
        GameObject* managers = GameObject::Create("Managers");
        // The manager sits on a child on purpose: keeping it across loads means keeping its root,
        // "Managers", as well.
        GameObject::Create("Data", managers)->AddComponent<Manager>(true);
        GameObject::Create("Wave")->AddComponent<WaveKeeper>();
    });

    engine.LoadSceneNow("Game");
    // These copies still refer to the first load's components after the statics have moved on, so
    // old and new can be told apart.
    Ref<Manager> persistent = Manager::Instance;
    Ref<WaveKeeper> sceneOnly = WaveKeeper::Instance;
    ASSERT_TRUE(persistent && sceneOnly);
    EXPECT_TRUE(GameObject::Find("Managers")->isPersistent()) << "the topmost ancestor is kept";

    SceneManager::LoadScene("Game");
    engine.StepFrames(1);

    EXPECT_TRUE(persistent);
    EXPECT_EQ(Manager::Instance, persistent) << "the rebuilt scene's copy lost to the kept one";
    EXPECT_FALSE(sceneOnly);
    EXPECT_TRUE(WaveKeeper::Instance) << "the scene's manager is made anew";
    EXPECT_NE(WaveKeeper::Instance, sceneOnly);
    engine.StepFrames(1);
    EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 1u);
}

}  // namespace
}  // namespace morvale
