#pragma once

#include "platform/ref.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace morvale::platform::ui {

class RectTransform;

// A value between `minValue` and `maxValue`, shown by a fill element that grows from the start
// and a handle at the value. A press or drag along it sets the value while it is interactable;
// a progress bar is a slider that is not.
class Slider : public Selectable, public LayoutController {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    // Stretched from the start to the value.
    Ref<RectTransform> fillRect;
    // Centred on the value.
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;

    void OnPointerDown(Vector2 canvasPoint) override;
    void OnDrag(Vector2 canvasPoint) override;
    void Arrange(RectTransform& own) override;

  private:
    float Clamp(float value) const;
    void SetFromPoint(Vector2 canvasPoint);

    float _value = 0.0f;
};

}  // namespace morvale::platform::ui
