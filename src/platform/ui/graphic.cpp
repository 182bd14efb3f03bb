/*
 * Fetches the rectangle component from the owning game object on each call, giving null without an
 * owner.
 */
#include "platform/ui/graphic.h"

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace morvale::platform::ui {

RectTransform* Graphic::rectTransform() const {
    return gameObject() != nullptr ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

}  // namespace morvale::platform::ui
