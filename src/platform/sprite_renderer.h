#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"

namespace morvale::platform {

// Shows one sprite, by its visual id, at its object's position.
class SpriteRenderer : public Component {
  public:
    std::string sprite;
    bool flipX = false;
    int32_t sortingOrder = 0;
};

}  // namespace morvale::platform
