#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale::platform {
class GameObject;
class SimulatedAdService;
namespace ui {
class Image;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class PopupManager;

// What the simulated advertisement shows while it plays: a full-screen card with the
// advertisement sign, the seconds left, a bar running down and a close button that ends it early
// (and pays nothing). It covers the whole interface, so nothing behind it can be pressed.
class UIAdPlaceholder : public platform::Component {
  public:
    static UIAdPlaceholder* Create(platform::GameObject& canvasObject, PopupManager& manager);

    platform::Ref<platform::GameObject> screen;
    platform::Ref<platform::ui::Label> textSeconds;
    platform::Ref<platform::ui::Image> fillProgress;

    void LateUpdate() override;
    void CloseAd();
    // Shows the placeholder as it looks with that many seconds left, with no advertisement (the
    // gallery's picture); none ends it.
    void Preview(std::optional<double> secondsLeft);

  private:
    void ShowCountdown(double secondsLeft);

    std::optional<double> _preview;

    // The service behind the advertisement manager, when it is the simulated one.
    static platform::SimulatedAdService* Service();
};

}  // namespace morvale
