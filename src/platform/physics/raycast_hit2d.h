#pragma once

#include "platform/vector.h"

namespace morvale::platform {

class Collider2D;

// The first collider a ray met; `collider` is nullptr when it met none.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace morvale::platform
