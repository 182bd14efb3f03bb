#pragma once

namespace morvale::platform::ui {

class RectTransform;

// A component that places the children of its element (containers, scroll lists, sliders). The
// canvas calls it in every layout pass: Prepare before the element's own rectangle is computed
// (to size the element to its content), Arrange after it and before the children's.
class LayoutController {
  public:
    virtual ~LayoutController() = default;
    virtual void Prepare(RectTransform& own) { (void)own; }
    virtual void Arrange(RectTransform& own) = 0;
};

}  // namespace morvale::platform::ui
