#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/ui/ui_types.h"
#include "platform/vector.h"

namespace morvale::platform {

// Shows one sprite, by its visual id, centred on its object's position, turned and scaled
// with the object's transform.
//
// Draw order: lower `sortingOrder` first; within one order, objects higher up the strip
// first, so that what stands lower on the screen (nearer the viewer under the slight
// top-down tilt) covers what stands behind it; then in creation order.
//
// Size: the art's own size at kPixelsPerUnit (an SVG 100 wide is one world unit wide),
// unless `size` is set (world units, both above zero).
class SpriteRenderer : public Component {
  public:
    static constexpr float kPixelsPerUnit = 100.0f;

    std::string sprite;
    bool flipX = false;
    bool flipY = false;
    int32_t sortingOrder = 0;
    // Multiplies the art's colours; its alpha fades the sprite.
    ui::Color color;
    Vector2 size;
};

}  // namespace morvale::platform
