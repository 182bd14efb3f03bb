#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/physics/bounds2d.h"
#include "platform/physics/physics_layers.h"
#include "platform/vector.h"

namespace morvale::platform {

struct ColliderEntry;

// A box or circle on its object, in the object's space: it follows the object's world
// position, rotation (boxes) and scale. Set its shape before the object wakes, or at any time:
// the physics stage of the next frame picks up every change (the setters tell it, and a move
// of the object or of a parent does too, so colliders that stay put cost the stage nothing).
//
// While it is enabled on an active object it takes part in contacts, queries and taps. A
// trigger reports contacts to the components of both objects (OnTriggerEnter2D once when
// the contact begins, OnTriggerExit2D once when it ends); two plain colliders report nothing.
//
// Contacts need one side to move: give anything that moves and must meet triggers (enemies,
// projectiles, workers) the body `Body::Moving`. Two `Static` colliders never meet each other,
// even when one is a trigger; queries and the path-finding graph see both kinds.
class Collider2D : public Component {
  public:
    enum class Shape { Box, Circle };
    enum class Body { Static, Moving };

    Collider2D();

    Shape shape() const { return _shape; }
    void SetShape(Shape shape) { Change(_shape, shape); }
    Body body() const { return _body; }
    void SetBody(Body body) { Change(_body, body); }
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 offset) { Change(_offset, offset); }
    // Full width and height of a box.
    Vector2 size() const { return _size; }
    void SetSize(Vector2 size) { Change(_size, size); }
    // Radius of a circle.
    float radius() const { return _radius; }
    void SetRadius(float radius) { Change(_radius, radius); }
    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger) { Change(_isTrigger, isTrigger); }
    PhysicsLayer layer() const { return _layer; }
    void SetLayer(PhysicsLayer layer) { Change(_layer, layer); }
    // The layers this collider makes contacts with; a pair meets only when each side's mask
    // holds the other's layer (enemies need not hear of each other, say). Queries ignore it.
    uint32_t contactMask() const { return _contactMask; }
    void SetContactMask(uint32_t mask) { Change(_contactMask, mask); }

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
    friend class PhysicsWorld;

    template <class T>
    void Change(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            Changed();
        }
    }
    // Tells the physics world, while it holds this collider, to look at it again.
    void Changed();

    uint64_t _serial;
    // The physics world's record of it while it is enabled.
    ColliderEntry* _entry = nullptr;
    Shape _shape = Shape::Box;
    Body _body = Body::Static;
    Vector2 _offset;
    Vector2 _size{1.0f, 1.0f};
    float _radius = 0.5f;
    bool _isTrigger = false;
    PhysicsLayer _layer = PhysicsLayer::Default;
    uint32_t _contactMask = PhysicsLayers::kAll;
};

}  // namespace morvale::platform
