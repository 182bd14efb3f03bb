/*
 * Sizes containers to their active children and places those children in a column, a row or a
 * grid. `Prepare` runs first and, with `fitContent`, writes the container's `sizeDelta`; `Arrange`
 * runs once the container's rectangle is known and gives each child its place. Both take the
 * children from `LayoutChildren`, so measuring and placing agree on which ones count. Paddings,
 * spacings and child sizes are unscaled, while the container's rectangle carries its scale, which
 * is divided out before use.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace morvale::platform::ui {
namespace {

// `free` is the space left over: 100 centred gives an offset of 50. A negative value passes
// through, so a centred child larger than its container sticks out equally on both sides.
float AlignOffset(float free, HorizontalAlignment alignment) {
    switch (alignment) {
        case HorizontalAlignment::Left:
            return 0.0f;
        case HorizontalAlignment::Center:
            return free * 0.5f;
        case HorizontalAlignment::Right:
            return free;
    }
    return 0.0f;
}

float AlignOffset(float free, VerticalAlignment alignment) {
    switch (alignment) {
        case VerticalAlignment::Top:
            return 0.0f;
        case VerticalAlignment::Middle:
            return free * 0.5f;
        case VerticalAlignment::Bottom:
            return free;
    }
    return 0.0f;
}

// Children are placed by their top-left corner from the container's top-left corner.
void PlaceChild(RectTransform& child, float x, float y, float width, float height) {
    child.Place({0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, {width, height});
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (GameObject* child : gameObject()->children()) {
        // An inactive child takes no slot and no spacing, so the ones after it close the gap.
        if (child->activeSelf()) {
            if (auto* rect = child->GetComponent<RectTransform>()) {
                children.push_back(rect);
            }
        }
    }
    return children;
}

float LayoutGroup::PreferredAlong(bool vertical) const {
    const auto children = LayoutChildren();
    float size = vertical ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    for (const RectTransform* child : children) {
        size += vertical ? child->sizeDelta.y : child->sizeDelta.x;
    }
    // Spacing lies between children only. The check also matters for an empty container, where the
    // unsigned `size() - 1` would wrap to a huge number. Three children of 100 with spacing 10 and
    // paddings of 20 give 300 + 20 + 40 = 360.
    if (!children.empty()) {
        size += spacing * static_cast<float>(children.size() - 1);
    }
    return size;
}

void LayoutGroup::ArrangeAlong(RectTransform& own, bool vertical) const {
    const Rect& rect = own.rect();
    // A rectangle 300 wide at scale 0.5 counts as 600 here, the unit of `sizeDelta` and the
    // paddings. A scale of zero is replaced by 1 to keep the divisions below finite.
    const float scale = own.scale() > 0.0f ? own.scale() : 1.0f;
    const float innerWidth = rect.width / scale - paddingLeft - paddingRight;
    const float innerHeight = rect.height / scale - paddingTop - paddingBottom;
    const float paddingStart = vertical ? paddingTop : paddingLeft;
    const float paddingEnd = vertical ? paddingBottom : paddingRight;
    // `PreferredAlong` includes the paddings, which the inner size already lacks, so they are
    // taken off again. Children that need more than the inner size leave no free space: they start
    // at the padding and run past the end.
    const float free = std::max(
        0.0f, (vertical ? innerHeight : innerWidth) - (PreferredAlong(vertical) - paddingStart - paddingEnd));
    float along =
        paddingStart + (vertical ? AlignOffset(free, childAlignmentY) : AlignOffset(free, childAlignmentX));
    for (RectTransform* child : LayoutChildren()) {
        if (vertical) {
            // Stretching replaces the child's size across the flow for placement only; its
            // `sizeDelta` along the flow is used as it is.
            const float width = controlChildSize ? innerWidth : child->sizeDelta.x;
            const float x =
                paddingLeft + (controlChildSize ? 0.0f : AlignOffset(innerWidth - width, childAlignmentX));
            PlaceChild(*child, x, along, width, child->sizeDelta.y);
            along += child->sizeDelta.y + spacing;
        } else {
            const float height = controlChildSize ? innerHeight : child->sizeDelta.y;
            const float y =
                paddingTop + (controlChildSize ? 0.0f : AlignOffset(innerHeight - height, childAlignmentY));
            PlaceChild(*child, along, y, child->sizeDelta.x, height);
            along += child->sizeDelta.x + spacing;
        }
    }
}

void VerticalLayoutGroup::Prepare(RectTransform& own) {
    if (fitContent) {
        own.sizeDelta.y = PreferredHeight();
    }
}

void HorizontalLayoutGroup::Prepare(RectTransform& own) {
    if (fitContent) {
        own.sizeDelta.x = PreferredWidth();
    }
}

int GridLayoutGroup::ColumnsFor(float width) const {
    if (columns > 0) {
        return columns;
    }
    // n cells need n * cell + (n - 1) * spacing, so one spacing is added to both sides before
    // dividing. An inner width of 630 with cells of 200 and spacing 15 gives 645 / 215 = 3
    // columns. A width too small for one cell still gives one column.
    const float inner = width - paddingLeft - paddingRight;
    return std::max(1, static_cast<int>(std::floor((inner + spacing) / (cellSize.x + spacing))));
}

void GridLayoutGroup::Prepare(RectTransform& own) {
    if (!fitContent) {
        return;
    }
    const int count = static_cast<int>(LayoutChildren().size());
    // The element's rectangle is not computed yet in this step, so the width comes from
    // `sizeDelta`.
    const int perRow = ColumnsFor(own.sizeDelta.x);
    // Division rounded up: 7 children in 3 columns give 9 / 3 = 3 rows, and no children give 0,
    // for which the spacing term below is held at zero.
    const int rows = (count + perRow - 1) / perRow;
    own.sizeDelta.y = paddingTop + paddingBottom + static_cast<float>(rows) * cellSize.y +
                      static_cast<float>(std::max(0, rows - 1)) * spacingY;
}

void GridLayoutGroup::Arrange(RectTransform& own) {
    const float scale = own.scale() > 0.0f ? own.scale() : 1.0f;
    const float width = own.rect().width / scale;
    const int perRow = ColumnsFor(width);
    // The width of a full row, even if there are fewer children, so a partly filled last row
    // starts at the same left edge as the others.
    const float rowWidth = static_cast<float>(perRow) * cellSize.x + static_cast<float>(perRow - 1) * spacing;
    const float left =
        paddingLeft +
        AlignOffset(std::max(0.0f, width - paddingLeft - paddingRight - rowWidth), childAlignmentX);
    int index = 0;
    for (RectTransform* child : LayoutChildren()) {
        // Cells fill row by row from zero: with 3 columns, index 4 lands in column 1 of row 1. The
        // child's own size is not used.
        const int column = index % perRow;
        const int row = index / perRow;
        PlaceChild(*child, left + static_cast<float>(column) * (cellSize.x + spacing),
                   paddingTop + static_cast<float>(row) * (cellSize.y + spacingY), cellSize.x, cellSize.y);
        ++index;
    }
}

}  // namespace morvale::platform::ui
