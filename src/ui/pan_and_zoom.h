#pragma once

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

// The camera controller on the camera's object. It fits the strip's width to the screen,
// lets the player drag the view up and down the strip (the wheel glides it too), keeps it
// inside the strip and below a top line that follows the map's growth and the battle, opens
// the build menu of a spot pressed while the view rests, and closes the menus when the view
// moves or the player presses empty ground. There is no zoom: the strip's width fixes the
// view's size.
class PanAndZoom : public platform::Component {
  public:
    // The area of the strip's background, in world units.
    struct Bounds {
        platform::Vector2 min;
        platform::Vector2 max;
        float width() const { return max.x - min.x; }
    };

    // One wheel step glides the view this share of its height.
    static constexpr float kWheelStep = 0.15f;

    static platform::Ref<PanAndZoom> Instance;

    float speed = 10.0f;
    platform::Vector3 hit_position;
    platform::Vector3 current_position;
    platform::Vector3 camera_position;
    bool flag = false;
    float distance = 0.0f;
    platform::Vector3 target_position;
    bool controlCamera = true;
    platform::Ref<platform::Camera> cam;
    Bounds levelBounds;
    float boundMinX = 0.0f;
    float boundMaxX = 0.0f;
    float boundMinY = 0.0f;
    float boundMaxY = 0.0f;
    bool dragEnabled = true;
    // The strip's background: its sprite renderer's size (times the object's scale) gives the
    // bounds. Without one, `levelBounds` stays as set.
    platform::Ref<platform::GameObject> background;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void FindLimits();
    void FindYLimit();
    void CameraInBounds();
    void LeftMouseDrag();

  private:
    void TestPressedObject();
    void Wheel(float steps);
    static void CloseMenus();
};

}  // namespace morvale
