#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/ui_types.h"

namespace morvale::platform::ui {

class Graphic;
class RectTransform;

// An element the player presses: a button, a switch, a slider, a drop-down. It takes presses
// only while `interactable`. Its look follows its state: the target graphic is tinted by the
// colour of the state (hovered, pressed, disabled), and the renderer draws a pressed element
// slightly sunk.
class Selectable : public Component {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    // The graphic tinted by the state; none tints nothing.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{235, 235, 235, 255};
    Color pressedColor{190, 190, 190, 255};
    Color disabledColor{140, 140, 140, 200};

    // Interactable, and no canvas group over it says otherwise.
    bool IsInteractable() const;
    State state() const;
    Color stateColor() const;
    RectTransform* rectTransform() const;
    bool isPressed() const { return _pressed; }
    bool isHovered() const { return _hovered; }

    // The pointer's life on the element, from the event system.
    virtual void OnPointerDown(Vector2 canvasPoint) { (void)canvasPoint; }
    virtual void OnDrag(Vector2 canvasPoint) { (void)canvasPoint; }
    // A press released over the element it began on.
    virtual void OnClick() {}

    void OnDisable() override;

    // Set by the event system as the pointer comes, presses and goes.
    void SetPointerHovered(bool hovered) { _hovered = hovered; }
    void SetPointerPressed(bool pressed) { _pressed = pressed; }

  private:
    bool _pressed = false;
    bool _hovered = false;
};

}  // namespace morvale::platform::ui
