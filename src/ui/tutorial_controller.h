#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "meta/tutorial_step.h"
#include "meta/tutorial_view.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Image;
class Label;
class RectTransform;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

// The tutorial's panel: the character's face, the step's translated text, a finish button for the
// steps that only tell something, and the pointers: a finger over the battlefield (a spot, the
// tower) and one over the interface (the tower popup's plus and sniper buttons, the wave button).
class TutorialController : public TutorialView {
  public:
    // Builds the hidden panel under the canvas object and the battlefield pointer in the scene.
    static TutorialController* Create(platform::GameObject& canvasObject);

    // Canvas units from the edge to the frame's near side: below, it clears the bottom bar;
    // above, the top bar and the wave's banner.
    static constexpr float kBottomOffset = 150.0f;
    static constexpr float kTopOffset = 450.0f;

    platform::Ref<platform::ui::Image> characterFace;
    std::array<std::string_view, 3> faces;
    platform::Ref<platform::ui::Label> description;
    platform::Ref<platform::GameObject> buttonFinish;
    platform::Ref<platform::GameObject> pointerUI;
    platform::Ref<platform::GameObject> pointerGame;
    platform::Ref<platform::GameObject> tutorialContainer;
    // The controls the pointers are moved to, set by whoever builds them.
    platform::Ref<platform::ui::RectTransform> towerWorkerPlus;
    platform::Ref<platform::ui::RectTransform> buttonStartWave;
    platform::Ref<platform::ui::RectTransform> towerSniper;

    const std::optional<TutorialStep>& step() const { return _step; }
    int32_t curTarget() const { return _curTarget; }
    bool IsShown() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Setup(const TutorialStep& step) override;
    void SetTranslations();
    void UpdatePosition(TutorialPosition position);
    void PlacePointer();
    void IncTarget() override;
    void DecreaseTarget() override;
    void SetTargetStep(int32_t targetStep) override;
    void HideTutorial() override;
    void FinishStep();

  private:
    void FollowUITarget();
    void KeepClearOfGameTarget();

    std::optional<TutorialStep> _step;
    int32_t _curTarget = 0;
    // The interface control the UI pointer follows (it may move, as a popup opens).
    platform::Ref<platform::ui::RectTransform> _uiTarget;
    // The target is a control of a popup the step explains: the frame keeps to the other half
    // of the screen, so it covers neither the control nor its row of the popup.
    bool _awayFromTarget = false;
};

}  // namespace morvale
