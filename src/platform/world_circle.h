#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ui/ui_types.h"

namespace morvale::platform {

// A ring drawn in the world around its object, filled if asked: a tower's range. It takes
// part in the sprites' draw order (see SpriteRenderer); its default order puts it on the
// ground, under the buildings. A fill covers many pixels: the software renderer pays for
// every one, so the default is an opaque rim alone.
class WorldCircle : public Component {
  public:
    // World units; the object's scale does not change it.
    float radius = 1.0f;
    ui::Color fillColor{0xEA, 0xF2, 0xF5, 0};
    ui::Color rimColor{0xEA, 0xF2, 0xF5, 255};
    // World units.
    float rimWidth = 0.03f;
    // The share of the ring drawn, clockwise from the top: 1 the whole ring, 0.25 its first
    // quarter (a cool-down filling up).
    float fillAmount = 1.0f;
    int32_t sortingOrder = 1;
};

}  // namespace morvale::platform
