#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bounds2d.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/raycast_hit2d.h"
#include "platform/vector.h"

namespace morvale::platform {

class Collider2D;
class GameObject;

// The 2D physics of one engine (Box2D underneath, no gravity, no forces: colliders go where
// their objects are). The engine owns it and runs Step in the physics stage of every frame,
// before input and Update; reach it through Engine::physics() or Physics2D.
//
// Contacts. Step moves the colliders to their objects' transforms and then delivers the trigger
// contacts that began and ended, in the order they happened and, at the same moment, in the
// creation order of the colliders; each call goes to the components of the earlier-made
// collider's object first, then to the other's. A pair meets when one side is a trigger and
// each side's contactMask holds the other's layer. A Moving collider that went further than
// about half its own size in one frame is swept in sub-steps (up to 16), so a fast
// projectile meets every trigger on its way (and may enter and leave it in the same frame).
// A collider that is switched off or destroyed leaves its contacts at once: the other side
// hears OnTriggerExit2D right then, its own side (being off) does not. A side hears an exit
// only for an enter it heard. Callbacks may switch off, destroy or create anything; a contact
// whose side is gone is not reported again.
//
// Queries see colliders where the last Step (or SyncTransforms) put them, plus those enabled
// since. They take a layer mask and whether triggers count; results come in creation order.
class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics stage: sync from the transforms, find contacts, deliver trigger calls. Only
    // colliders whose object moved or whose fields changed since are looked at, and Box2D is
    // stepped only while something can meet: a Moving collider, or a contact to end.
    void Step();
    // Moves every collider to its object's transform now, without delivering contacts; for
    // queries right after something moved in the same frame.
    void SyncTransforms();

    // Every collider whose shape holds the point.
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t mask = PhysicsLayers::kAll,
                                             bool includeTriggers = true) const;
    // The topmost collider under the point (see Topmost), or nullptr.
    Collider2D* OverlapPoint(Vector2 point, uint32_t mask = PhysicsLayers::kAll,
                             bool includeTriggers = true) const;
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                              uint32_t mask = PhysicsLayers::kAll,
                                              bool includeTriggers = true) const;
    // An axis-aligned box by centre and full size.
    std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, uint32_t mask = PhysicsLayers::kAll,
                                           bool includeTriggers = true) const;
    // The first collider along the ray within `distance` (direction need not be unit length).
    // A ray starting inside a collider hits it at distance 0.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                         uint32_t mask = PhysicsLayers::kAll, bool includeTriggers = true) const;
    // Whether the collider's shape overlaps the axis-aligned box.
    bool OverlapsBox(const Collider2D& collider, Vector2 center, Vector2 size) const;

    // The topmost of these colliders as the player sees them: the higher sorting order of the
    // sprite on the collider's object (or its nearest parent with one; 0 when none), then the
    // lower world y (drawn in front), then the later created.
    static Collider2D* Topmost(const std::vector<Collider2D*>& colliders);

    // A tap at a world point: the topmost collider under it (layers in `mask`, triggers too)
    // is the one tapped. OnTap goes to every enabled component of its object and then of each
    // of its parents, nearest first, so a building hears taps on the collider of any of its
    // parts. Returns that collider (valid until the end of the frame), or nullptr when the tap
    // met nothing.
    Collider2D* Tap(Vector2 point, uint32_t mask = PhysicsLayers::kTappable);

    // Colliders switched on now (for tests and tools).
    int32_t colliderCount() const;
    int32_t contactCount() const;

  private:
    friend class Collider2D;
    friend class GameObject;
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    // The collider's fields changed; the object (or one above it) moved, and it holds colliders.
    void NoteChanged(const Collider2D& collider);
    void NoteMoved(const GameObject& object);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// The engine's physics world through short static calls, for game code.
class Physics2D {
  public:
    static PhysicsWorld& world();
    static Collider2D* OverlapPoint(Vector2 point, uint32_t mask = PhysicsLayers::kAll,
                                    bool includeTriggers = true) {
        return world().OverlapPoint(point, mask, includeTriggers);
    }
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     uint32_t mask = PhysicsLayers::kAll,
                                                     bool includeTriggers = true) {
        return world().OverlapCircleAll(center, radius, mask, includeTriggers);
    }
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                uint32_t mask = PhysicsLayers::kAll, bool includeTriggers = true) {
        return world().Raycast(origin, direction, distance, mask, includeTriggers);
    }
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t mask = PhysicsLayers::kAll,
                                                    bool includeTriggers = true) {
        return world().OverlapPointAll(point, mask, includeTriggers);
    }
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size,
                                                  uint32_t mask = PhysicsLayers::kAll,
                                                  bool includeTriggers = true) {
        return world().OverlapBoxAll(center, size, mask, includeTriggers);
    }
    static Collider2D* Tap(Vector2 point, uint32_t mask = PhysicsLayers::kTappable) {
        return world().Tap(point, mask);
    }
};

}  // namespace morvale::platform
