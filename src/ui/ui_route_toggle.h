#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

// The switch of the route preview on the wave button: a press shows or hides the coming wave's
// route on the battlefield and keeps the choice in the interface settings. Its face is dark
// while the route shows, faint with a dimmed picture while it does not.
class UIRouteToggle : public platform::Component {
  public:
    // The switch, at the right end of `host` (the wave button, which it takes no taps from
    // but its own).
    static UIRouteToggle* Create(platform::GameObject& host);

    platform::Ref<platform::ui::Button> button;
    platform::Ref<platform::ui::Image> face;
    platform::Ref<platform::ui::Image> picture;

    void Toggle();
    void OnEnable() override;
    // The settings popup switches the same setting.
    void LateUpdate() override;

  private:
    void ShowState();
    bool _shown = true;
};

}  // namespace morvale
