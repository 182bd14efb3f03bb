#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace morvale::platform::ui {
namespace {

float AlignOffset(float free, HorizontalAlignment alignment) {
    switch (alignment) {
        case HorizontalAlignment::Left: return 0.0f;
        case HorizontalAlignment::Center: return free * 0.5f;
        case HorizontalAlignment::Right: return free;
    }
    return 0.0f;
}

float AlignOffset(float free, VerticalAlignment alignment) {
    switch (alignment) {
        case VerticalAlignment::Top: return 0.0f;
        case VerticalAlignment::Middle: return free * 0.5f;
        case VerticalAlignment::Bottom: return free;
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
        if (child->activeSelf()) {
            if (auto* rect = child->GetComponent<RectTransform>()) {
                children.push_back(rect);
            }
        }
    }
    return children;
}

float VerticalLayoutGroup::PreferredHeight() const {
    const auto children = LayoutChildren();
    float height = paddingTop + paddingBottom;
    for (const RectTransform* child : children) {
        height += child->sizeDelta.y;
    }
    if (!children.empty()) {
        height += spacing * static_cast<float>(children.size() - 1);
    }
    return height;
}

void VerticalLayoutGroup::Prepare(RectTransform& own) {
    if (fitContent) {
        own.sizeDelta.y = PreferredHeight();
    }
}

void VerticalLayoutGroup::Arrange(RectTransform& own) {
    const Rect& rect = own.rect();
    const float scale = own.scale() > 0.0f ? own.scale() : 1.0f;
    const float innerWidth = rect.width / scale - paddingLeft - paddingRight;
    const float innerHeight = rect.height / scale - paddingTop - paddingBottom;
    float y = paddingTop + AlignOffset(std::max(0.0f, innerHeight - (PreferredHeight() - paddingTop - paddingBottom)),
                                       childAlignmentY);
    for (RectTransform* child : LayoutChildren()) {
        const float width = controlChildSize ? innerWidth : child->sizeDelta.x;
        const float x = paddingLeft + (controlChildSize ? 0.0f : AlignOffset(innerWidth - width, childAlignmentX));
        const float height = child->sizeDelta.y;
        PlaceChild(*child, x, y, width, height);
        y += height + spacing;
    }
}

float HorizontalLayoutGroup::PreferredWidth() const {
    const auto children = LayoutChildren();
    float width = paddingLeft + paddingRight;
    for (const RectTransform* child : children) {
        width += child->sizeDelta.x;
    }
    if (!children.empty()) {
        width += spacing * static_cast<float>(children.size() - 1);
    }
    return width;
}

void HorizontalLayoutGroup::Prepare(RectTransform& own) {
    if (fitContent) {
        own.sizeDelta.x = PreferredWidth();
    }
}

void HorizontalLayoutGroup::Arrange(RectTransform& own) {
    const Rect& rect = own.rect();
    const float scale = own.scale() > 0.0f ? own.scale() : 1.0f;
    const float innerWidth = rect.width / scale - paddingLeft - paddingRight;
    const float innerHeight = rect.height / scale - paddingTop - paddingBottom;
    float x = paddingLeft + AlignOffset(std::max(0.0f, innerWidth - (PreferredWidth() - paddingLeft - paddingRight)),
                                        childAlignmentX);
    for (RectTransform* child : LayoutChildren()) {
        const float height = controlChildSize ? innerHeight : child->sizeDelta.y;
        const float y = paddingTop + (controlChildSize ? 0.0f : AlignOffset(innerHeight - height, childAlignmentY));
        const float width = child->sizeDelta.x;
        PlaceChild(*child, x, y, width, height);
        x += width + spacing;
    }
}

int GridLayoutGroup::ColumnsFor(float width) const {
    if (columns > 0) {
        return columns;
    }
    const float inner = width - paddingLeft - paddingRight;
    return std::max(1, static_cast<int>(std::floor((inner + spacing) / (cellSize.x + spacing))));
}

void GridLayoutGroup::Prepare(RectTransform& own) {
    if (!fitContent) {
        return;
    }
    const int count = static_cast<int>(LayoutChildren().size());
    const int perRow = ColumnsFor(own.sizeDelta.x);
    const int rows = (count + perRow - 1) / perRow;
    own.sizeDelta.y = paddingTop + paddingBottom + static_cast<float>(rows) * cellSize.y +
                      static_cast<float>(std::max(0, rows - 1)) * spacingY;
}

void GridLayoutGroup::Arrange(RectTransform& own) {
    const float scale = own.scale() > 0.0f ? own.scale() : 1.0f;
    const float width = own.rect().width / scale;
    const int perRow = ColumnsFor(width);
    const float rowWidth = static_cast<float>(perRow) * cellSize.x + static_cast<float>(perRow - 1) * spacing;
    const float left = paddingLeft + AlignOffset(std::max(0.0f, width - paddingLeft - paddingRight - rowWidth),
                                                 childAlignmentX);
    int index = 0;
    for (RectTransform* child : LayoutChildren()) {
        const int column = index % perRow;
        const int row = index / perRow;
        PlaceChild(*child, left + static_cast<float>(column) * (cellSize.x + spacing),
                   paddingTop + static_cast<float>(row) * (cellSize.y + spacingY), cellSize.x, cellSize.y);
        ++index;
    }
}

}  // namespace morvale::platform::ui
