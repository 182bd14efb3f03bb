/*
 * Derives an element's state and tint on demand from two pointer flags and from whether it may be
 * pressed, so no stored state can go stale. Being disabled wins over the pointer, and pressing
 * wins over hovering.
 */
#include "platform/ui/selectable.h"

#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace morvale::platform::ui {

bool Selectable::IsInteractable() const {
    return interactable && (gameObject() == nullptr || CanvasGroup::AllowsPresses(*gameObject()));
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    // A press dragged off the element looks normal, and looks pressed again once the pointer
    // returns.
    if (_pressed && _hovered) {
        return State::Pressed;
    }
    if (_hovered) {
        return State::Highlighted;
    }
    return State::Normal;
}

Color Selectable::stateColor() const {
    switch (state()) {
        case State::Normal:
            return normalColor;
        case State::Highlighted:
            return highlightedColor;
        case State::Pressed:
            return pressedColor;
        case State::Disabled:
            return disabledColor;
    }
    return normalColor;
}

RectTransform* Selectable::rectTransform() const {
    return gameObject() != nullptr ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

void Selectable::OnDisable() {
    // Cleared so that an element enabled again does not start with an old hover or press.
    _pressed = false;
    _hovered = false;
}

}  // namespace morvale::platform::ui
