/*
 * Runs PhysicsWorld inside an engine and checks trigger contacts, overlap and ray queries, and
 * taps. Helpers make objects with a Collider2D and, for areas and movers, a ContactRecorder; the
 * recorders write to one shared log, so a test can compare who was told what and in which order.
 * Moves and changed collider fields count from the next StepFrames on, while destroying or
 * switching off an object ends its contacts inside the call. Tests that query or tap step a frame
 * first, so that the physics stage has taken up the colliders.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/ref.h"
#include "platform/sprite_renderer.h"

namespace morvale::platform {
namespace {

using Log = std::vector<std::string>;

// Writes "<object>.enter(<other object>)", ".exit(...)" and ".tap" into a shared log; an
// optional hook runs inside the call, for callbacks that change the scene.
class ContactRecorder : public Component {
  public:
    explicit ContactRecorder(Log* log) : log(log) {}
    Log* log;
    std::function<void(Collider2D&)> onEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        log->push_back(gameObject()->name + ".enter(" + other.gameObject()->name + ")");
        // The entry is written before the hook runs, so what the hook causes is logged after it.
        // The hook may destroy this very object, so nothing here may touch a member afterwards.
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit2D(Collider2D& other) override {
        log->push_back(gameObject()->name + ".exit(" + other.gameObject()->name + ")");
    }
    void OnTap() override { log->push_back(gameObject()->name + ".tap"); }
};

class PhysicsWorldTest : public ::testing::Test {
  protected:
    // A static trigger circle, like a tower's range.
    GameObject* Area(const std::string& name, Vector2 at, float radius) {
        GameObject* object = GameObject::Create(name);
        object->SetPosition({at.x, at.y, 0.0f});
        auto* collider = object->AddComponent<Collider2D>();
        collider->SetShape(Collider2D::Shape::Circle);
        collider->SetRadius(radius);
        collider->SetTrigger(true);
        collider->SetLayer(PhysicsLayer::TowerRange);
        recorders.push_back(object->AddComponent<ContactRecorder>(&log));
        return object;
    }
    // A moving box, like an enemy.
    GameObject* Mover(const std::string& name, Vector2 at, Vector2 size,
                      PhysicsLayer layer = PhysicsLayer::Enemy) {
        GameObject* object = GameObject::Create(name);
        object->SetPosition({at.x, at.y, 0.0f});
        auto* collider = object->AddComponent<Collider2D>();
        collider->SetBody(Collider2D::Body::Moving);
        collider->SetSize(size);
        collider->SetLayer(layer);
        recorders.push_back(object->AddComponent<ContactRecorder>(&log));
        return object;
    }
    // A standing box without a recorder: its contacts show only in the other side's entries.
    GameObject* Block(const std::string& name, Vector2 at, Vector2 size, PhysicsLayer layer,
                      bool trigger = false) {
        GameObject* object = GameObject::Create(name);
        object->SetPosition({at.x, at.y, 0.0f});
        auto* collider = object->AddComponent<Collider2D>();
        collider->SetSize(size);
        collider->SetLayer(layer);
        collider->SetTrigger(trigger);
        return object;
    }
    // Keeps the order the query returned, so the tests check that too.
    static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> names;
        for (const Collider2D* collider : colliders) {
            names.push_back(collider->gameObject()->name);
        }
        return names;
    }

    // Declared before engine and so destroyed after it: a recorder called while the engine goes
    // down still finds its log.
    Log log;
    // Plain pointers in the order of creation, so recorders[0] belongs to a test's first area or
    // mover. An entry stays after its object is destroyed and must not be used then.
    std::vector<ContactRecorder*> recorders;
    Engine engine;
};

TEST_F(PhysicsWorldTest, TriggerContactIsReportedOnceToBothSidesWhenItBeginsAndWhenItEnds) {
    Area("tower", {0.0f, 0.0f}, 1.0f);
    GameObject* enemy = Mover("enemy", {0.0f, 3.0f}, {0.4f, 0.4f});
    engine.StepFrames(2);
    EXPECT_TRUE(log.empty());

    // Walks down through the range at 0.1 a frame, then back up and in again.
    for (int32_t frame = 0; frame < 60; ++frame) {
        // The range reaches 1 and the box 0.2, so they touch from about y = 1.2 to -1.2, roughly
        // frames 18 to 42. All those frames must give one enter and one exit per side.
        enemy->SetPosition({0.0f, 3.0f - 0.1f * static_cast<float>(frame), 0.0f});
        engine.StepFrames(1);
    }
    EXPECT_EQ(log,
              (Log{"tower.enter(enemy)", "enemy.enter(tower)", "tower.exit(enemy)", "enemy.exit(tower)"}));

    log.clear();
    enemy->SetPosition({0.5f, 0.0f, 0.0f});
    engine.StepFrames(5);
    EXPECT_EQ(log, (Log{"tower.enter(enemy)", "enemy.enter(tower)"}));
    EXPECT_EQ(engine.physics().contactCount(), 1);
}

TEST_F(PhysicsWorldTest, PlainCollidersCollidersOfOneObjectAndMaskedLayersReportNothing) {
    Mover("a", {0.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* b = Mover("b", {0.3f, 0.0f}, {1.0f, 1.0f});
    // The plain boxes of a and b overlap already and stay silent, since neither is a trigger; this
    // trigger is what makes b meet a.
    auto* own = b->AddComponent<Collider2D>();
    own->SetTrigger(true);
    engine.StepFrames(1);
    // b's own trigger overlaps b, and a: only the pair with a counts.
    EXPECT_EQ(log, (Log{"a.enter(b)", "b.enter(a)"}));

    log.clear();
    // Everything but a's layer remains, so c on the Worker layer below can still meet this
    // trigger.
    own->SetContactMask(PhysicsLayers::kAll & ~PhysicsLayers::Mask(PhysicsLayer::Enemy));
    engine.StepFrames(1);
    EXPECT_EQ(log, (Log{"a.exit(b)", "b.exit(a)"})) << "a mask taken away ends the contact";
    log.clear();
    Mover("c", {-0.3f, 0.0f}, {1.0f, 1.0f}, PhysicsLayer::Worker);
    engine.StepFrames(1);
    EXPECT_EQ(log, (Log{"b.enter(c)", "c.enter(b)"}));
}

TEST_F(PhysicsWorldTest, AFastMoverMeetsEveryTriggerOnItsWayWithinOneFrame) {
    Area("thin", {0.0f, 0.0f}, 0.1f);
    GameObject* shot = Mover("shot", {-5.0f, 0.0f}, {0.1f, 0.1f}, PhysicsLayer::Projectile);
    // Puts the shot at x = -5 in the physics world, so that the next step has a path to sweep
    // rather than a new place to start from.
    engine.StepFrames(1);
    // Ten units in one frame, clear of the 0.1 circle at both ends: an overlap check at the end
    // alone would miss it. Enter and exit therefore fall in one step.
    shot->SetPosition({5.0f, 0.0f, 0.0f});
    engine.StepFrames(1);
    EXPECT_EQ(log, (Log{"thin.enter(shot)", "shot.enter(thin)", "thin.exit(shot)", "shot.exit(thin)"}));
    EXPECT_EQ(engine.physics().contactCount(), 0);
}

TEST_F(PhysicsWorldTest, CallbacksMayDestroyOrSwitchOffEitherSide) {
    GameObject* tower = Area("tower", {0.0f, 0.0f}, 1.0f);
    // A Ref turns false once its object is destroyed, so it can be tested after the step, where a
    // plain pointer would dangle.
    Ref<GameObject> first = Mover("first", {0.2f, 0.0f}, {0.2f, 0.2f});
    Ref<GameObject> second = Mover("second", {-0.2f, 0.0f}, {0.2f, 0.2f});
    // The tower destroys whatever enters it: the destroyed side hears nothing, the tower hears
    // the contact end at once.
    recorders[0]->onEnter = [&](Collider2D& other) { Destroy(other.gameObject()); };
    engine.StepFrames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(log,
              (Log{"tower.enter(first)", "tower.exit(first)", "tower.enter(second)", "tower.exit(second)"}));

    // A trap that destroys itself on the first enter: the others never hear of it.
    log.clear();
    recorders[0]->onEnter = nullptr;
    GameObject* trap = Area("trap", {10.0f, 0.0f}, 1.0f);
    recorders.back()->onEnter = [&](Collider2D&) { Destroy(trap); };
    Mover("a", {10.2f, 0.0f}, {0.2f, 0.2f});
    Mover("b", {9.8f, 0.0f}, {0.2f, 0.2f});
    engine.StepFrames(2);
    EXPECT_EQ(log, (Log{"trap.enter(a)"}));

    // Switching a side off ends the contact at once; the side still on hears the exit.
    log.clear();
    GameObject* third = Mover("third", {0.0f, 0.5f}, {0.2f, 0.2f});
    engine.StepFrames(1);
    // No frame is stepped before the log is compared: the exit must come from within SetActive,
    // and third itself, already off, hears nothing.
    third->SetActive(false);
    EXPECT_EQ(log, (Log{"tower.enter(third)", "third.enter(tower)", "tower.exit(third)"}));
    log.clear();
    third->SetActive(true);
    engine.StepFrames(1);
    EXPECT_EQ(log, (Log{"tower.enter(third)", "third.enter(tower)"}));
    log.clear();
    Destroy(tower);
    EXPECT_EQ(log, (Log{"third.exit(tower)"}));
    engine.StepFrames(2);
    EXPECT_EQ(engine.physics().contactCount(), 0);
    // What remains is a, b and third; the tower, the trap and the tower's two victims are gone.
    EXPECT_EQ(engine.physics().colliderCount(), 3);
}

TEST_F(PhysicsWorldTest, ChangesToAnEnabledColliderAreTakenUpByTheNextStep) {
    Area("tower", {0.0f, 0.0f}, 0.5f);
    GameObject* enemy = Mover("enemy", {2.0f, 0.0f}, {0.2f, 0.2f});
    engine.StepFrames(1);
    EXPECT_TRUE(log.empty());
    // The object stays at x = 2 while the offset of -2 brings its box to the origin.
    enemy->GetComponent<Collider2D>()->SetOffset({-2.0f, 0.0f});
    engine.StepFrames(1);
    EXPECT_EQ(log.size(), 2u) << "moved onto the tower by its offset";
    log.clear();
    enemy->GetComponent<Collider2D>()->SetOffset({});
    // A width of 0.2 * 30 = 6 around x = 2 spans -1 to 5. Offset and scale change before the same
    // step, so the tower sees neither an exit nor a new enter.
    enemy->SetLocalScale({30.0f, 1.0f, 1.0f});
    engine.StepFrames(1);
    EXPECT_TRUE(log.empty()) << "scaled wide, it still covers the tower";
    EXPECT_FLOAT_EQ(enemy->GetComponent<Collider2D>()->bounds().size.x, 6.0f);

    // A block made to move starts to meet the tower it stands on.
    GameObject* block = Block("block", {0.0f, 0.0f}, {0.2f, 0.2f}, PhysicsLayer::Enemy);
    engine.StepFrames(1);
    EXPECT_TRUE(log.empty()) << "two standing colliders never meet";
    // The block does not change place here; the new body kind alone has to open the pair with the
    // tower.
    block->GetComponent<Collider2D>()->SetBody(Collider2D::Body::Moving);
    // Box2D pairs it up at the end of the first step and sees the touch in the second.
    engine.StepFrames(2);
    EXPECT_EQ(log, (Log{"tower.enter(block)"}));
    log.clear();
    Destroy(block);
    EXPECT_EQ(log, (Log{"tower.exit(block)"}));
    log.clear();

    // A collider on a part follows a move of the object it belongs to.
    GameObject* holder = GameObject::Create("holder");
    GameObject* part = Mover("part", {5.0f, 0.0f}, {0.2f, 0.2f});
    part->SetParent(holder);
    engine.StepFrames(1);
    EXPECT_TRUE(log.empty());
    holder->SetPosition({-5.0f, 0.0f, 0.0f});
    engine.StepFrames(1);
    EXPECT_EQ(log.size(), 2u) << "carried onto the tower by its holder";
    log.clear();

    // A transform gone wrong elsewhere leaves the collider where it was.
    enemy->SetPosition({std::nanf(""), 0.0f, 0.0f});
    enemy->SetLocalScale({std::numeric_limits<float>::infinity(), 1.0f, 1.0f});
    engine.StepFrames(1);
    EXPECT_TRUE(log.empty());
    // At x = 1 only the enemy's last good box, -1 to 5, is found; the tower ends at 0.5 and the
    // part at 0.1.
    EXPECT_EQ(engine.physics().OverlapPointAll({1.0f, 0.0f}).size(), 1u);
}

// The stage looks only at colliders whose object moved or whose fields changed; each way an
// object can come to stand elsewhere must reach it.
TEST_F(PhysicsWorldTest, AColliderIsFoundWhereItsObjectStandsAfterEveryKindOfMove) {
    struct Case {
        const char* name;
        std::function<void(GameObject& top, GameObject& middle, GameObject& part, Collider2D& collider)> move;
        Vector2 now;
        // Whether it still covers the origin, where it stood.
        bool stays = false;
    };
    const std::vector<Case> cases = {
        {"itself",
         [](GameObject&, GameObject&, GameObject& part, Collider2D&) {
             part.SetPosition({3.0f, 0.0f, 0.0f});
         },
         {3.0f, 0.0f}},
        {"the top of its tree",
         [](GameObject& top, GameObject&, GameObject&, Collider2D&) {
             top.SetPosition({0.0f, 4.0f, 0.0f});
         },
         {0.0f, 4.0f}},
        {"twice, read in between",
         [](GameObject& top, GameObject&, GameObject& part, Collider2D&) {
             top.SetPosition({1.0f, 0.0f, 0.0f});
             (void)part.position();
             // Reading the position between two moves must not make the second one go unnoticed.
             top.SetPosition({2.0f, 0.0f, 0.0f});
             (void)part.position();
         },
         {2.0f, 0.0f}},
        {"to another parent",
         [](GameObject&, GameObject&, GameObject& part, Collider2D&) {
             GameObject* holder = GameObject::Create("holder");
             holder->SetPosition({-3.0f, 0.0f, 0.0f});
             // With false the part keeps its local position, so under a holder at x = -3 it stands
             // at -3 rather than staying at the origin.
             part.SetParent(holder, false);
         },
         {-3.0f, 0.0f}},
        {"grown by its parent",
         [](GameObject&, GameObject& middle, GameObject&, Collider2D&) {
             // The box becomes 0.5 * 8 = 4 wide, from -2 to 2: it covers 1.5 and still the origin.
             middle.SetLocalScale({8.0f, 1.0f, 1.0f});
         },
         {1.5f, 0.0f},
         true},
        {"while switched off",
         [](GameObject&, GameObject&, GameObject& part, Collider2D& collider) {
             // The move happens while the collider is off, so switching it on has to pick up the
             // new place.
             collider.SetEnabled(false);
             part.SetPosition({0.0f, -3.0f, 0.0f});
             collider.SetEnabled(true);
         },
         {0.0f, -3.0f}},
        {"by its offset",
         [](GameObject&, GameObject&, GameObject&, Collider2D& collider) {
             collider.SetOffset({0.0f, 2.5f});
         },
         {0.0f, 2.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* top = GameObject::Create("top");
        GameObject* middle = GameObject::Create("middle", top);
        GameObject* part = GameObject::Create("part", middle);
        auto* collider = part->AddComponent<Collider2D>();
        collider->SetSize({0.5f, 0.5f});
        // The collider has to be known at the origin first, or a missed move could not show.
        engine.StepFrames(1);
        ASSERT_EQ(engine.physics().OverlapPointAll({0.0f, 0.0f}).size(), 1u);
        c.move(*top, *middle, *part, *collider);
        engine.StepFrames(1);
        EXPECT_EQ(Names(engine.physics().OverlapPointAll(c.now)), (std::vector<std::string>{"part"}));
        EXPECT_EQ(engine.physics().OverlapPointAll({0.0f, 0.0f}).size(), c.stays ? 1u : 0u);
        Destroy(top);
        // Only one case makes a holder, and there the part hangs under it and so would outlive the
        // destruction of top.
        Destroy(GameObject::Find("holder"));
        engine.StepFrames(1);
    }
}

TEST_F(PhysicsWorldTest, QueriesKeepToTheirLayersAndTriggerSetting) {
    Block("wall", {0.0f, 0.0f}, {1.0f, 1.0f}, PhysicsLayer::Wall);
    Block("spot", {0.2f, 0.0f}, {1.0f, 1.0f}, PhysicsLayer::Spot, true);
    Block("rock", {3.0f, 0.0f}, {1.0f, 1.0f}, PhysicsLayer::Obstacle);
    engine.StepFrames(1);
    PhysicsWorld& physics = engine.physics();
    const uint32_t all = PhysicsLayers::kAll;
    const uint32_t walls = PhysicsLayers::Mask(PhysicsLayer::Wall, PhysicsLayer::Obstacle);

    // The wall spans -0.5 to 0.5 and the spot, a trigger, -0.3 to 0.7, so both cover x = 0.1. The
    // names are expected in the order of creation.
    EXPECT_EQ(Names(physics.OverlapPointAll({0.1f, 0.1f}, all)), (std::vector<std::string>{"wall", "spot"}));
    EXPECT_EQ(Names(physics.OverlapPointAll({0.1f, 0.1f}, all, false)), (std::vector<std::string>{"wall"}));
    EXPECT_EQ(Names(physics.OverlapPointAll({0.1f, 0.1f}, PhysicsLayers::Mask(PhysicsLayer::Spot))),
              (std::vector<std::string>{"spot"}));
    EXPECT_TRUE(physics.OverlapPointAll({1.5f, 0.0f}, all).empty());
    // From 1.4 a radius of 0.95 reaches 0.45 to 2.35: into the wall, short of the rock at 2.5.
    // With 1.15 it reaches 0.25 to 2.55 and touches both.
    EXPECT_EQ(Names(physics.OverlapCircleAll({1.4f, 0.0f}, 0.95f, walls)),
              (std::vector<std::string>{"wall"}));
    EXPECT_EQ(Names(physics.OverlapCircleAll({1.4f, 0.0f}, 1.15f, walls)),
              (std::vector<std::string>{"wall", "rock"}));
    EXPECT_EQ(Names(physics.OverlapBoxAll({2.0f, 0.0f}, {1.2f, 0.2f}, all)),
              (std::vector<std::string>{"rock"}));

    struct RayCase {
        Vector2 origin;
        Vector2 direction;
        float distance;
        uint32_t mask;
        bool triggers;
        const char* expected;  // nullptr: no hit
        float hitDistance;
    };
    // Distances run to the near face: -3 to -0.5 is 2.5, -3 to the rock's 2.5 is 5.5, and 5 back
    // to the spot's 0.7 is 4.3. They are in world units, so direction (2, 0) gives 2.5 as well. A
    // ray that starts inside a collider hits it at 0.
    const RayCase rays[] = {
        {{-3.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, all, true, "wall", 2.5f},
        {{-3.0f, 0.0f}, {2.0f, 0.0f}, 10.0f, all, true, "wall", 2.5f},  // direction need not be unit
        {{-3.0f, 0.0f}, {1.0f, 0.0f}, 2.0f, all, true, nullptr, 0.0f},  // too short
        {{-3.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, PhysicsLayers::Mask(PhysicsLayer::Obstacle), true, "rock", 5.5f},
        {{5.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f, PhysicsLayers::Mask(PhysicsLayer::Spot), true, "spot", 4.3f},
        {{5.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f, PhysicsLayers::Mask(PhysicsLayer::Spot), false, nullptr, 0.0f},
        {{3.0f, 0.2f}, {0.0f, -1.0f}, 1.0f, all, true, "rock", 0.0f},  // starts inside
        {{0.0f, 3.0f}, {0.0f, 1.0f}, 10.0f, all, true, nullptr, 0.0f},
        {{-3.0f, 0.0f}, {0.0f, 0.0f}, 10.0f, all, true, nullptr, 0.0f},           // no direction
        {{-3.0f, 0.0f}, {std::nanf(""), 0.0f}, 10.0f, all, true, nullptr, 0.0f},  // not a number
        {{-3.0f, 0.0f}, {1.0f, 0.0f}, std::numeric_limits<float>::infinity(), all, true, "wall", 2.5f},
    };
    for (const RayCase& ray : rays) {
        RaycastHit2D hit = physics.Raycast(ray.origin, ray.direction, ray.distance, ray.mask, ray.triggers);
        if (ray.expected == nullptr) {
            EXPECT_FALSE(hit) << "ray from " << ray.origin.x << "," << ray.origin.y;
        } else {
            ASSERT_TRUE(hit) << ray.expected;
            EXPECT_EQ(hit.collider->gameObject()->name, ray.expected);
            EXPECT_NEAR(hit.distance, ray.hitDistance, 1e-3f) << ray.expected;
        }
    }
}

TEST_F(PhysicsWorldTest, ATapReachesOnlyTheTopmostColliderUnderThePoint) {
    auto tapTarget = [&](const std::string& name, Vector2 at, int32_t sortingOrder) {
        GameObject* object = Block(name, at, {2.0f, 2.0f}, PhysicsLayer::Building);
        object->AddComponent<SpriteRenderer>()->sortingOrder = sortingOrder;
        object->AddComponent<ContactRecorder>(&log);
        return object;
    };
    tapTarget("ground", {0.0f, 0.0f}, 0);
    // Raised by 0.3, its box ends at y = 1.3; tower and later end at 1.2 and ground at 1.0, so a
    // tap at 1.29 finds the hut alone.
    GameObject* hut = tapTarget("hut", {0.0f, 0.3f}, 5);
    tapTarget("tower", {0.0f, 0.2f}, 5);  // same order, lower: drawn in front of the hut
    tapTarget("later", {0.0f, 0.2f}, 5);  // same order and height, made later: in front
    engine.StepFrames(1);
    PhysicsWorld& physics = engine.physics();

    EXPECT_EQ(physics.Tap({0.0f, 0.0f})->gameObject()->name, "later");
    EXPECT_EQ(physics.Tap({0.0f, 0.0f}, PhysicsLayers::Mask(PhysicsLayer::Spot)), nullptr);
    EXPECT_EQ(physics.Tap({0.0f, 1.29f})->gameObject()->name, "hut") << "only the hut reaches this high";
    // Below -0.8 only ground remains, which reaches -1; higher up its order of 0 puts it behind
    // all the others.
    EXPECT_EQ(physics.Tap({0.0f, -0.95f})->gameObject()->name, "ground");
    EXPECT_EQ(physics.Tap({9.0f, 9.0f}), nullptr);
    EXPECT_EQ(log, (Log{"later.tap", "hut.tap", "ground.tap"}));

    log.clear();
    // Only the recorder is switched off, not the collider, so the hut is still found and returned.
    hut->GetComponent<ContactRecorder>()->SetEnabled(false);
    EXPECT_EQ(physics.Tap({0.0f, 1.29f})->gameObject()->name, "hut");
    EXPECT_TRUE(log.empty()) << "a switched-off component is not told";
}

TEST_F(PhysicsWorldTest, ATapOnAPartReachesTheBuildingAndRangesAreNotTappable) {
    GameObject* wall = GameObject::Create("wall");
    wall->SetPosition({5.0f, 0.0f, 0.0f});
    wall->AddComponent<ContactRecorder>(&log);
    GameObject* piece = GameObject::Create("piece", wall);
    piece->AddComponent<ContactRecorder>(&log);
    // Carries the collider but no recorder, so the tap has to climb: the piece hears it first,
    // then the wall, while Tap returns the collider that was hit.
    GameObject* part = GameObject::Create("collider", piece);
    part->AddComponent<Collider2D>();
    // Covers the wall and has the highest sorting order, so it would win the tap if the default
    // mask let ranges in.
    Area("range", {5.0f, 0.0f}, 3.0f)->AddComponent<SpriteRenderer>()->sortingOrder = 10;
    engine.StepFrames(1);

    EXPECT_EQ(engine.physics().Tap({5.2f, 0.2f})->gameObject()->name, "collider");
    EXPECT_EQ(log, (Log{"piece.tap", "wall.tap"}));
    log.clear();
    EXPECT_EQ(engine.physics().Tap({7.0f, 0.0f}), nullptr) << "only the range is there";
    EXPECT_EQ(engine.physics().Tap({7.0f, 0.0f}, PhysicsLayers::kAll)->gameObject()->name, "range");
}

TEST_F(PhysicsWorldTest, TriggerCallsComeBeforeTheFramesUpdate) {
    // Update writes to the same log as the trigger calls, which shows their order within a frame.
    class Walker : public ContactRecorder {
      public:
        using ContactRecorder::ContactRecorder;
        void Update() override {
            log->push_back("update");
            gameObject()->SetPosition({0.0f, 0.0f, 0.0f});
        }
    };
    Area("tower", {0.0f, 0.0f}, 0.5f);
    // Built by hand, as Mover would add a recorder of its own and log each contact twice.
    GameObject* enemy = GameObject::Create("enemy");
    enemy->SetPosition({0.0f, 5.0f, 0.0f});
    auto* body = enemy->AddComponent<Collider2D>();
    body->SetBody(Collider2D::Body::Moving);
    enemy->AddComponent<Walker>(&log);
    engine.StepFrames(2);
    // Frame 1 moves it in Update; frame 2's physics stage sees the contact before Update.
    EXPECT_EQ(log, (Log{"update", "tower.enter(enemy)", "enemy.enter(tower)", "update"}));
}

}  // namespace
}  // namespace morvale::platform
