/*
 * Places an element in four anchor-based steps: the anchors mark out a span of the parent, the
 * size delta and the offset adjust it, the local scale resizes it about the pivot, and
 * `keepInside` may then shrink and move the result. The public fields are inputs only; `Compute`
 * turns them into the stored rectangle and scale. It takes the parent's finished rectangle and
 * scale, so parents have to be computed before their children.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/game_object.h"

namespace morvale::platform::ui {

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 200 wide, the width becomes 200 - 40 = 160 and the
    // centre moves by -10 to 90, so the left edge lands on 10.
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
    // The local scale is left out here, so the pivot keeps its place while a popup scales and only
    // the edges move.
    const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x * parentScale;
    const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y * parentScale;
    const Vector3 own = gameObject() != nullptr ? gameObject()->localScale() : Vector3{1.0f, 1.0f, 1.0f};
    width *= own.x;
    height *= own.y;
    _rect = {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
    _scale = parentScale * own.x;
    if (keepInside) {
        FitInside(parent, parentScale);
    }
    return _rect;
}

void RectTransform::FitInside(const Rect& parent, float parentScale) {
    const float margin = insideMargin * parentScale;
    // The room is at least one unit each way, which keeps the shrink factors above zero when the
    // margins use up the parent.
    const Rect room{parent.x + margin, parent.y + margin, std::max(parent.width - 2.0f * margin, 1.0f),
                    std::max(parent.height - 2.0f * margin, 1.0f)};
    float fit = 1.0f;
    if (_rect.width > room.width) {
        fit = room.width / _rect.width;
    }
    if (_rect.height > room.height) {
        fit = std::min(fit, room.height / _rect.height);
    }
    if (fit < 1.0f) {
        // The pivot point is worked out from the old size, so it has to be read before the size
        // changes.
        const float pivotX = _rect.x + _rect.width * pivot.x;
        const float pivotY = _rect.y + _rect.height * pivot.y;
        _rect.width *= fit;
        _rect.height *= fit;
        _rect.x = pivotX - _rect.width * pivot.x;
        _rect.y = pivotY - _rect.height * pivot.y;
        _scale *= fit;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    _rect.x = std::clamp(_rect.x, room.x, std::max(room.x, room.xMax() - _rect.width));
    _rect.y = std::clamp(_rect.y, room.y, std::max(room.y, room.yMax() - _rect.height));
}

}  // namespace morvale::platform::ui
