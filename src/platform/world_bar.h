#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ui/ui_types.h"
#include "platform/vector.h"

namespace morvale::platform {

// A bar drawn in the world, centred on its object: health bars, build progress, ability
// charge. The filled part grows from the left by `fillAmount` (0 to 1). It takes part in the
// sprites' draw order (see SpriteRenderer); its default order puts it above the battlefield.
class WorldBar : public Component {
  public:
    float fillAmount = 1.0f;
    // World units.
    Vector2 size{0.8f, 0.1f};
    ui::Color fillColor{0x4C, 0xC3, 0x6A, 255};
    ui::Color backColor{0x1F, 0x27, 0x33, 255};
    int32_t sortingOrder = 100;
};

}  // namespace morvale::platform
