#pragma once

#include <cstdint>

#include "platform/color.h"
#include "platform/component.h"

namespace morvale::platform {

// A disc with a rim drawn in the world around its object: a tower's range. It takes part in
// the sprites' draw order (see SpriteRenderer); its default order puts it on the ground,
// under the buildings.
class WorldCircle : public Component {
  public:
    // World units; the object's scale does not change it.
    float radius = 1.0f;
    Color fillColor = Color::FromHex(0xEAF2F5, 0.12f);
    Color rimColor = Color::FromHex(0xEAF2F5, 0.55f);
    // World units.
    float rimWidth = 0.04f;
    int32_t sortingOrder = 1;
};

}  // namespace morvale::platform
