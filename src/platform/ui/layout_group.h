#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/ui_types.h"

namespace morvale::platform::ui {

class RectTransform;

// Places the active children of its element one after another: a column (Vertical), a row
// (Horizontal) or a grid of equal cells (Grid). Each child keeps its own size along the flow
// (its sizeDelta); across it, it is stretched to the container when `controlChildSize` is set
// and aligned by `childAlignment` otherwise. With `fitContent` the container grows or shrinks to
// hold its children along the flow, which is what a scroll list's content wants.
class LayoutGroup : public Component, public LayoutController {
  public:
    float paddingLeft = 0.0f;
    float paddingTop = 0.0f;
    float paddingRight = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;
    HorizontalAlignment childAlignmentX = HorizontalAlignment::Left;
    VerticalAlignment childAlignmentY = VerticalAlignment::Top;
    bool controlChildSize = true;
    bool fitContent = false;

    void SetPadding(float all) { paddingLeft = paddingTop = paddingRight = paddingBottom = all; }

  protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // A column (vertical) or a row: the children's total size along the flow with padding and
    // spacing, and their placement.
    float PreferredAlong(bool vertical) const;
    void ArrangeAlong(RectTransform& own, bool vertical) const;
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    void Prepare(RectTransform& own) override;
    void Arrange(RectTransform& own) override { ArrangeAlong(own, true); }
    float PreferredHeight() const { return PreferredAlong(true); }
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    void Prepare(RectTransform& own) override;
    void Arrange(RectTransform& own) override { ArrangeAlong(own, false); }
    float PreferredWidth() const { return PreferredAlong(false); }
};

class GridLayoutGroup : public LayoutGroup {
  public:
    Vector2 cellSize{200.0f, 200.0f};
    float spacingY = 0.0f;
    // Columns; 0 fits as many as the width allows.
    int columns = 0;

    void Prepare(RectTransform& own) override;
    void Arrange(RectTransform& own) override;
    int ColumnsFor(float width) const;
};

}  // namespace morvale::platform::ui
