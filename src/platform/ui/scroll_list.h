#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/layout_controller.h"

namespace morvale::platform::ui {

class RectTransform;

// A window onto a taller (or wider) content element: the wheel and a drag move the content, which
// stays within its ends, and what lies outside the window is neither drawn nor hit. The content
// is a child, usually with a layout group that fits it to its cells.
class ScrollList : public Component, public LayoutController {
  public:
    Ref<RectTransform> content;
    bool vertical = true;
    // Canvas units per wheel step.
    float wheelStep = 120.0f;

    // How far the content is moved from its start, in canvas units (0 at the top or left).
    float scrollOffset() const { return _offset; }
    float maxOffset() const { return _maxOffset; }
    void SetScrollOffset(float offset);
    // A drag of the pointer by this many canvas units along the list (the content follows it).
    void DragBy(float delta);
    // Wheel steps away from the player scroll towards the start.
    void Wheel(float steps);

    void Arrange(RectTransform& own) override;

  private:
    float _offset = 0.0f;
    float _maxOffset = 0.0f;
};

}  // namespace morvale::platform::ui
