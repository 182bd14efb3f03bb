/*
 * Turns a pointer position into a value and the value back into anchors for the fill and the
 * handle. Presses and drags take the same path through `SetFromPoint` and `SetValue`, which limits
 * the value and reports real changes; `Arrange` later reads the value as a fraction of the range.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace morvale::platform::ui {

float Slider::Clamp(float value) const {
    // The limits may be given in reverse order, but std::clamp needs the lower one first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // Only NaN differs from itself. It would pass through the clamp and then count as a change on
    // every call.
    if (!(value == value)) {
        value = low;
    }
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    const float clamped = Clamp(value);
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamp(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) {
        return 0.0f;
    }
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnPointerDown(Vector2 canvasPoint) {
    SetFromPoint(canvasPoint);
}

void Slider::OnDrag(Vector2 canvasPoint) {
    SetFromPoint(canvasPoint);
}

void Slider::SetFromPoint(Vector2 point) {
    const RectTransform* own = rectTransform();
    if (!IsInteractable() || own == nullptr) {
        return;
    }
    const Rect& rect = own->rect();
    float t = 0.0f;
    switch (direction) {
        case Direction::LeftToRight:
            t = rect.width > 0.0f ? (point.x - rect.x) / rect.width : 0.0f;
            break;
        case Direction::RightToLeft:
            t = rect.width > 0.0f ? (rect.xMax() - point.x) / rect.width : 0.0f;
            break;
        // Canvas y grows downwards, so an upward slider measures from the bottom edge, `yMax`.
        case Direction::BottomToTop:
            t = rect.height > 0.0f ? (rect.yMax() - point.y) / rect.height : 0.0f;
            break;
        case Direction::TopToBottom:
            t = rect.height > 0.0f ? (point.y - rect.y) / rect.height : 0.0f;
            break;
    }
    // A range of 10 to 20 pressed at a quarter gives 12.5, or 13 with `wholeNumbers`. Points
    // beyond the ends give the end values.
    SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::Arrange(RectTransform&) {
    const float t = normalizedValue();
    Vector2 min{0.0f, 0.0f};
    Vector2 max{1.0f, 1.0f};
    Vector2 at{t, 0.5f};
    switch (direction) {
        case Direction::LeftToRight:
            max.x = t;
            break;
        case Direction::RightToLeft:
            // At a fraction of 0.25 the fill spans 0.75 to 1 and the handle sits at 0.75.
            min.x = 1.0f - t;
            at.x = 1.0f - t;
            break;
        case Direction::BottomToTop:
            min.y = 1.0f - t;
            at = {0.5f, 1.0f - t};
            break;
        case Direction::TopToBottom:
            max.y = t;
            at = {0.5f, t};
            break;
    }
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchors(min, max);
        // With no size delta the fill covers exactly its anchored span.
        fill->sizeDelta = {0.0f, 0.0f};
        fill->anchoredPosition = {0.0f, 0.0f};
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Equal anchors let the handle keep its own size.
        handle->SetAnchors(at, at);
        handle->pivot = {0.5f, 0.5f};
        handle->anchoredPosition = {0.0f, 0.0f};
    }
}

}  // namespace morvale::platform::ui
