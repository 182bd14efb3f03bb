/*
 * Turns an image's settings into geometry, computed anew on each call: the part of a rectangle
 * that shows, the box that keeps a sprite's proportions and the angle of a radial fill. The
 * geometry clamps the fill again because the public field can be written without `SetFillAmount`.
 */
#include "platform/ui/image.h"

#include <algorithm>

namespace morvale::platform::ui {

void Image::SetFillAmount(float amount) {
    // A NaN from a zero maximum shows as empty, not as garbage.
    fillAmount = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

Rect Image::FilledRect(const Rect& rect) const {
    if (type != Type::Filled) {
        return rect;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    Rect filled = rect;
    if (fillMethod == FillMethod::Horizontal) {
        filled.width = rect.width * amount;
        if (fillOrigin == 1) {
            filled.x = rect.xMax() - filled.width;
        }
    } else if (fillMethod == FillMethod::Vertical) {
        filled.height = rect.height * amount;
        // y grows downwards, so a fill from the bottom moves the top edge: height 100 at 0.25
        // starts 75 lower.
        if (fillOrigin == 0) {
            filled.y = rect.yMax() - filled.height;
        }
    }
    return filled;
}

Rect Image::AspectRect(const Rect& rect, float spriteAspect) const {
    if (!preserveAspect || !(spriteAspect > 0.0f) || rect.height <= 0.0f) {
        return rect;
    }
    const float rectAspect = rect.width / rect.height;
    // A sprite of aspect 2 in a 100 by 100 box becomes 100 by 50, moved down by 25.
    if (spriteAspect > rectAspect) {
        const float height = rect.width / spriteAspect;
        return {rect.x, rect.y + (rect.height - height) * 0.5f, rect.width, height};
    }
    const float width = rect.height * spriteAspect;
    return {rect.x + (rect.width - width) * 0.5f, rect.y, width, rect.height};
}

float Image::RadialSweep() const {
    return std::clamp(fillAmount, 0.0f, 1.0f) * 360.0f;
}

}  // namespace morvale::platform::ui
