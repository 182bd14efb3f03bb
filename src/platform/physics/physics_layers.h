#pragma once

#include <cstdint>

namespace morvale::platform {

// The collision layers of the battlefield. A collider sits on one layer; queries, the tap and
// the path-finding graph take a mask of layers (PhysicsLayers::Mask).
enum class PhysicsLayer : int32_t {
    Default = 0,
    Obstacle = 1,
    Spot = 2,
    Building = 3,
    Wall = 4,
    Worker = 5,
    Enemy = 6,
    FlyingEnemy = 7,
    Projectile = 8,
    Loot = 9,
    TowerRange = 10,
    Ground = 11,
};

namespace PhysicsLayers {

// Box2D filters on 16 bits, so there are at most 16 layers.
inline constexpr int32_t kCount = 16;

constexpr uint32_t Mask(PhysicsLayer layer) {
    return 1u << static_cast<uint32_t>(layer);
}
template <class... Layers>
constexpr uint32_t Mask(PhysicsLayer first, Layers... rest) {
    return Mask(first) | Mask(rest...);
}

inline constexpr uint32_t kAll = 0xFFFFu;
inline constexpr uint32_t kNone = 0u;
// What walking figures cannot cross: the path-finding graph blocks nodes these cover.
// What a finger can tap: everything but the invisible tower ranges and shots in flight.
inline constexpr uint32_t kTappable = kAll & ~Mask(PhysicsLayer::TowerRange, PhysicsLayer::Projectile);
inline constexpr uint32_t kWalkBlocking =
    Mask(PhysicsLayer::Obstacle, PhysicsLayer::Building, PhysicsLayer::Wall);

}  // namespace PhysicsLayers

}  // namespace morvale::platform
