#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale::platform::ui {
class Label;
}

namespace morvale {

class PopupManager;

// A short line that says why the game refused what the player just tried ("Build between
// waves"): shown for a moment where the finger was, kept on the screen, with a small shake and
// the refuse sound. One for the game scene's interface.
class UIRefusal : public platform::Component {
  public:
    static platform::Ref<UIRefusal> Instance;
    // Real seconds the line stays; the shake takes the first ones.
    static constexpr float kShownSeconds = 1.6f;
    static constexpr float kShakeSeconds = 0.3f;

    // Builds the hidden line under the canvas object.
    static UIRefusal* Create(platform::GameObject& canvasObject, PopupManager& manager);

    // Says it at a point of the screen (pixels, as the pointer reports them), or at a point of
    // the world (the tower tapped). Nothing without the interface.
    static void AtScreen(const std::string& text, platform::Vector2 screen);
    static void AtWorld(const std::string& text, platform::Vector3 world);

    platform::Ref<platform::ui::Label> textRefusal;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Show(const std::string& text, platform::Vector2 canvasPoint);
    bool IsShown() const;
    const std::string& text() const;

  private:
    void Place(float shake);

    platform::Vector2 _point;
    float _shownAt = 0.0f;
};

}  // namespace morvale
