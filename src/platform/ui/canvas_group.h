#pragma once

#include "platform/component.h"

namespace morvale::platform::ui {

// Settings for an element and everything under it: a popup fading in or out changes `alpha`,
// and while it closes it stops taking presses (`interactable` false) or lets taps through to
// what lies beneath (`blocksRaycasts` false). Groups inside groups multiply their alpha.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether the groups over an object allow presses on it.
    static bool AllowsPresses(const GameObject& object);
};

}  // namespace morvale::platform::ui
