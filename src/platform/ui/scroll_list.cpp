/*
 * Keeps a scroll offset between zero and the part of the content that does not fit the window, and
 * turns it into the content's position. Input only changes the offset, checked against the limit
 * of the last `Arrange`; the next `Arrange` measures the limit again and moves the content.
 */
#include "platform/ui/scroll_list.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace morvale::platform::ui {

void ScrollList::SetScrollOffset(float offset) {
    _offset = std::clamp(offset, 0.0f, _maxOffset);
}

void ScrollList::DragBy(float delta) {
    SetScrollOffset(_offset - delta);
}

void ScrollList::Wheel(float steps) {
    SetScrollOffset(_offset - steps * wheelStep);
}

void ScrollList::Arrange(RectTransform& own) {
    RectTransform* list = content.Get();
    if (list == nullptr) {
        _maxOffset = 0.0f;
        _offset = 0.0f;
        return;
    }
    // Controllers on the content go first, because the size they may give it is read below.
    for (const auto& component : list->gameObject()->components()) {
        if (auto* controller = dynamic_cast<LayoutController*>(component.get())) {
            controller->Prepare(*list);
        }
    }
    const float scale = own.scale() > 0.0f ? own.scale() : 1.0f;
    if (vertical) {
        list->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        list->pivot = {0.0f, 0.0f};
        list->sizeDelta.x = 0.0f;
        // The window's rectangle is already scaled and the content's size is not, hence the
        // division: a window 300 high at scale 0.5 shows 600 units, so content of 1000 scrolls by
        // up to 400.
        _maxOffset = std::max(0.0f, list->sizeDelta.y - own.rect().height / scale);
        _offset = std::clamp(_offset, 0.0f, _maxOffset);
        list->anchoredPosition = {0.0f, -_offset};
    } else {
        list->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        list->pivot = {0.0f, 0.0f};
        list->sizeDelta.y = 0.0f;
        _maxOffset = std::max(0.0f, list->sizeDelta.x - own.rect().width / scale);
        _offset = std::clamp(_offset, 0.0f, _maxOffset);
        list->anchoredPosition = {-_offset, 0.0f};
    }
}

}  // namespace morvale::platform::ui
