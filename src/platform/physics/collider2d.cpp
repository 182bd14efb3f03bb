/*
 * Works out a collider's world shape from its object's transform and keeps the physics world
 * informed. Nothing is cached here: each query reads position, rotation and scale anew. Enabling
 * registers the collider, disabling removes it, and setters report changes in between.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/physics_world.h"

namespace morvale::platform {

namespace {

// Atomic, so colliders built on different threads still get distinct numbers.
std::atomic<uint64_t> nextSerial{1};

Vector2 Rotate(Vector2 v, float degrees) {
    float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Collider2D::Collider2D() : _serial(nextSerial.fetch_add(1)) {}

Vector2 Collider2D::worldCenter() const {
    Vector3 position = gameObject()->position();
    Vector3 scale = gameObject()->lossyScale();
    // Scale comes before rotation: offset (1, 0) with scale (2, 1) and a turn of 90 degrees
    // becomes (2, 0), then (0, 2).
    Vector2 scaledOffset{_offset.x * scale.x, _offset.y * scale.y};
    Vector2 turned = Rotate(scaledOffset, gameObject()->rotationZ());
    return {position.x + turned.x, position.y + turned.y};
}

Bounds2D Collider2D::bounds() const {
    Vector3 scale = gameObject()->lossyScale();
    Vector2 center = worldCenter();
    if (_shape == Shape::Circle) {
        // A circle stays a circle under uneven scale, taking the larger factor; the sign of a
        // mirrored scale is dropped.
        float r = _radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return {center, {2.0f * r, 2.0f * r}};
    }
    float halfX = _size.x * 0.5f * std::fabs(scale.x);
    float halfY = _size.y * 0.5f * std::fabs(scale.y);
    float radians = gameObject()->rotationZ() * std::numbers::pi_v<float> / 180.0f;
    float c = std::fabs(std::cos(radians));
    float s = std::fabs(std::sin(radians));
    // Grows the rectangle to hold the turned box: a 4 by 2 box at 90 degrees gives 2 by 4.
    return {center, {2.0f * (halfX * c + halfY * s), 2.0f * (halfX * s + halfY * c)}};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    Vector2 center = worldCenter();
    Vector3 scale = gameObject()->lossyScale();
    if (_shape == Shape::Circle) {
        float r = _radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        float dx = point.x - center.x;
        float dy = point.y - center.y;
        return dx * dx + dy * dy <= r * r;
    }
    // Turning the point back by the object's angle allows a plain comparison with the unrotated
    // half sizes.
    Vector2 local = Rotate(point - center, -gameObject()->rotationZ());
    return std::fabs(local.x) <= _size.x * 0.5f * std::fabs(scale.x) &&
           std::fabs(local.y) <= _size.y * 0.5f * std::fabs(scale.y);
}

void Collider2D::OnEnable() {
    Engine::Current().physics().Register(*this);
}

void Collider2D::OnDisable() {
    Engine::Current().physics().Unregister(*this);
}

void Collider2D::Changed() {
    if (isActiveAndEnabled()) {
        Engine::Current().physics().NoteChanged(*this);
    }
}

}  // namespace morvale::platform
