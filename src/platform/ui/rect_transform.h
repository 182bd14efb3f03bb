#pragma once

#include "platform/component.h"
#include "platform/ui/ui_types.h"
#include "platform/vector.h"

namespace morvale::platform::ui {

// The rectangle of an interface element, placed inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle, (0, 0) its top-left and (1, 1) its bottom-right
// corner. When both anchors of an axis are equal the element keeps its size (`sizeDelta`) and sits
// at `anchoredPosition` from the anchor; when they differ the element stretches with the parent and
// `sizeDelta` is what it adds to the anchored span (negative to inset). The pivot is the point of
// the element (again in fractions, (0.5, 0.5) its centre) that `anchoredPosition` places, and the
// point about which the object's local scale shrinks or grows the element with its children
// (opening popups scale up from it).
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    // Kept inside the parent's rectangle, `insideMargin` from its edges: an element larger than
    // that room shrinks about its pivot with its children (as a local scale would), and one that
    // reaches past an edge moves back in. A dialog or a bar designed for the reference width
    // thus stays whole on the screen at every interface size.
    bool keepInside = false;
    float insideMargin = 0.0f;

    // Shorthands for the usual placements.
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, inset by the given margins.
    void Stretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    // A fixed-size element whose pivot sits at `position` from the given anchor point.
    void Place(Vector2 anchor, Vector2 pivotPoint, Vector2 position, Vector2 size);
    // Sets keepInside with its margin.
    void KeepInside(float margin) {
        keepInside = true;
        insideMargin = margin;
    }

    // The element's rectangle in canvas units as of the canvas's last layout.
    const Rect& rect() const { return _rect; }
    // The product of the local scales of this element and its parents within the canvas.
    float scale() const { return _scale; }

    // The rectangle for a parent rectangle and the parent's accumulated scale; sets rect().
    const Rect& Compute(const Rect& parent, float parentScale);

  private:
    void FitInside(const Rect& parent, float parentScale);

    Rect _rect;
    float _scale = 1.0f;
};

}  // namespace morvale::platform::ui
