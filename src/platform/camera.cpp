/*
 * Keeps one shared list of enabled cameras, filled and emptied by the enable and disable hooks,
 * for main() to pick from. The two conversions measure from the centre of the view, which lies at
 * the object's position, and flip y; using the same scale, each undoes the other up to rounding.
 */
#include "platform/camera.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace morvale::platform {

std::vector<Camera*>& Camera::Enabled() {
    static std::vector<Camera*> enabled;
    return enabled;
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    // With several, the first in the scene's order, as below.
    const std::vector<Camera*>& enabled = Enabled();
    if (enabled.size() <= 1) {
        return enabled.empty() ? nullptr : enabled.front();
    }
    // The list is in order of enabling, which need not be the scene's, so with two or more cameras
    // the scene is searched.
    for (Camera* camera : Engine::Current().FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

void Camera::SetPixelSize(int32_t width, int32_t height) {
    // At least one pixel, because aspect() and unitsPerPixel() divide by the height.
    _pixelWidth = std::max(width, 1);
    _pixelHeight = std::max(height, 1);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 centre = gameObject()->position();
    float scale = unitsPerPixel();
    // At the reference size with orthographicSize 5 the scale is 10 / 1920, so the top edge, y =
    // 0, gives centre.y + 960 * 10 / 1920 = centre.y + 5.
    return {centre.x + (screen.x - 0.5f * static_cast<float>(_pixelWidth)) * scale,
            centre.y - (screen.y - 0.5f * static_cast<float>(_pixelHeight)) * scale, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 centre = gameObject()->position();
    float scale = 1.0f / unitsPerPixel();
    return {0.5f * static_cast<float>(_pixelWidth) + (world.x - centre.x) * scale,
            0.5f * static_cast<float>(_pixelHeight) - (world.y - centre.y) * scale, world.z};
}

}  // namespace morvale::platform
