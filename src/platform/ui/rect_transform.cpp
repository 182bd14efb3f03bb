#include "platform/ui/rect_transform.h"

#include "platform/game_object.h"

namespace morvale::platform::ui {

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

void RectTransform::Place(Vector2 anchor, Vector2 pivotPoint, Vector2 position, Vector2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotPoint;
    anchoredPosition = position;
    sizeDelta = size;
}

const Rect& RectTransform::Compute(const Rect& parent, float parentScale) {
    const float minX = parent.x + anchorMin.x * parent.width;
    const float maxX = parent.x + anchorMax.x * parent.width;
    const float minY = parent.y + anchorMin.y * parent.height;
    const float maxY = parent.y + anchorMax.y * parent.height;
    float width = (maxX - minX) + sizeDelta.x * parentScale;
    float height = (maxY - minY) + sizeDelta.y * parentScale;
    const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x * parentScale;
    const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y * parentScale;
    const Vector3 own = gameObject() != nullptr ? gameObject()->localScale() : Vector3{1.0f, 1.0f, 1.0f};
    width *= own.x;
    height *= own.y;
    _rect = {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
    _scale = parentScale * own.x;
    return _rect;
}

}  // namespace morvale::platform::ui
