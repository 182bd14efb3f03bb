/*
 * Mirrors each registered collider as one Box2D body with one sensor fixture and uses Box2D to
 * find overlaps, while positions come from the game objects. Register builds a ColliderEntry,
 * change notes put it on the pending list, and Step works out the wanted pose of the pending ones,
 * moves their bodies and lets Box2D report what began or ended to touch. Those reports are queued
 * as pairs of serials and handed to components after Box2D has finished, because a callback may
 * register or unregister colliders and bodies cannot be made or destroyed inside a Box2D step.
 * Queries test bodies where they were last placed but read layer and trigger flag from the
 * collider itself. Results and events are put in serial order, so Box2D's internal order does not
 * show.
 */
#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>
#include <utility>

#include "platform/component_kind.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/ref.h"
#include "platform/sprite_renderer.h"

namespace morvale::platform {

namespace {

// Box2D works best with shapes above a few centimetres; anything thinner is treated as this.
constexpr float kMinExtent = 0.005f;
// A collider moving further than its half size in a frame is swept in at most this many steps.
constexpr int32_t kMaxSubSteps = 16;

// Relies on BuildFixture having stored the collider's address in the fixture's user data; a
// fixture made any other way would break every query and contact callback.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Clamping keeps the bit inside Box2D's 16-bit category: layer 20 becomes 15 and gives 0x8000,
// where a plain shift would be cut to 0 and match no mask.
uint16_t CategoryOf(PhysicsLayer layer) {
    int32_t index = std::clamp(static_cast<int32_t>(layer), 0, PhysicsLayers::kCount - 1);
    return static_cast<uint16_t>(1u << static_cast<uint32_t>(index));
}

// Reads layer and trigger flag from the collider, not from the fixture's filter, so a changed
// field counts in queries at once, before the next step has passed it to Box2D.
bool Accepts(const Collider2D& collider, uint32_t mask, bool includeTriggers) {
    return (CategoryOf(collider.layer()) & mask) != 0 && (includeTriggers || !collider.isTrigger());
}

// Far beyond any battlefield; a transform past it (or not a number) is a fault elsewhere that
// must not reach Box2D's tree.
constexpr float kWorldLimit = 1.0e6f;

// The limit itself is refused, as are infinities and NaN.
bool Sane(float value) {
    return std::isfinite(value) && std::fabs(value) < kWorldLimit;
}

// The shape in the body's space (the body sits at the object's position and rotation).
struct ShapeKey {
    Collider2D::Shape shape = Collider2D::Shape::Box;
    b2Vec2 center{0.0f, 0.0f};
    b2Vec2 half{0.0f, 0.0f};
    float radius = 0.0f;

    // Exact comparison is intended: the key is recomputed from the same inputs, so an unchanged
    // collider gives identical floats and its fixture is kept.
    bool operator==(const ShapeKey& other) const {
        return shape == other.shape && center.x == other.center.x && center.y == other.center.y &&
               half.x == other.half.x && half.y == other.half.y && radius == other.radius;
    }
    // The distance a body may travel in one sub-step. A circle gives its radius, a box its smaller
    // half side: half sides 0.3 and 0.1 give 0.1.
    float minExtent() const {
        return std::max(kMinExtent, shape == Collider2D::Shape::Circle ? radius : std::min(half.x, half.y));
    }
};

ShapeKey ShapeOf(const Collider2D& collider, Vector3 scale) {
    // One bad axis resets the whole scale to 1, so Register always has finite extents to build
    // from; Refresh checks the scale again and keeps the shape it had.
    if (!Sane(scale.x) || !Sane(scale.y)) {
        scale = {1.0f, 1.0f, 1.0f};
    }
    ShapeKey key;
    key.shape = collider.shape();
    key.center = {collider.offset().x * scale.x, collider.offset().y * scale.y};
    // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 under scale
    // (1, 3) becomes 1.5.
    if (collider.shape() == Collider2D::Shape::Circle) {
        key.radius = std::max(
            kMinExtent, std::fabs(collider.radius()) * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    } else {
        key.half = {std::max(kMinExtent, std::fabs(collider.size().x * scale.x) * 0.5f),
                    std::max(kMinExtent, std::fabs(collider.size().y * scale.y) * 0.5f)};
    }
    return key;
}

struct Pose {
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    bool operator==(const Pose& other) const {
        return position.x == other.position.x && position.y == other.position.y && angle == other.angle;
    }
};

// World rotation is in degrees and Box2D wants radians: 90 becomes about 1.571.
Pose PoseOf(const GameObject::WorldTransform& world) {
    return {{world.position.x, world.position.y}, world.rotationZ * std::numbers::pi_v<float> / 180.0f};
}

bool Sane(const Pose& pose) {
    return Sane(pose.position.x) && Sane(pose.position.y) && Sane(pose.angle);
}

// Takes a full size, where Box2D takes half sides. A zero or negative side becomes the minimum, so
// size (2, 0) gives half sides 1 and 0.005, not a degenerate polygon.
b2PolygonShape BoxShape(Vector2 center, Vector2 size) {
    b2PolygonShape box;
    box.SetAsBox(std::max(kMinExtent, size.x * 0.5f), std::max(kMinExtent, size.y * 0.5f),
                 b2Vec2(center.x, center.y), 0.0f);
    return box;
}

// Box2D's tree reports in an order that depends on its own layout; sorting gives callers creation
// order.
void SortBySerial(std::vector<Collider2D*>& colliders) {
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
}

}  // namespace

// What the physics world holds of an enabled collider.
struct ColliderEntry {
    Collider2D* collider = nullptr;
    // The kind the body has now, which may lag behind the collider's own until Refresh; the count
    // of moving bodies is kept from this value, not from the collider.
    Collider2D::Body kind = Collider2D::Body::Static;
    // It is in the list of those the next step looks at.
    bool pending = false;
    // What the last Refresh read and gave; while none of it changed, a Refresh would do
    // nothing and give the same pose again.
    bool seen = false;
    Collider2D::Shape seenShape = Collider2D::Shape::Box;
    Collider2D::Body seenBody = Collider2D::Body::Static;
    PhysicsLayer seenLayer = PhysicsLayer::Default;
    bool seenTrigger = false;
    uint32_t seenMask = 0;
    // The object's world stamp at the last Refresh, compared to tell whether the transform has
    // changed since.
    uint64_t seenWorld = 0;
    Vector2 seenOffset;
    Vector2 seenSize;
    float seenRadius = 0.0f;
    // The last pose Refresh returned. It can differ from `pose` when the body has not been placed
    // there yet or Place refused it.
    Pose wanted;
    // Owned by the Box2D world together with its fixture; Unregister destroys it before the entry
    // is freed.
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    // The shape the present fixture was built from, scale included.
    ShapeKey shape;
    // Where the body stands now. Place changes it together with the body, so the two stay equal.
    Pose pose;
    // Where the body stood at the end of the last Step, for sweeping.
    Pose stepPose;
    PhysicsLayer layer = PhysicsLayer::Default;
    bool trigger = false;
    uint32_t contactMask = PhysicsLayers::kAll;
};
struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter {
    using Entry = ColliderEntry;
    // Holds serials instead of pointers, so an event whose collider has gone by the time of
    // delivery is simply not found.
    struct Event {
        bool begin;
        uint64_t a;
        uint64_t b;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    b2World world{b2Vec2(0.0f, 0.0f)};
    // Sorted by serial, so every walk over them is in creation order.
    std::vector<std::unique_ptr<Entry>> entries;
    // Trigger contacts begun and not yet ended, with which sides have heard the enter (a side
    // hears an exit only for an enter it heard).
    struct Contact {
        // Plain pointers, valid because Unregister erases each contact that names the leaving
        // collider.
        Collider2D* a;
        Collider2D* b;
        bool toldA = false;
        bool toldB = false;
    };
    // Keyed with the smaller serial first, so a pair has one key whichever way round Box2D reports
    // it.
    std::map<PairKey, Contact> contacts;
    std::vector<Event> events;
    // On only while Step runs its sub-steps. Destroying a body also makes Box2D end its contacts,
    // and those ends must not be queued, as Unregister tells the other side itself.
    bool recording = false;
    // The colliders whose object moved or whose fields changed since the last step, or that it
    // could not settle (see Settled), by serial, unsorted. Every other collider's Refresh would
    // change nothing, so the step passes them by.
    std::vector<std::pair<uint64_t, Entry*>> pending;
    // Colliders with a Moving body: without one, nothing can begin to touch.
    int32_t moving = 0;

    // Box2D keeps the raw address of this object as listener and filter, so it must not move while
    // the world lives. Sleeping is off because Box2D stops updating contacts between sleeping
    // bodies, and these bodies have no velocity to keep them awake.
    Impl() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetAllowSleeping(false);
    }

    // Replaces Box2D's own test of category and mask bits. One trigger is enough, but both contact
    // masks must accept the other's layer, and colliders of one object do not meet. Box2D asks
    // when a pair first comes close and again after a refilter, so a change to a field read here
    // needs one.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        const Collider2D* a = ColliderOf(fixtureA);
        const Collider2D* b = ColliderOf(fixtureB);
        return a->gameObject() != b->gameObject() && (a->isTrigger() || b->isTrigger()) &&
               (CategoryOf(a->layer()) & b->contactMask()) != 0 &&
               (CategoryOf(b->layer()) & a->contactMask()) != 0;
    }
    void BeginContact(b2Contact* contact) override { Record(true, contact); }
    void EndContact(b2Contact* contact) override { Record(false, contact); }
    // Queues and calls nobody, because the Box2D world is locked while it reports. The serials are
    // ordered here since Box2D's A and B say nothing about age.
    void Record(bool begin, b2Contact* contact) {
        if (recording) {
            uint64_t a = ColliderOf(contact->GetFixtureA())->serial();
            uint64_t b = ColliderOf(contact->GetFixtureB())->serial();
            events.push_back({begin, std::min(a, b), std::max(a, b)});
        }
    }
    // The events of one sub-step in the creation order of their pairs, not Box2D's list order.
    void SortEventsFrom(size_t first) {
        // Sorts only what the latest sub-step added, so earlier sub-steps stay ahead. Stability
        // keeps a begin and an end of the same pair in the order they happened.
        std::stable_sort(
            events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
            [](const Event& x, const Event& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); });
    }

    // The first entry whose serial is not smaller: the place of an existing collider, or where a
    // new one must be inserted to keep the order.
    std::vector<std::unique_ptr<Entry>>::const_iterator LowerBound(uint64_t serial) const {
        return std::lower_bound(
            entries.begin(), entries.end(), serial,
            [](const std::unique_ptr<Entry>& entry, uint64_t s) { return entry->collider->serial() < s; });
    }
    Entry* Find(uint64_t serial) const {
        auto found = LowerBound(serial);
        return found != entries.end() && (*found)->collider->serial() == serial ? found->get() : nullptr;
    }
    static bool IsRegistered(const Collider2D& collider) { return collider._entry != nullptr; }

    // The flag keeps an entry from being listed twice, however often its object moves in a frame.
    void MarkPending(Entry& entry) {
        if (!entry.pending) {
            entry.pending = true;
            pending.emplace_back(entry.collider->serial(), &entry);
        }
    }
    // Must run before an entry is freed, since the pending list holds its raw address.
    void Forget(Entry& entry) {
        if (entry.pending) {
            std::erase_if(pending, [&entry](const auto& item) { return item.second == &entry; });
        }
    }
    // The pending entries in creation order.
    std::vector<Entry*> PendingEntries() {
        // Returns a copy, so Step can clear the list and fill it again while it still walks the
        // entries it took.
        std::sort(pending.begin(), pending.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Entry*> due;
        due.reserve(pending.size());
        for (const auto& item : pending) {
            due.push_back(item.second);
        }
        return due;
    }

    // Needs the body, shape and layer of the entry to be set first. A change of shape replaces the
    // whole fixture, which also drops the Box2D contacts of the old one.
    void BuildFixture(Entry& entry) {
        if (entry.fixture != nullptr) {
            entry.body->DestroyFixture(entry.fixture);
        }
        // Locals are enough here, because CreateFixture copies the shape it is given.
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef def;
        if (entry.shape.shape == Collider2D::Shape::Circle) {
            circle.m_p = entry.shape.center;
            circle.m_radius = entry.shape.radius;
            def.shape = &circle;
        } else {
            box.SetAsBox(entry.shape.half.x, entry.shape.half.y, entry.shape.center, 0.0f);
            def.shape = &box;
        }
        // Everything is a sensor: contacts are reported, never resolved.
        def.isSensor = true;
        def.density = 0.0f;
        def.filter.categoryBits = CategoryOf(entry.layer);
        def.filter.maskBits = 0xFFFF;
        def.userData.pointer = reinterpret_cast<uintptr_t>(entry.collider);
        entry.fixture = entry.body->CreateFixture(&def);
    }

    // Box2D makes no contact between two static bodies, so at least one side of a pair has to be
    // Moving.
    static b2BodyType BodyTypeOf(Collider2D::Body kind) {
        return kind == Collider2D::Body::Moving ? b2_dynamicBody : b2_staticBody;
    }

    // Takes over changes of shape, layer, trigger flag and body kind; returns the wanted pose.
    Pose Refresh(Entry& entry) {
        const Collider2D& collider = *entry.collider;
        const GameObject::WorldTransform world = collider.gameObject()->World();
        ShapeKey shape = ShapeOf(collider, world.scale);
        Vector3 scale = world.scale;
        // With an unusable scale the last good shape stays, instead of the unscaled one that
        // ShapeOf falls back to.
        if (!(shape == entry.shape) && Sane(scale.x) && Sane(scale.y)) {
            entry.shape = shape;
            BuildFixture(entry);
        }
        if (collider.layer() != entry.layer) {
            entry.layer = collider.layer();
            b2Filter filter = entry.fixture->GetFilterData();
            filter.categoryBits = CategoryOf(entry.layer);
            entry.fixture->SetFilterData(filter);
        }
        // Neither value is stored in the fixture; ShouldCollide reads them from the collider.
        // Refilter makes Box2D ask again for pairs it has already accepted.
        if (collider.isTrigger() != entry.trigger || collider.contactMask() != entry.contactMask) {
            entry.trigger = collider.isTrigger();
            entry.contactMask = collider.contactMask();
            entry.fixture->Refilter();
        }
        // The count must follow each change of kind, because Step leaves Box2D out when it reaches
        // zero and no contacts remain.
        if (collider.body() != entry.kind) {
            moving += collider.body() == Collider2D::Body::Moving ? 1 : -1;
            entry.kind = collider.body();
            entry.body->SetType(BodyTypeOf(entry.kind));
        }
        return PoseOf(world);
    }

    // Before the first Refresh `seen` is false, so the default values in the entry cannot pass for
    // a match.
    static bool FieldsAsSeen(const Entry& entry) {
        const Collider2D& collider = *entry.collider;
        return entry.seen && collider.shape() == entry.seenShape && collider.body() == entry.seenBody &&
               collider.offset() == entry.seenOffset && collider.size() == entry.seenSize &&
               collider.radius() == entry.seenRadius && collider.layer() == entry.seenLayer &&
               collider.isTrigger() == entry.seenTrigger && collider.contactMask() == entry.seenMask;
    }

    // Refresh, skipped while neither the object's transform nor the collider's fields changed.
    Pose Wanted(Entry& entry) {
        const Collider2D& collider = *entry.collider;
        const GameObject& object = *collider.gameObject();
        if (object.WorldUnchangedSince(entry.seenWorld) && FieldsAsSeen(entry)) {
            return entry.wanted;
        }
        // Refresh may rebuild the fixture and change kind or layer, so it runs before the values
        // it read are remembered; the next call compares against exactly those.
        entry.wanted = Refresh(entry);
        entry.seen = true;
        entry.seenWorld = object.worldStamp();
        entry.seenShape = collider.shape();
        entry.seenBody = collider.body();
        entry.seenOffset = collider.offset();
        entry.seenSize = collider.size();
        entry.seenRadius = collider.radius();
        entry.seenLayer = collider.layer();
        entry.seenTrigger = collider.isTrigger();
        entry.seenMask = collider.contactMask();
        return entry.wanted;
    }

    // Left alone, the next Wanted and Place would change nothing: it stands where it is wanted
    // (a pose that is not a number, or far out, is never placed) and no field reads as changed
    // (one that is not a number never equals itself).
    static bool Settled(const Entry& entry) { return entry.pose == entry.wanted && FieldsAsSeen(entry); }

    // An unchanged pose is skipped to spare Box2D's tree an update, and an unusable one leaves the
    // body at its last good place.
    void Place(Entry& entry, const Pose& pose) {
        if (!(pose == entry.pose) && Sane(pose)) {
            entry.pose = pose;
            entry.body->SetTransform(pose.position, pose.angle);
        }
    }

    // To the components of self's object, while both sides stay switched on (or, for the exit
    // of a side that is leaving, while self does).
    void Deliver(Collider2D& self, Collider2D& other, bool enter, bool otherLeaving = false) {
        // Walks by index and reads the list anew each time, because a callback may add or remove
        // components and an iterator would not survive that. Registration is checked before each
        // call, so delivery stops as soon as a callback switches off a side that has to stay on.
        GameObject* object = self.gameObject();
        for (size_t i = 0; i < object->components().size(); ++i) {
            if (!IsRegistered(self) || (!otherLeaving && !IsRegistered(other))) {
                return;
            }
            Component* component = object->components()[i].get();
            if (!component->isActiveAndEnabled()) {
                continue;
            }
            if (enter) {
                component->OnTriggerEnter2D(other);
            } else {
                component->OnTriggerExit2D(other);
            }
        }
    }
    void DeliverEvents() {
        // Takes the queue away first, so nothing done in a callback can alter the list being
        // walked.
        std::vector<Event> due = std::move(events);
        events.clear();
        for (const Event& event : due) {
            PairKey key = std::minmax(event.a, event.b);
            Entry* a = Find(key.first);
            Entry* b = Find(key.second);
            if (event.begin) {
                // Drops a begin when an earlier callback removed a side, or when the pair is
                // already held, as after a fixture was rebuilt while touching; a second enter
                // would otherwise be sent.
                if (a == nullptr || b == nullptr || contacts.contains(key)) {
                    continue;
                }
                Collider2D* colliderA = a->collider;
                Collider2D* colliderB = b->collider;
                // The contact is stored before the first call, with just A marked as told. If A's
                // callback switches B off, Unregister finds the contact and sends A its exit; if
                // it switches A off, the contact goes and B hears neither enter nor exit.
                contacts.emplace(key, Contact{colliderA, colliderB, true, false});
                Deliver(*colliderA, *colliderB, true);
                // A's calls may have ended the contact already.
                auto found = contacts.find(key);
                if (found != contacts.end()) {
                    // Marked before the call for the same reason: if B's callback switches A off,
                    // B must get its exit.
                    found->second.toldB = true;
                    Deliver(*colliderB, *colliderA, true);
                }
            } else {
                auto found = contacts.find(key);
                if (found == contacts.end()) {
                    continue;
                }
                // Copied and erased before the calls, so a callback that unregisters a side does
                // not find the contact and send a second exit.
                Contact contact = found->second;
                contacts.erase(found);
                if (contact.toldA) {
                    Deliver(*contact.a, *contact.b, false);
                }
                if (contact.toldB) {
                    Deliver(*contact.b, *contact.a, false);
                }
            }
        }
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

// Registering twice does nothing. The entry's fields are filled before BuildFixture, which reads
// them.
void PhysicsWorld::Register(Collider2D& collider) {
    if (_impl->IsRegistered(collider)) {
        return;
    }
    auto created = std::make_unique<Impl::Entry>();
    Impl::Entry& entry = *created;
    entry.collider = &collider;
    entry.kind = collider.body();
    entry.layer = collider.layer();
    entry.trigger = collider.isTrigger();
    entry.contactMask = collider.contactMask();
    const GameObject::WorldTransform world = collider.gameObject()->World();
    entry.shape = ShapeOf(collider, world.scale);
    entry.pose = PoseOf(world);
    // The body needs a usable start, so it waits at the origin; Settled then keeps the entry
    // pending until the object's pose can be placed.
    if (!Sane(entry.pose)) {
        entry.pose = {};
    }
    // Starts equal to the pose, so a new collider is not swept in from elsewhere.
    entry.stepPose = entry.pose;
    b2BodyDef def;
    def.type = Impl::BodyTypeOf(entry.kind);
    def.position = entry.pose.position;
    def.angle = entry.pose.angle;
    def.gravityScale = 0.0f;
    def.fixedRotation = true;
    def.allowSleep = false;
    entry.body = _impl->world.CreateBody(&def);
    _impl->BuildFixture(entry);
    // A collider switched on again returns to the place its serial gives it, not to the end. The
    // vector may shift its pointers, but the entry stays at its address, so `entry` and the
    // collider's back pointer remain valid.
    _impl->entries.insert(_impl->LowerBound(collider.serial()), std::move(created));
    _impl->moving += entry.kind == Collider2D::Body::Moving ? 1 : 0;
    collider._entry = &entry;
    ++collider.gameObject()->_physicsColliders;
    // The first step reads it all once more, as it does after any change.
    _impl->MarkPending(entry);
}

// All bookkeeping is finished before any callback runs, so a callback finds the collider fully
// gone and may itself register or unregister others.
void PhysicsWorld::Unregister(Collider2D& collider) {
    Impl::Entry* entry = collider._entry;
    if (entry == nullptr) {
        return;
    }
    _impl->recording = false;
    _impl->moving -= entry->kind == Collider2D::Body::Moving ? 1 : 0;
    _impl->Forget(*entry);
    // Cleared before the exits are sent, so IsRegistered already says no and the leaving side gets
    // no calls of its own.
    collider._entry = nullptr;
    --collider.gameObject()->_physicsColliders;
    _impl->world.DestroyBody(entry->body);
    // Frees the entry; `entry` must not be used below this point.
    _impl->entries.erase(_impl->LowerBound(collider.serial()));
    // Collected first and called afterwards, since a callback may change the contact map during
    // the walk. The map's order gives creation order: for collider 5 the keys (2,5), (5,7), (5,9)
    // yield 2, 7, 9.
    std::vector<Collider2D*> others;
    for (auto it = _impl->contacts.begin(); it != _impl->contacts.end();) {
        const Impl::Contact& contact = it->second;
        if (contact.a == &collider || contact.b == &collider) {
            bool otherIsA = contact.b == &collider;
            if (otherIsA ? contact.toldA : contact.toldB) {
                others.push_back(otherIsA ? contact.a : contact.b);
            }
            it = _impl->contacts.erase(it);
        } else {
            ++it;
        }
    }
    for (Collider2D* other : others) {
        // An earlier exit call in this loop may have switched this one off.
        if (_impl->IsRegistered(*other)) {
            _impl->Deliver(*other, collider, false, true);
        }
    }
}

// A collider that is not registered needs no note, because Register reads all its fields afresh.
void PhysicsWorld::NoteChanged(const Collider2D& collider) {
    if (collider._entry != nullptr) {
        _impl->MarkPending(*collider._entry);
    }
}

void PhysicsWorld::NoteMoved(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (IsComponentKind<Collider2D>(*component)) {
            NoteChanged(static_cast<const Collider2D&>(*component));
        }
    }
}

void PhysicsWorld::SyncTransforms() {
    // They stay pending: the step still sweeps a Moving one from where the last step left it.
    for (Impl::Entry* entry : _impl->PendingEntries()) {
        // Leaves stepPose alone. A Moving collider synced from x = 0 to x = 3 stands at 3 for
        // queries, yet the next Step still sweeps it from 0 and meets the triggers between.
        _impl->Place(*entry, _impl->Wanted(*entry));
    }
}

void PhysicsWorld::Step() {
    // One Moving collider's path in this step. `steps` is its own count and may be smaller than
    // the shared number of sub-steps.
    struct Sweep {
        Impl::Entry* entry;
        Pose from;
        Pose to;
        int32_t steps;
    };
    std::vector<Sweep> sweeps;
    int32_t subSteps = 1;
    const std::vector<Impl::Entry*> due = _impl->PendingEntries();
    _impl->pending.clear();
    for (Impl::Entry* held : due) {
        Impl::Entry& entry = *held;
        entry.pending = false;
        // Comes first because it may change the kind and shape that the lines below read.
        Pose to = _impl->Wanted(entry);
        if (entry.kind == Collider2D::Body::Moving && !(to == entry.stepPose)) {
            // One sub-step for each smallest half extent travelled, rounded up: a circle of radius
            // 0.25 that moved 1.1 gives 4.4, so 5. A move of 10 gives 40, cut to 16 sub-steps of
            // 0.625 each. A pure turn has length 0 and takes one.
            b2Vec2 delta = to.position - entry.stepPose.position;
            float steps = std::ceil(delta.Length() / entry.shape.minExtent());
            // Compared as a float first: a step that is not a number, or too many, never reaches
            // the conversion to an integer.
            int32_t count =
                steps >= 1.0f ? static_cast<int32_t>(std::min(steps, static_cast<float>(kMaxSubSteps))) : 1;
            subSteps = std::max(subSteps, count);
            sweeps.push_back({&entry, entry.stepPose, to, count});
        } else {
            // Static colliders jump straight to their new pose, before the sub-steps, so swept
            // ones meet them there.
            _impl->Place(entry, to);
            // Nothing below moves it again in this step.
            entry.stepPose = entry.pose;
        }
    }
    // Contacts need a moving body; with none there and none left over, Box2D's step would
    // find nothing (and only walk every body).
    const bool canMeet = _impl->moving > 0 || _impl->world.GetContactCount() > 0;
    _impl->recording = true;
    // Skipping the loop leaves no body behind: canMeet is false only with no Moving collider, and
    // only those have sweeps.
    for (int32_t step = 1; canMeet && step <= subSteps; ++step) {
        for (const Sweep& sweep : sweeps) {
            // Each collider covers its path in its own number of steps and then waits. With 5
            // sub-steps and a count of 2 it stands halfway after the first and at its goal from
            // the second on.
            float t = std::min(1.0f, static_cast<float>(step) / static_cast<float>(sweep.steps));
            Pose pose{sweep.from.position + t * (sweep.to.position - sweep.from.position),
                      sweep.from.angle + t * (sweep.to.angle - sweep.from.angle)};
            // Uses the exact goal, because a rounded interpolation could differ from `wanted` and
            // keep the entry pending.
            if (step >= sweep.steps) {
                pose = sweep.to;
            }
            _impl->Place(*sweep.entry, pose);
        }
        size_t first = _impl->events.size();
        // Run for its contact search. The bodies have no velocity or gravity, so the time moves
        // nothing, and one iteration is enough because sensors give the solver nothing to resolve.
        _impl->world.Step(1.0f / 60.0f / static_cast<float>(subSteps), 1, 1);
        _impl->SortEventsFrom(first);
    }
    _impl->recording = false;
    // Taken from where the body really stands, since Place may have refused the goal.
    for (const Sweep& sweep : sweeps) {
        sweep.entry->stepPose = sweep.entry->pose;
    }
    for (Impl::Entry* entry : due) {
        if (!Impl::Settled(*entry)) {
            _impl->MarkPending(*entry);
        }
    }
    // Must stay last: callbacks may unregister colliders and so free entries that `due` and
    // `sweeps` point to. What they move or change is marked for the next step.
    _impl->DeliverEvents();
}

namespace {

// Box2D offers each fixture whose slightly enlarged bounds touch the query box, so `accept` has to
// make the exact shape test. A collider has one fixture, so it is found at most once.
class Collector : public b2QueryCallback {
  public:
    explicit Collector(std::function<bool(b2Fixture*)> accept) : _accept(std::move(accept)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (_accept(fixture)) {
            found.push_back(ColliderOf(fixture));
        }
        // Returning false would end the query at this fixture.
        return true;
    }
    std::vector<Collider2D*> found;

  private:
    std::function<bool(b2Fixture*)> _accept;
};

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vector2 point, uint32_t mask,
                                                       bool includeTriggers) const {
    b2Vec2 p(point.x, point.y);
    Collector collector([&](b2Fixture* fixture) {
        return Accepts(*ColliderOf(fixture), mask, includeTriggers) && fixture->TestPoint(p);
    });
    b2AABB box;
    // The small box just gives the tree an area to search; TestPoint decides, so it does not widen
    // the hit.
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    _impl->world.QueryAABB(&collector, box);
    SortBySerial(collector.found);
    return collector.found;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, uint32_t mask, bool includeTriggers) const {
    return Topmost(OverlapPointAll(point, mask, includeTriggers));
}

// A zero or negative radius is searched as 0.005. The circle is already in world coordinates,
// hence the identity transform.
std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, uint32_t mask,
                                                        bool includeTriggers) const {
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = std::max(kMinExtent, radius);
    b2Transform identity;
    identity.SetIdentity();
    Collector collector([&](b2Fixture* fixture) {
        return Accepts(*ColliderOf(fixture), mask, includeTriggers) &&
               b2TestOverlap(fixture->GetShape(), 0, &circle, 0, fixture->GetBody()->GetTransform(),
                             identity);
    });
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    _impl->world.QueryAABB(&collector, box);
    SortBySerial(collector.found);
    return collector.found;
}

std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vector2 center, Vector2 size, uint32_t mask,
                                                     bool includeTriggers) const {
    b2PolygonShape query = BoxShape(center, size);
    b2Transform identity;
    identity.SetIdentity();
    Collector collector([&](b2Fixture* fixture) {
        // b2TestOverlap counts the thin skin Box2D puts round polygons, so boxes with a tiny gap
        // between them can still overlap.
        return Accepts(*ColliderOf(fixture), mask, includeTriggers) &&
               b2TestOverlap(fixture->GetShape(), 0, &query, 0, fixture->GetBody()->GetTransform(), identity);
    });
    b2AABB box;
    query.ComputeAABB(&box, identity, 0);
    _impl->world.QueryAABB(&collector, box);
    SortBySerial(collector.found);
    return collector.found;
}

// Ignores layer and trigger flag. A collider that is switched off has no Box2D shape, so its
// bounds are compared instead.
bool PhysicsWorld::OverlapsBox(const Collider2D& collider, Vector2 center, Vector2 size) const {
    const Impl::Entry* entry = collider._entry;
    if (entry == nullptr) {
        return collider.bounds().Intersects({center, size});
    }
    b2PolygonShape query = BoxShape(center, size);
    b2Transform identity;
    identity.SetIdentity();
    return b2TestOverlap(entry->fixture->GetShape(), 0, &query, 0, entry->body->GetTransform(), identity);
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t mask,
                                   bool includeTriggers) const {
    RaycastHit2D hit;
    // An infinite distance passes and is cut to the world limit below; a NaN origin, direction or
    // distance returns an empty hit.
    if (!Sane(origin.x) || !Sane(origin.y) || !std::isfinite(direction.x) || !std::isfinite(direction.y) ||
        std::isnan(distance)) {
        return hit;
    }
    distance = std::min(distance, kWorldLimit);
    // Box2D's ray cast does not report a shape the ray starts in, so this is tested first. The
    // earliest created one wins, its normal is left at the default, and even a zero direction or
    // distance can hit this way.
    std::vector<Collider2D*> inside = OverlapPointAll(origin, mask, includeTriggers);
    if (!inside.empty()) {
        hit.collider = inside.front();
        hit.point = origin;
        return hit;
    }
    float length = direction.Magnitude();
    // Box2D requires a ray with some length, and the division below needs it too.
    if (length <= 0.0f || distance <= 0.0f) {
        return hit;
    }
    Vector2 unit = direction * (1.0f / length);
    b2Vec2 from(origin.x, origin.y);
    b2Vec2 to(origin.x + unit.x * distance, origin.y + unit.y * distance);

    class Closest : public b2RayCastCallback {
      public:
        Closest(uint32_t mask, bool includeTriggers) : _mask(mask), _includeTriggers(includeTriggers) {}
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* collider = ColliderOf(fixture);
            if (!Accepts(*collider, _mask, _includeTriggers)) {
                // Tells Box2D to ignore this fixture and carry on with the ray uncut; 0 would end
                // the cast.
                return -1.0f;
            }
            // Equal fractions go to the earlier created, whatever order the tree reports in.
            if (best == nullptr || fraction < bestFraction ||
                (fraction == bestFraction && collider->serial() < best->serial())) {
                best = collider;
                bestFraction = fraction;
                bestPoint = point;
                bestNormal = normal;
            }
            // Cuts the ray to this hit, so Box2D can pass over whatever lies further away.
            return fraction;
        }
        Collider2D* best = nullptr;
        float bestFraction = 1.0f;
        b2Vec2 bestPoint;
        b2Vec2 bestNormal;

      private:
        uint32_t _mask;
        bool _includeTriggers;
    };
    Closest closest(mask, includeTriggers);
    _impl->world.RayCast(&closest, from, to);
    if (closest.best != nullptr) {
        hit.collider = closest.best;
        hit.point = {closest.bestPoint.x, closest.bestPoint.y};
        hit.normal = {closest.bestNormal.x, closest.bestNormal.y};
        // The ray's end lies `distance` units away, so the fraction scales it directly: 0.25 of 20
        // is 5.
        hit.distance = closest.bestFraction * distance;
    }
    return hit;
}

// The last tie-break on serial makes the answer independent of the list's order. An empty list
// gives nullptr.
Collider2D* PhysicsWorld::Topmost(const std::vector<Collider2D*>& colliders) {
    Collider2D* best = nullptr;
    int32_t bestOrder = 0;
    float bestY = 0.0f;
    for (Collider2D* collider : colliders) {
        const SpriteRenderer* sprite = collider->gameObject()->GetComponentInParent<SpriteRenderer>();
        // A collider without a sprite counts as order 0, so it lies above sprites with a negative
        // order.
        int32_t order = sprite != nullptr ? sprite->sortingOrder : 0;
        float y = collider->gameObject()->position().y;
        bool above = best == nullptr || order > bestOrder || (order == bestOrder && y < bestY) ||
                     (order == bestOrder && y == bestY && collider->serial() > best->serial());
        if (above) {
            best = collider;
            bestOrder = order;
            bestY = y;
        }
    }
    return best;
}

Collider2D* PhysicsWorld::Tap(Vector2 point, uint32_t mask) {
    Collider2D* collider = OverlapPoint(point, mask, true);
    if (collider == nullptr) {
        return nullptr;
    }
    // Nearest first; the chain is taken before any call, so a callback that moves or destroys
    // objects changes only who is still switched on.
    std::vector<Ref<GameObject>> chain;
    // Held through Ref because a callback may destroy an object further up the chain; Get is asked
    // again when its turn comes.
    for (GameObject* object = collider->gameObject(); object != nullptr; object = object->parent()) {
        chain.emplace_back(object);
    }
    for (const Ref<GameObject>& ref : chain) {
        GameObject* object = ref.Get();
        // The size and the active state are read again before each component, as a tap may add or
        // remove components or switch the object off. Parents still get their turn afterwards.
        for (size_t i = 0;
             object != nullptr && i < object->components().size() && object->activeInHierarchy(); ++i) {
            Component* component = object->components()[i].get();
            if (component->isActiveAndEnabled()) {
                component->OnTap();
            }
        }
    }
    return collider;
}

int32_t PhysicsWorld::colliderCount() const {
    return static_cast<int32_t>(_impl->entries.size());
}

// Counts the trigger pairs held for enter and exit calls, not Box2D's own contacts, which also
// include pairs that are merely close.
int32_t PhysicsWorld::contactCount() const {
    return static_cast<int32_t>(_impl->contacts.size());
}

// Looks up the current engine on each call, so no reference to an earlier engine's world is kept.
PhysicsWorld& Physics2D::world() {
    return Engine::Current().physics();
}

}  // namespace morvale::platform
