#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace morvale::platform::ui {

// A sprite (by visual id) stretched over the element's rectangle and tinted by `color`; without a
// sprite, a flat panel of that colour with rounded corners. A filled image shows only the share
// `fillAmount` of itself: bars fill horizontally or vertically, cooldowns and timers radially.
// A line image is a straight stroke of `lineWidth` across its rectangle, from corner to corner
// (a chart's segments): from the bottom-left to the top-right corner when `lineRising`, else
// from the top-left to the bottom-right; a rectangle of no height gives a level line.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled, Line };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 top, 1 right, 2 bottom, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    // Keep the sprite's proportions: it is fitted into the rectangle, centred, instead of
    // stretched over it (pictures of towers and huts).
    bool preserveAspect = false;
    // Corner radius of a flat panel, canvas units.
    float cornerRadius = 0.0f;
    // A line's stroke, canvas units, and its direction.
    float lineWidth = 4.0f;
    bool lineRising = false;

    void SetFillAmount(float amount);
    float shownFill() const { return type == Type::Filled ? fillAmount : 1.0f; }
    // The part of a horizontally or vertically filled image that shows, in canvas units; the whole
    // rectangle for other images.
    Rect FilledRect(const Rect& rect) const;
    // For a radial fill: the angle in degrees, clockwise from the start direction, up to which it
    // shows (0 none, 360 all), and the start direction (degrees clockwise from the top).
    float RadialSweep() const;
    float RadialStart() const { return static_cast<float>(fillOrigin % 4) * 90.0f; }
    // The rectangle a sprite of the given proportions (width / height) takes in `rect`.
    Rect AspectRect(const Rect& rect, float spriteAspect) const;
};

}  // namespace morvale::platform::ui
