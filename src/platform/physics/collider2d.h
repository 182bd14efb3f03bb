#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/physics/bounds2d.h"
#include "platform/physics/physics_layers.h"
#include "platform/vector.h"

namespace morvale::platform {

// A box or circle on its object, in the object's space: it follows the object's world
// position, rotation (boxes) and scale. Set the fields before the object wakes, or at any
// time: the physics stage of the next frame picks up every change.
//
// While it is enabled on an active object it takes part in contacts, queries and taps. A
// trigger reports contacts to the components of both objects (OnTriggerEnter2D once when
// the contact begins, OnTriggerExit2D once when it ends); two plain colliders report nothing.
//
// Contacts need one side to move: give anything that moves and must meet triggers (enemies,
// projectiles, workers) `body = Body::Moving`. Two `Static` colliders never meet each other,
// even when one is a trigger; queries and the path-finding graph see both kinds.
class Collider2D : public Component {
  public:
    enum class Shape { Box, Circle };
    enum class Body { Static, Moving };

    Collider2D();

    Shape shape = Shape::Box;
    Body body = Body::Static;
    Vector2 offset;
    // Full width and height of a box.
    Vector2 size{1.0f, 1.0f};
    // Radius of a circle.
    float radius = 0.5f;
    bool isTrigger = false;
    PhysicsLayer layer = PhysicsLayer::Default;
    // The layers this collider makes contacts with; a pair meets only when each side's mask
    // holds the other's layer (enemies need not hear of each other, say). Queries ignore it.
    uint32_t contactMask = PhysicsLayers::kAll;

    // The world rectangle around the shape, from the object's transform as it is now.
    Bounds2D bounds() const;
    // The world centre of the shape.
    Vector2 worldCenter() const;
    bool OverlapPoint(Vector2 point) const;

    // Creation order, for ties that must not depend on addresses.
    uint64_t serial() const { return _serial; }

    void OnEnable() final;
    void OnDisable() final;

  private:
    uint64_t _serial;
};

}  // namespace morvale::platform
