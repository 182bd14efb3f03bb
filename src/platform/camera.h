#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/vector.h"

namespace morvale::platform {

// An orthographic camera on its scene object: it looks at the world around the object's x and
// y, showing `orthographicSize` world units from the centre to the top edge of the view (the
// visible width follows from the aspect of the screen).
//
// Screen points are pixels of the play area, origin at its top-left corner, y growing
// downwards (as the window reports the pointer); world points have y growing upwards. The
// screen size is the play area's: the windowed program sets it every frame, headless runs
// keep the reference portrait size of 1080 x 1920.
class Camera : public Component {
  public:
    static constexpr int32_t kReferenceWidth = 1080;
    static constexpr int32_t kReferenceHeight = 1920;

    // The first camera that is active and enabled; nullptr when there is none.
    static Camera* main();

    bool orthographic = true;
    float orthographicSize = 5.0f;

    int32_t pixelWidth() const { return _pixelWidth; }
    int32_t pixelHeight() const { return _pixelHeight; }
    // Sizes below one pixel are taken as one.
    void SetPixelSize(int32_t width, int32_t height);
    float aspect() const { return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight); }

    // World units from the centre of the view to its right and top edges.
    float halfWidth() const { return orthographicSize * aspect(); }
    float halfHeight() const { return orthographicSize; }
    // World units per screen pixel.
    float unitsPerPixel() const { return 2.0f * orthographicSize / static_cast<float>(_pixelHeight); }

    // The z of the result is the given z (depth plays no part in an orthographic view).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    void OnEnable() final;
    void OnDisable() final;

  private:
    // The cameras that are active and enabled now, so that main() need not look through the
    // whole scene while there is one (or none).
    static std::vector<Camera*>& Enabled();

    int32_t _pixelWidth = kReferenceWidth;
    int32_t _pixelHeight = kReferenceHeight;
};

}  // namespace morvale::platform
