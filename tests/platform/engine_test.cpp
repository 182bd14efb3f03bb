/*
 * Checks the engine's object model by recording what it calls and when. Small components write
 * labelled lifecycle calls into a log, and the tests step frames by hand and compare it. The cases
 * cover activation, starting, routines, delayed destruction, references, world transforms, the
 * update order, scene loads, the stages of a frame and changes made in the middle of a sweep. Many
 * expected strings hold frame numbers, so an extra step in a test shifts them.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/background_work.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene_manager.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "platform/wait.h"

namespace morvale::platform {
namespace {

using Log = std::vector<std::string>;

// Writes every lifecycle call into a shared log as "<label>.<call>".
class Recorder : public Component {
  public:
    // In the initialiser list the name outside the brackets is the member and the one inside is
    // the parameter. The label stays changeable, which the template test uses to set it before
    // Awake.
    Recorder(Log* log, std::string label) : log(log), label(std::move(label)) {}

    Log* log = nullptr;
    std::string label;
    // When set, the destructor counts it up. That lets a test tell the release of memory from the
    // earlier OnDestroy call; the counter must outlive the component.
    int32_t* freed = nullptr;

    ~Recorder() override {
        if (freed != nullptr) {
            ++*freed;
        }
    }
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    // Start and Update carry the frame number, so a test can check on which frame they came as
    // well as in which order.
    void Start() override { Write("Start@" + std::to_string(Time::frameCount())); }
    void Update() override { Write("Update@" + std::to_string(Time::frameCount())); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

    void Write(const std::string& call) {
        // Without a log the component stays silent instead of failing.
        if (log != nullptr) {
            log->push_back(label + "." + call);
        }
    }
};

class EngineTest : public ::testing::Test {
  protected:
    // The log and the label go on to the constructor, so on an active object Awake and OnEnable
    // are already logged when this returns.
    Recorder* Add(GameObject* object, const std::string& label) {
        return object->AddComponent<Recorder>(&log, label);
    }
    // Only the calls that start with one of the given prefixes.
    Log Filtered(std::initializer_list<std::string> calls) const {
        Log kept;
        for (const std::string& entry : log) {
            for (const std::string& call : calls) {
                // The dot ties the text to the start of the call: "Update" keeps "a.Update@2" but
                // not "a.LateUpdate", where the dot is followed by "Late".
                if (entry.find("." + call) != std::string::npos) {
                    kept.push_back(entry);
                    // Stops at the first match, so an entry that fits two of the prefixes is kept
                    // once.
                    break;
                }
            }
        }
        return kept;
    }

    // Declared first: the engine's teardown still writes to it.
    Log log;
    Engine engine;
};

TEST_F(EngineTest, ActivationWakesAndEnablesTheHierarchyInTreeOrder) {
    GameObject* root = nullptr;
    GameObject* hidden = nullptr;
    {
        // Nothing wakes while this scope lives, and the tree wakes when it ends. The inner braces
        // are there to end it before the log is compared.
        Engine::ConstructionScope scope(engine);
        root = GameObject::Create("root");
        Add(root, "root1");
        Add(root, "root2");
        GameObject* child = GameObject::Create("child", root);
        Add(child, "child");
        hidden = GameObject::Create("hidden", root);
        // Switched off before it gets a component, so it and the grandchild below it are passed
        // over when the scope ends.
        hidden->SetActive(false);
        Add(hidden, "hidden");
        Add(GameObject::Create("grandchild", hidden), "grandchild");
        EXPECT_TRUE(log.empty()) << "nothing wakes while the tree is being built";
    }
    // A parent comes before its children and components come in the order they were added. Each
    // one is enabled right after its own Awake, not after every Awake is done.
    EXPECT_EQ(log, (Log{"root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable", "child.Awake",
                        "child.OnEnable"}));

    log.clear();
    hidden->SetActive(true);
    EXPECT_EQ(log, (Log{"hidden.Awake", "hidden.OnEnable", "grandchild.Awake", "grandchild.OnEnable"}));

    log.clear();
    root->SetActive(false);
    EXPECT_EQ(log, (Log{"root1.OnDisable", "root2.OnDisable", "child.OnDisable", "hidden.OnDisable",
                        "grandchild.OnDisable"}));
    // The object keeps its own switch while a parent is off, which is why it comes back below
    // without being switched on itself.
    EXPECT_FALSE(hidden->activeInHierarchy());
    EXPECT_TRUE(hidden->activeSelf());

    log.clear();
    root->SetActive(true);
    EXPECT_EQ(log, (Log{"root1.OnEnable", "root2.OnEnable", "child.OnEnable", "hidden.OnEnable",
                        "grandchild.OnEnable"}))
        << "Awake runs only once";
}

TEST_F(EngineTest, ComponentAddedToAnActiveObjectWakesAtOnceAndADisabledOneOnlyWakes) {
    GameObject* object = GameObject::Create("object");
    Add(object, "first");
    EXPECT_EQ(log, (Log{"first.Awake", "first.OnEnable"}));

    log.clear();
    Recorder* second = Add(object, "second");
    // The component's own switch is separate from the object's: the object going off and on below
    // calls `first` and leaves this one alone.
    second->SetEnabled(false);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(log, (Log{"second.Awake", "second.OnEnable", "second.OnDisable", "first.OnDisable",
                        "first.OnEnable"}));
}

// Someone activates an object during Update of the frame given.
class Activator : public Component {
  public:
    Ref<GameObject> target;
    int64_t atFrame = 0;
    void Update() override {
        // An empty target makes this idle; the cases below that activate in another way leave it
        // empty.
        if (Time::frameCount() == atFrame && target) {
            target->SetActive(true);
        }
    }
};

TEST_F(EngineTest, StartRunsOnceOnTheFrameAfterActivationBeforeTheFirstUpdate) {
    // Who activates the object: the test before any frame, another component's Update, or the hook
    // of the input stage.
    enum class By { Setup, Update, InputStage };
    struct Case {
        By by;
        int64_t activatedInFrame;  // counted from the case's first frame; 0 before it
        // Counted from the same base as activatedInFrame.
        int64_t startFrame;
    };
    // An object active before the first step starts in frame 1. One activated during frame 3
    // starts in frame 4, whether that happens in Update or already in the input stage.
    for (const Case& c : {Case{By::Setup, 0, 1}, Case{By::Update, 3, 4}, Case{By::InputStage, 3, 4}}) {
        log.clear();
        // The frame count runs on from case to case, so every frame number below is relative to
        // this one.
        int64_t base = Time::frameCount();
        GameObject* target = GameObject::Create("target");
        if (c.by != By::Setup) {
            // Goes off before the component is added, so nothing has woken yet when the activation
            // comes.
            target->SetActive(false);
        }
        Add(target, "t");
        GameObject* activator = GameObject::Create("activator");
        auto* switcher = activator->AddComponent<Activator>();
        if (c.by == By::Update) {
            switcher->target = target;
            switcher->atFrame = base + c.activatedInFrame;
        }
        if (c.by == By::InputStage) {
            // The hook holds references to locals of this pass of the loop, so it must be taken
            // off again before the pass ends.
            engine.SetStageHook(Engine::Stage::Input, [&] {
                if (Time::frameCount() == base + c.activatedInFrame) {
                    target->SetActive(true);
                }
            });
        }

        engine.StepFrames(6);
        // Switching off and on again must not start it twice.
        target->SetActive(false);
        target->SetActive(true);
        engine.StepFrames(1);

        Log calls = Filtered({"Start", "Update"});
        // An ASSERT, since the next lines read entries 0 and 1.
        ASSERT_GE(calls.size(), 2u) << static_cast<int>(c.by);
        EXPECT_EQ(calls[0], "t.Start@" + std::to_string(base + c.startFrame)) << static_cast<int>(c.by);
        EXPECT_EQ(calls[1], "t.Update@" + std::to_string(base + c.startFrame)) << static_cast<int>(c.by);
        // Counts over all seven frames, so a second Start after the switch off and on would show
        // here.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& s) { return s.starts_with("t.Start"); }),
                  1);
        engine.SetStageHook(Engine::Stage::Input, {});
        Destroy(target);
        Destroy(activator);
        // Lets the destroyed objects be freed before the next case creates its own.
        engine.StepFrames(1);
    }
}

// Counts the frames in which its routine ran.
class Ticker : public Component {
  public:
    int32_t ticks = 0;
    // StartCoroutine runs the routine at once up to its first wait, so ticks is already 1 before a
    // frame is stepped.
    void OnEnable() override { StartCoroutine(Tick()); }
    Routine Tick() {
        // Has no end of its own: it stops when the engine stops it, which is what the test below
        // looks for.
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

TEST_F(EngineTest, DisablingOrDeactivatingOrDestroyingStopsTheRoutines) {
    enum class How { DisableComponent, DeactivateObject, DeactivateParent, DestroyObject };
    for (How how :
         {How::DisableComponent, How::DeactivateObject, How::DeactivateParent, How::DestroyObject}) {
        // The extra level is needed for the case that switches off the parent and leaves the
        // object's own switch alone.
        GameObject* parent = GameObject::Create("parent");
        GameObject* object = GameObject::Create("object", parent);
        Ref<Ticker> ticker = object->AddComponent<Ticker>();
        engine.StepFrames(3);
        // One from OnEnable and three from the frames make 4.
        ASSERT_EQ(ticker->ticks, 4) << "started at once, then once per frame";

        switch (how) {
            case How::DisableComponent:
                ticker->SetEnabled(false);
                break;
            case How::DeactivateObject:
                object->SetActive(false);
                break;
            case How::DeactivateParent:
                parent->SetActive(false);
                break;
            case How::DestroyObject:
                Destroy(object);
                break;
        }
        // Checked without stepping a frame: the routine must be gone as soon as the call returns.
        EXPECT_EQ(engine.routines().runningCount(), 0u) << static_cast<int>(how);
        // After DestroyObject the ref reads as none and this part is passed over. In the other
        // three cases the component still exists, and its count must stay at 4.
        if (ticker) {
            engine.StepFrames(3);
            EXPECT_EQ(ticker->ticks, 4) << static_cast<int>(how);
        }
        Destroy(parent);
        engine.StepFrames(1);
    }
}

class SelfDestroyer : public Component {
  public:
    // Keeps a reference, so the flag has to outlive the component; in the test it is a local
    // declared before it is passed in.
    explicit SelfDestroyer(bool& afterDestroy) : afterDestroy(afterDestroy) {}
    bool& afterDestroy;
    void OnEnable() override { StartCoroutine(Run()); }
    Routine Run() {
        // Puts the destruction into the next frame, outside the OnEnable call that starts the
        // routine.
        co_await NextFrame();
        Destroy(gameObject());
        // Still running on to the next wait: the object's memory is kept to the end of the frame.
        afterDestroy = gameObject()->isDestroyed();
        // The routine reaches this wait and is not resumed from it, as its component has been
        // destroyed.
        co_await NextFrame();
        ADD_FAILURE() << "a stopped routine resumed";
    }
};

TEST_F(EngineTest, RoutineThatDestroysItsOwnObjectRunsToItsNextWaitAndEnds) {
    int32_t freed = 0;
    GameObject* object = GameObject::Create("object");
    bool afterDestroy = false;
    object->AddComponent<SelfDestroyer>(afterDestroy);
    // A Recorder on the same object counts its release, since the routine's component cannot
    // report its own.
    Add(object, "r")->freed = &freed;
    engine.StepFrames(1);
    EXPECT_TRUE(afterDestroy);
    // The object was destroyed during the one frame stepped, and its memory went at the end of
    // that same frame.
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    // Gives a stopped routine two more frames in which to resume; its ADD_FAILURE would then
    // report it.
    engine.StepFrames(2);
}

// Destroys its target during Update and looks at it right after.
class Destroyer : public Component {
  public:
    Ref<GameObject> target;
    int32_t* freed = nullptr;
    bool targetNoneAtOnce = false;
    bool componentNoneAtOnce = false;
    bool childNoneAtOnce = false;
    // Starts at -1 so that an Update that never ran cannot pass for a count of 0.
    int32_t freedAtOnce = -1;
    void Update() override {
        // Once destroyed the target reads as none, so the steps below run a single time.
        if (!target) {
            return;
        }
        // Both refs are taken before the destruction, since the point is what refs that already
        // exist read afterwards.
        Ref<Recorder> component = target->GetComponent<Recorder>();
        Ref<Recorder> childComponent = target->GetChild(0)->GetComponent<Recorder>();
        Destroy(target.Get());
        targetNoneAtOnce = !target && target.Get() == nullptr;
        componentNoneAtOnce = component == nullptr;
        childNoneAtOnce = !childComponent;
        // Copied while the frame is still running; the test compares it with the count after the
        // frame.
        freedAtOnce = *freed;
    }
};

TEST_F(EngineTest, DestroyMakesEveryReferenceNoneAtOnceAndFreesAtTheEndOfTheFrame) {
    int32_t freed = 0;
    GameObject* holder = GameObject::Create("holder");
    GameObject* target = GameObject::Create("target", holder);
    Add(target, "target")->freed = &freed;
    // Target and child share one counter, so a final count of 2 means that both were freed.
    Add(GameObject::Create("child", target), "child")->freed = &freed;
    Ref<GameObject> copy = target;
    auto* destroyer = GameObject::Create("destroyer")->AddComponent<Destroyer>();
    destroyer->target = target;
    destroyer->freed = &freed;
    log.clear();

    engine.StepFrames(1);

    EXPECT_TRUE(destroyer->targetNoneAtOnce);
    EXPECT_TRUE(destroyer->componentNoneAtOnce);
    EXPECT_TRUE(destroyer->childNoneAtOnce);
    EXPECT_FALSE(copy) << "every copy reads as none";
    EXPECT_EQ(destroyer->freedAtOnce, 0) << "memory is kept until the end of the frame";
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_EQ(holder->GetComponentInChildren<Recorder>(), nullptr);
    // The whole tree is disabled before the first OnDestroy, and within each of the two rounds the
    // parent comes before the child.
    EXPECT_EQ(Filtered({"OnDisable", "OnDestroy"}),
              (Log{"target.OnDisable", "child.OnDisable", "target.OnDestroy", "child.OnDestroy"}));

    // Refs compare by identity, alive or not, so a list can still drop a destroyed entry.
    EXPECT_TRUE(copy == destroyer->target);
    EXPECT_FALSE(copy == Ref<GameObject>());
    // Comparing with nullptr asks whether the ref reads as none. So this copy equals nullptr, yet
    // differs from an empty Ref, which also reads as none.
    EXPECT_TRUE(copy == nullptr);
}

TEST_F(EngineTest, ADestroyedComponentLeavesItsObjectAlone) {
    GameObject* object = GameObject::Create("object");
    Add(object, "kept");
    Ref<Recorder> gone = Add(object, "gone");
    Destroy(gone.Get());
    EXPECT_FALSE(gone);
    // The search leaves out the destroyed component at once, before a frame is stepped.
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 1u);
    engine.StepFrames(1);
    // Looks at the object's own list, which has lost the entry by the end of the frame.
    EXPECT_EQ(object->components().size(), 1u);
    EXPECT_EQ(Filtered({"OnDestroy"}), (Log{"gone.OnDestroy"}));
}

class Shape : public Component {};
class Circle : public Shape {};
// Not a component itself. The virtual destructor makes it polymorphic, as a run-time cast between
// unrelated bases needs.
class Placer {
  public:
    virtual ~Placer() = default;
};
class PlacedShape : public Shape, public Placer {};

TEST_F(EngineTest, SceneSearchesFindEveryComponentOfAKindByItsBasesAndSkipTheRest) {
    GameObject* a = GameObject::Create("a");
    Shape* shape = a->AddComponent<Shape>();
    Add(a, "other");
    GameObject* b = GameObject::Create("b");
    Circle* circle = b->AddComponent<Circle>();
    PlacedShape* placed = b->AddComponent<PlacedShape>();
    // AddComponent returns the circle, and its object is then switched off, so it is left out of
    // the searches unless inactive ones are asked for.
    GameObject::Create("hidden")->AddComponent<Circle>()->gameObject()->SetActive(false);
    // Asked twice: the second answer comes from what the first learnt about each kind.
    for (int round = 0; round < 2; ++round) {
        // A search by a base also finds the derived kinds, in the order of the objects and then of
        // their components.
        EXPECT_EQ(engine.FindObjectsOfType<Shape>(), (std::vector<Shape*>{shape, circle, placed}));
        EXPECT_EQ(engine.FindObjectsOfType<Circle>(), (std::vector<Circle*>{circle}));
        // Passing true takes in inactive objects: the circle on b and the one on the hidden
        // object.
        EXPECT_EQ(engine.FindObjectsOfType<Circle>(true).size(), 2u);
        // Placer is no component, so this match has to come through the second base of
        // PlacedShape.
        EXPECT_EQ(engine.FindObjectsOfType<Placer>(), (std::vector<Placer*>{placed}));
    }
}

TEST_F(EngineTest, TemplatesSetFieldsBeforeAwakeAndPlaceTheInstance) {
    std::string labelSeenInAwake;
    Templates::Register("Tower", [this](GameObject& root) {
        // The label is replaced after Add has returned. Were Awake to run inside Add here, the log
        // would show "unset.Awake".
        Add(&root, "unset")->label = "tower";
        GameObject* turret = GameObject::Create("turret", &root);
        turret->SetLocalPosition({0.0f, 1.0f, 0.0f});
        Add(turret, "unset")->label = "turret";
    });
    GameObject* parent = GameObject::Create("parent");
    parent->SetPosition({10.0f, 0.0f, 0.0f});

    // The position is meant in the world: with the parent at x = 10, the requested 12 becomes a
    // local 2.
    GameObject* tower = Instantiate("Tower", parent, {12.0f, 3.0f, 0.0f});

    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->name, "Tower");
    EXPECT_EQ(tower->parent(), parent);
    EXPECT_EQ(tower->position(), (Vector3{12.0f, 3.0f, 0.0f}));
    EXPECT_EQ(tower->localPosition(), (Vector3{2.0f, 3.0f, 0.0f}));
    // The turret sits 1 above its tower, so 3 + 1 gives 4.
    EXPECT_EQ(tower->GetChild(0)->position(), (Vector3{12.0f, 4.0f, 0.0f}));
    EXPECT_EQ(log, (Log{"tower.Awake", "tower.OnEnable", "turret.Awake", "turret.OnEnable"}))
        << "labels were set by the factory before Awake";
    // An unknown name gives null and does not throw.
    EXPECT_EQ(Instantiate("NoSuchTemplate"), nullptr);
}

TEST_F(EngineTest, WorldTransformFollowsTheParent) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    child->SetLocalPosition({1.0f, 0.0f, 0.0f});
    parent->SetPosition({5.0f, 5.0f, 0.0f});
    parent->SetLocalScale({2.0f, 2.0f, 1.0f});
    parent->SetLocalRotationZ(90.0f);
    // Scale comes first, then the turn, then the shift: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by (5, 5) to (5, 7).
    Vector3 world = child->position();
    EXPECT_NEAR(world.x, 5.0f, 1e-5f);
    EXPECT_NEAR(world.y, 7.0f, 1e-5f);

    // Moving it to another parent keeps its place in the world.
    GameObject* other = GameObject::Create("other");
    other->SetPosition({-3.0f, 0.0f, 0.0f});
    child->SetParent(other);
    EXPECT_NEAR(child->position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(child->position().y, 7.0f, 1e-5f);
    // The world x of 5 seen from the new parent at -3 is 5 + 3 = 8.
    EXPECT_NEAR(child->localPosition().x, 8.0f, 1e-5f);

    // Read once (and so remembered), every level below a move follows it.
    child->SetRotationZ(0.0f);
    GameObject* grandchild = GameObject::Create("grandchild", child);
    grandchild->SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The child is at 7 and the grandchild 1 above it. The sum of 8 also shows that the old
    // parent's scale of 2 was not carried along.
    EXPECT_NEAR(grandchild->World().position.y, 8.0f, 1e-5f);
    // Taken after a read, so it stands for a transform that has been worked out; a move two levels
    // up must make it outdated.
    uint64_t stamp = grandchild->worldStamp();
    EXPECT_TRUE(grandchild->WorldUnchangedSince(stamp));
    other->SetPosition({-3.0f, 10.0f, 0.0f});
    EXPECT_FALSE(grandchild->WorldUnchangedSince(stamp));
    EXPECT_NEAR(grandchild->position().y, 18.0f, 1e-5f);
    other->SetLocalScale({1.0f, 3.0f, 1.0f});
    // The scale stretches the offsets below `other`, not its own position: the child's 7 and the
    // grandchild's 1 make 8, times 3 is 24, plus 10 is 34.
    EXPECT_NEAR(grandchild->World().position.y, 10.0f + 3.0f * 8.0f, 1e-4f);
    EXPECT_NEAR(grandchild->World().scale.y, 3.0f, 1e-5f);
    child->SetParent(nullptr);
    EXPECT_NEAR(grandchild->position().y, child->position().y + 1.0f, 1e-4f)
        << "its own scale only, once on its own";
}

// A placed object works its world transform out at once, to the bit what a later read would
// work out; its children follow every move of the parent, read in between or not.
TEST_F(EngineTest, APlacedObjectsWorldIsWhatAReadWouldGiveAndItsChildrenFollow) {
    struct Parent {
        Vector3 position;
        Vector3 scale;
        float turn;
    };
    // From a parent that changes nothing to one that shifts, one that mirrors and stretches, and
    // one that turns, so shortcuts for the simple parents are compared as well as the general
    // case.
    const Parent parents[] = {
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},  // a pool or the field
        {{1.25f, -3.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
        {{0.3f, 0.7f, 0.0f}, {-1.0f, 3.0f, 1.0f}, 0.0f},   // mirrored and stretched
        {{-2.0f, 4.0f, 0.0f}, {0.5f, 0.5f, 1.0f}, 33.0f},  // turned
    };
    for (const Parent& p : parents) {
        GameObject* parent = GameObject::Create("parent");
        parent->SetPosition(p.position);
        parent->SetLocalScale(p.scale);
        parent->SetLocalRotationZ(p.turn);
        // Two siblings reach the same place by different ways: `placed` is given a world position,
        // while `read` gets the resulting local position and is worked out when asked.
        GameObject* placed = GameObject::Create("placed", parent);
        GameObject* read = GameObject::Create("read", parent);
        GameObject* below = GameObject::Create("below", placed);
        below->SetLocalPosition({0.0f, 0.5f, 0.0f});
        // One spot holds -0.0, which equals 0.0 in a normal comparison but has different bits.
        for (const Vector3 spot :
             {Vector3{0.1f, 0.2f, 0.0f}, Vector3{-0.0f, 7.3f, 0.0f}, Vector3{3.3f, -1.1f, 2.0f}}) {
            placed->SetPosition(spot);
            read->SetLocalPosition(placed->localPosition());
            const GameObject::WorldTransform a = placed->World();
            const GameObject::WorldTransform b = read->World();
            // Compares bytes and not values, so even a difference in rounding or in the sign of a
            // zero fails.
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << p.turn;
            // The child is 0.5 above along the parent's turned axis, so its share of y is 0.5
            // times the scale times the cosine of the turn. For the last parent that is 0.5 * 0.5
            // * cos(33), about 0.21.
            EXPECT_NEAR(below->position().y,
                        a.position.y + 0.5f * a.scale.y *
                                           (p.turn == 0.0f ? 1.0f : std::cos(p.turn * 3.14159265f / 180.0f)),
                        1e-4f);
        }
        // Two moves of the parent with nothing read between, then one read below.
        parent->SetPosition(p.position + Vector3{1.0f, 0.0f, 0.0f});
        parent->SetPosition(p.position + Vector3{2.0f, 0.0f, 0.0f});
        // Read when the parent stands 2 to the right of its place, so the read after it has gone
        // back must be 2 less.
        const float x = below->position().x;
        parent->SetPosition(p.position);
        EXPECT_NEAR(below->position().x, x - 2.0f, 1e-4f);
        // The middle read, the one below not: a move of the middle still reaches it.
        (void)placed->position();
        placed->SetPosition(placed->position() + Vector3{0.0f, 1.0f, 0.0f});
        // Takes the difference of the two heights, so it does not matter where the earlier spots
        // left the placed object.
        EXPECT_NEAR(below->position().y - placed->position().y,
                    0.5f * placed->World().scale.y *
                        (p.turn == 0.0f ? 1.0f : std::cos(p.turn * 3.14159265f / 180.0f)),
                    1e-4f);
    }
}

// A sleeping component is passed by in its Update or LateUpdate and, woken, comes back in its
// own place in the order; switched off and on it is awake again, at the end like any.
TEST_F(EngineTest, ASleepingComponentKeepsItsPlaceInTheOrder) {
    GameObject* object = GameObject::Create("object");
    Add(object, "a");
    Recorder* b = Add(object, "b");
    Add(object, "c");
    // Gets Start out of the way, and makes the frames that follow numbers 2, 3, 4 and 5.
    engine.StepFrames(1);
    log.clear();
    // The two sleeps are independent of each other, as the next steps show by waking them one at a
    // time.
    b->SleepUpdate();
    b->SleepLateUpdate();
    engine.StepFrames(1);
    EXPECT_EQ(Filtered({"Update", "LateUpdate"}),
              (Log{"a.Update@2", "c.Update@2", "a.LateUpdate", "c.LateUpdate"}));
    log.clear();
    b->WakeLateUpdate();
    engine.StepFrames(1);
    // b is back between a and c in LateUpdate, while its Update still sleeps.
    EXPECT_EQ(Filtered({"Update", "LateUpdate"}),
              (Log{"a.Update@3", "c.Update@3", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    log.clear();
    b->WakeUpdate();
    engine.StepFrames(1);
    EXPECT_EQ(Filtered({"Update"}), (Log{"a.Update@4", "b.Update@4", "c.Update@4"}));
    // Put to sleep and not woken by name: switching it off and on must undo the sleep, and it then
    // comes after c.
    b->SleepUpdate();
    b->SetEnabled(false);
    b->SetEnabled(true);
    log.clear();
    engine.StepFrames(1);
    EXPECT_EQ(Filtered({"Update"}), (Log{"a.Update@5", "c.Update@5", "b.Update@5"}));
}

class EngineSceneTest : public EngineTest {
  protected:
    // Registers a builder function for each scene name; the objects are created when a load runs
    // the function.
    void SetUp() override {
        SceneManager::Register("First", [this] {
            Add(GameObject::Create("scenery"), "scenery");
            GameObject* keeper = GameObject::Create("keeper");
            Add(GameObject::Create("keeperChild", keeper), "keeperChild");
            // Marks the child and not the keeper itself, so the test can check that the mark
            // reaches the root of its tree.
            DontDestroyOnLoad(keeper->GetChild(0));
        });
        SceneManager::Register("Second", [this] { Add(GameObject::Create("second"), "second"); });
    }
};

TEST_F(EngineSceneTest, PersistentObjectsSurviveASceneLoadAndTheRestIsRebuilt) {
    engine.LoadSceneNow("First");
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
    Ref<GameObject> scenery = GameObject::Find("scenery");
    Ref<GameObject> keeper = GameObject::Find("keeper");
    ASSERT_TRUE(scenery && keeper);
    EXPECT_TRUE(keeper->isPersistent()) << "marking a child keeps its whole tree";

    // This call just asks for the load; the old scene stays until the frame that is stepped next
    // has ended.
    SceneManager::LoadScene("Second");
    EXPECT_TRUE(scenery) << "the load waits for the end of the frame";
    engine.StepFrames(1);

    EXPECT_FALSE(scenery);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(keeper->childCount(), 1);
    EXPECT_NE(GameObject::Find("second"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
    // The keeper's child writes no entry: it is kept as it is, not destroyed and built again.
    EXPECT_EQ(Filtered({"OnDestroy"}), (Log{"scenery.OnDestroy"}));
}

// Asks for a scene in Update of a given frame and polls the operation every frame after.
class Loader : public Component {
  public:
    int64_t requestFrame = 0;
    std::shared_ptr<AsyncOperation> operation;
    // -1 means that the end of the load has not been seen; once it is set, the polling stops.
    int64_t doneSeenFrame = -1;
    int32_t pendingWhileLoading = 0;
    std::string sceneWhenDone;
    void Update() override {
        if (Time::frameCount() == requestFrame) {
            operation = SceneManager::LoadSceneAsync("Second");
        } else if (operation && doneSeenFrame < 0) {
            if (operation->isDone()) {
                doneSeenFrame = Time::frameCount();
                sceneWhenDone = SceneManager::GetActiveSceneName();
            } else {
                // Noted while the load is open, so the test can see whether it counts as
                // background work.
                pendingWhileLoading = BackgroundWork::Pending();
            }
        }
    }
};

TEST_F(EngineSceneTest, AnAsynchronousLoadCompletesOnALaterFrameAndKeepsNoOneWaitingOnTheWallClock) {
    engine.LoadSceneNow("First");
    int32_t before = BackgroundWork::Pending();
    // The loader sits on the keeper because that object survives the load; on the scenery it would
    // be destroyed before it could see the operation done.
    GameObject* keeper = GameObject::Find("keeper");
    auto* loader = keeper->AddComponent<Loader>();
    loader->requestFrame = 2;

    engine.StepFrames(6);

    // The request is made in frame 2, so frame 3 still sees the operation open.
    EXPECT_EQ(loader->doneSeenFrame, 4) << "loaded at the end of frame 3, seen done in frame 4";
    EXPECT_EQ(loader->pendingWhileLoading, before) << "it completes by frames";
    EXPECT_EQ(loader->sceneWhenDone, "Second");
    EXPECT_NE(GameObject::Find("second"), nullptr);
    EXPECT_EQ(BackgroundWork::Pending(), before);
    // An unknown scene gives an operation that is already done, not a null pointer, so a caller
    // that polls does not wait for ever.
    EXPECT_TRUE(SceneManager::LoadSceneAsync("NoSuchScene")->isDone());
}

// A static handle such as a manager's Instance.
Ref<Recorder> gKeptInAStatic;

// Uses no fixture, because the engine has to end inside the test: the inner braces destroy it
// while the log and the static ref live on.
TEST(EngineTeardown, DisablesAndDestroysEverythingAndStaticHandlesReadNone) {
    Log log;
    {
        Engine engine;
        gKeptInAStatic = GameObject::Create("object")->AddComponent<Recorder>(&log, "r");
        engine.StepFrames(1);
        log.clear();
    }
    EXPECT_EQ(log, (Log{"r.OnDisable", "r.OnDestroy"}));
    // Read after the engine and its objects are gone, so the ref must answer without touching the
    // freed object.
    EXPECT_FALSE(gKeptInAStatic);
}

// Logs where in the frame each stage runs.
class StageLogger : public Component {
  public:
    // Set by the test after AddComponent has returned. Start runs later, in the first frame,
    // whereas Awake and OnEnable would come too early to use it.
    Log* log = nullptr;
    void Start() override { StartCoroutine(Run()); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    Routine Run() {
        while (true) {
            // Waits before its first write, so the frame that starts the routine has no "routine"
            // entry.
            co_await NextFrame();
            log->push_back("routine");
        }
    }
};

TEST_F(EngineTest, AFrameRunsHooksUpdateRoutinesLateUpdateAndRenderInOrder) {
    int32_t hook = FrameHooks::Add([this] { log.push_back("hooks"); });
    engine.SetStageHook(Engine::Stage::Physics, [this] { log.push_back("physics"); });
    engine.SetStageHook(Engine::Stage::Input, [this] { log.push_back("input"); });
    engine.SetRenderHook([this] { log.push_back("render"); });
    GameObject::Create("logger")->AddComponent<StageLogger>()->log = &log;
    engine.StepFrames(2);
    // That frame wrote six entries: hooks, physics, input, Update, LateUpdate and render. Removing
    // them leaves the second frame alone.
    log.erase(log.begin(), log.begin() + 6);  // the first frame starts the routine
    EXPECT_EQ(log, (Log{"hooks", "physics", "input", "Update", "routine", "LateUpdate", "render"}));
    // The hook points at the fixture, so it must be gone before the fixture is.
    FrameHooks::Remove(hook);
}

}  // namespace
}  // namespace morvale::platform

namespace morvale::platform {
namespace {

// Runs a callback from its OnDisable (or Update), as game components do when they tidy up:
// destroying or moving other objects, or switching their parent back on.
class Tidier : public Recorder {
  public:
    using Recorder::Recorder;
    // Each callback runs once and must be set again to run a second time.
    std::function<void()> onDisable;
    std::function<void()> onUpdate;
    void OnDisable() override {
        Recorder::OnDisable();
        // Takes the callback out before running it. If it leads to another OnDisable of this
        // component, as switching the parent back on may, it finds nothing left to run.
        if (auto run = std::exchange(onDisable, nullptr)) {
            run();
        }
    }
    void Update() override {
        Recorder::Update();
        if (auto run = std::exchange(onUpdate, nullptr)) {
            run();
        }
    }
};

// An object is active in the hierarchy when it and every parent are active and not destroyed.
bool ActiveUpTheTree(const GameObject& object) {
    // Works the answer out from the parents' own switches, independently of what the engine
    // reports, so that the two can be compared.
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (!at->activeSelf() || at->isDestroyed()) {
            return false;
        }
    }
    return true;
}

// Every object says it is active in the hierarchy exactly when its parents say so, and every
// live component is enabled exactly when its object is active in the hierarchy.
void ExpectConsistent(const Engine& engine) {
    for (const auto& object : engine.objects()) {
        // Destroyed objects that are still in the list are checked too: they must read as
        // inactive.
        EXPECT_EQ(object->activeInHierarchy(), ActiveUpTheTree(*object)) << object->name;
        for (const auto& component : object->components()) {
            // A destroyed component, or one on a destroyed object, may still be listed until the
            // frame ends, and its enabled state is not compared.
            if (!component->isAlive() || !object->isAlive()) {
                continue;
            }
            EXPECT_EQ(component->isActiveAndEnabled(), object->activeInHierarchy() && component->enabled())
                << object->name;
        }
    }
}

// One way of changing the tree in the middle of a sweep, with the calls it must lead to.
struct TidyCase {
    const char* name;
    // Builds parent P (components p1) with children C1, C2 (components c1a c1b, c2a c2b) and an
    // inactive object Away; wires the callbacks; then does the step that starts the sweep.
    std::function<void(GameObject* p, GameObject* c1, GameObject* c2, GameObject* away, Tidier* p1,
                       Tidier* c1a)>
        act;
    // Calls that must be in the log afterwards, in this order (others may come between).
    Log expected;
};

// EngineTest is already a test class, so the parameter comes from the interface alone;
// TestWithParam would bring in a second Test base.
class EngineTidyTest : public EngineTest, public ::testing::WithParamInterface<TidyCase> {};

TEST_P(EngineTidyTest, ObjectsChangedWhileTheirParentSwitchesOffEndUpConsistent) {
    GameObject* p = GameObject::Create("P");
    GameObject* c1 = GameObject::Create("C1", p);
    GameObject* c2 = GameObject::Create("C2", p);
    GameObject* away = GameObject::Create("Away");
    away->SetActive(false);
    Tidier* p1 = p->AddComponent<Tidier>(&log, "p1");
    Tidier* c1a = c1->AddComponent<Tidier>(&log, "c1a");
    c1->AddComponent<Tidier>(&log, "c1b");
    c2->AddComponent<Tidier>(&log, "c2a");
    c2->AddComponent<Tidier>(&log, "c2b");
    // Two frames get every Start out of the way; the three frames stepped after the action are
    // numbers 3, 4 and 5.
    engine.StepFrames(2);
    log.clear();

    GetParam().act(p, c1, c2, away, p1, c1a);
    // Checked right after the action, while destroyed objects may still be listed, and once more
    // after frames have passed.
    ExpectConsistent(engine);
    engine.StepFrames(3);
    ExpectConsistent(engine);

    // Looks for the expected calls as a sequence with gaps: `at` moves past each match, so the
    // next call has to come later in the log.
    size_t at = 0;
    for (const std::string& call : GetParam().expected) {
        auto found = std::find(log.begin() + static_cast<long>(at), log.end(), call);
        // An ASSERT, as the next line would otherwise count from the end of the log.
        ASSERT_NE(found, log.end()) << call << " missing or out of order";
        at = static_cast<size_t>(found - log.begin()) + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineTidyTest,
    ::testing::Values(
        TidyCase{"DestroyChildWhileParentSwitchesOff",
                 [](GameObject* p, GameObject*, GameObject* c2, GameObject*, Tidier* p1, Tidier*) {
                     // Runs when p1 is disabled, before the sweep has reached C2. Its components
                     // must still get OnDisable before OnDestroy.
                     p1->onDisable = [c2] { Destroy(c2); };
                     p->SetActive(false);
                 },
                 {"p1.OnDisable", "c2a.OnDisable", "c2b.OnDisable", "c2a.OnDestroy", "c2b.OnDestroy"}},
        TidyCase{"DestroyChildWhileParentIsDestroyed",
                 [](GameObject* p, GameObject*, GameObject* c2, GameObject*, Tidier* p1, Tidier*) {
                     // C2 is destroyed directly while its parent's destruction is already under
                     // way.
                     p1->onDisable = [c2] { Destroy(c2); };
                     Destroy(p);
                 },
                 {"p1.OnDisable", "c2a.OnDisable", "c2b.OnDisable", "c2a.OnDestroy"}},
        TidyCase{"MoveChildUnderAnInactiveObject",
                 [](GameObject* p, GameObject*, GameObject* c2, GameObject* away, Tidier* p1, Tidier*) {
                     // C2 goes from a parent that is switching off to one that is off already, so
                     // it must end up disabled although it has left the tree being swept.
                     p1->onDisable = [c2, away] { c2->SetParent(away); };
                     p->SetActive(false);
                 },
                 {"p1.OnDisable", "c2a.OnDisable", "c2b.OnDisable"}},
        TidyCase{"ChildLeavesItsParentWhileItIsDestroyed",
                 [](GameObject* p, GameObject*, GameObject* c2, GameObject*, Tidier* p1, Tidier*) {
                     // C2 leaves before the destruction reaches it and so survives as a root
                     // object, which its Update in frame 4 shows.
                     p1->onDisable = [c2] { c2->SetParent(nullptr); };
                     Destroy(p);
                 },
                 {"p1.OnDisable", "c1a.OnDisable", "p1.OnDestroy", "c2a.Update@4"}},
        TidyCase{"ChildOfADestroyedParentReadsInactiveAtOnce",
                 [](GameObject* p, GameObject* c1, GameObject*, GameObject*, Tidier*, Tidier* c1a) {
                     // Asks from inside OnDisable, in the middle of the sweep. The answer goes
                     // into the log, so the list below can demand "inactive" between the two
                     // calls.
                     c1a->onDisable = [c1, c1a] {
                         c1a->Write(c1->activeInHierarchy() ? "active" : "inactive");
                     };
                     Destroy(p);
                 },
                 {"p1.OnDisable", "c1a.OnDisable", "c1a.inactive", "c1a.OnDestroy"}},
        TidyCase{"ChildSwitchesItsParentBackOn",
                 [](GameObject* p, GameObject*, GameObject*, GameObject*, Tidier*, Tidier* c1a) {
                     // The parent is switched on again from within its own switching off. p1 has
                     // been disabled by then and must be enabled once more.
                     c1a->onDisable = [p] { p->SetActive(true); };
                     p->SetActive(false);
                 },
                 {"p1.OnDisable", "c1a.OnDisable", "p1.OnEnable"}}),
    [](const ::testing::TestParamInfo<TidyCase>& info) { return std::string(info.param.name); });

TEST_F(EngineTest, AComponentSwitchedOffAndOnDuringUpdateGetsUpdateAndLateUpdateAlike) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Tidier* first = a->AddComponent<Tidier>(&log, "a");
    b->AddComponent<Recorder>(&log, "b");
    engine.StepFrames(2);
    // Runs in the Update of a, in frame 3, while the engine is going through its components; b
    // goes off and on before the frame reaches LateUpdate.
    first->onUpdate = [b] {
        b->SetActive(false);
        b->SetActive(true);
    };
    log.clear();
    engine.StepFrames(1);
    Log calls = Filtered({"Update", "LateUpdate"});
    const bool updated = std::find(calls.begin(), calls.end(), "b.Update@3") != calls.end();
    const bool late = std::find(calls.begin(), calls.end(), "b.LateUpdate") != calls.end();
    // Leaves open whether b still takes part in this frame, but asks that it gets both calls or
    // neither.
    EXPECT_EQ(updated, late);
}

// Only a LateUpdate of its own: the engine's Update passes it by from the first call on.
class LateOnly : public Component {
  public:
    explicit LateOnly(Log* log) : log(log) {}
    Log* log;
    void LateUpdate() override { log->push_back("late.LateUpdate"); }
};

TEST_F(EngineTest, ComponentsWithoutAHookArePassedByAndTheOthersKeepTheirOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    Add(a, "a");
    b->AddComponent<LateOnly>(&log);
    // A plain Component overrides no hook at all, so it adds nothing to the log and must not
    // disturb the order of the others.
    b->AddComponent<Component>();
    Add(c, "c");
    engine.StepFrames(3);
    // Switched off and on, a component goes to the end of the order, hooks or none.
    a->SetActive(false);
    a->SetActive(true);
    b->SetActive(false);
    b->SetActive(true);
    log.clear();
    engine.StepFrames(1);
    // a went off and on first and b after it, so c, which was left alone, now leads, followed by a
    // and then b.
    EXPECT_EQ(Filtered({"Update", "LateUpdate"}),
              (Log{"c.Update@4", "a.Update@4", "c.LateUpdate", "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(EngineTest, TheMainCameraIsTheFirstActiveOneInTheScene) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* first = GameObject::Create("First");
    // Both objects exist before either gets a camera, so the order in the scene can differ from
    // the order in which the cameras are added.
    GameObject* second = GameObject::Create("Second");
    Camera* later = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), later);
    Camera* earlier = first->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), earlier) << "first in the scene, though enabled after";
    first->SetActive(false);
    // An inactive object is passed over, and the next camera in the scene takes its place.
    EXPECT_EQ(Camera::main(), later);
    first->SetActive(true);
    EXPECT_EQ(Camera::main(), earlier);
    platform::Destroy(first);
    platform::Destroy(second);
    // No frame is stepped after the two calls: destroyed cameras stop counting at once, before
    // they are freed.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace morvale::platform
