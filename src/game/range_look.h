#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale::platform {
class SpriteRenderer;
}

namespace morvale {

// Keeps a tower's range ring light: strong while the tower's popup is open on it, faint for
// every other tower, so the rings of a grown base do not clutter the field. Sits on the ring's
// object (the tower's shooting area); whether rings show at all stays the tower's and the
// settings' business.
class RangeLook : public platform::Component {
  public:
    static constexpr uint8_t kFaint = 90;

    void LateUpdate() override;

  private:
    // Found once (again only when gone).
    platform::Ref<platform::SpriteRenderer> _ring;
};

}  // namespace morvale
