#include "ui/pan_and_zoom.h"

#include <algorithm>
#include <cmath>

#include "battlefield/building_spot.h"
#include "battlefield/segment_manager.h"
#include "battlefield/wave_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/singleton.h"
#include "meta/camera_drag_seam.h"
#include "platform/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "ui/ui_refusal.h"

namespace morvale {

platform::Ref<PanAndZoom> PanAndZoom::Instance;

void CameraDragSeam::Allow(bool dragEnabled) {
    if (PanAndZoom::Instance) {
        PanAndZoom::Instance->dragEnabled = dragEnabled;
    }
}

namespace {

// The view's depth; it plays no part in an orthographic view.
constexpr float kCameraZ = -7.0f;
// The view rests when it is closer than this to its target; only then does a press open a menu.
constexpr float kRestingGap = 0.05f;
// A view further than this from its target is moving: the menus close.
constexpr float kMovingGap = 0.1f;
// The top line stands this far above the top of the battle area.
constexpr float kTopMargin = 2.0f;

// Lower limit first: when the range is empty the lower limit wins.
float ClampLowFirst(float value, float low, float high) {
    if (value < low || low > high) {
        return low;
    }
    return value > high ? high : value;
}

}  // namespace

void PanAndZoom::Awake() {
    SetupSingleton(this, Instance, false);
}

void PanAndZoom::OnEnable() {
    EventBroker::RegisterEvent(events::kSegmentChange, this, &PanAndZoom::FindYLimit);
    EventBroker::RegisterEvent(events::kWaveStart, this, &PanAndZoom::FindYLimit);
}

void PanAndZoom::OnDisable() {
    EventBroker::UnregisterEvent(events::kSegmentChange, this, &PanAndZoom::FindYLimit);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &PanAndZoom::FindYLimit);
}

void PanAndZoom::Start() {
    FindLimits();
}

void PanAndZoom::FindLimits() {
    if (background) {
        if (auto* sprite = background->GetComponent<platform::SpriteRenderer>();
            sprite != nullptr && sprite->size.x > 0.0f && sprite->size.y > 0.0f) {
            platform::Vector3 centre = background->position();
            platform::Vector3 scale = background->lossyScale();
            float halfWidth = 0.5f * sprite->size.x * std::abs(scale.x);
            float halfHeight = 0.5f * sprite->size.y * std::abs(scale.y);
            levelBounds = {{centre.x - halfWidth, centre.y - halfHeight},
                           {centre.x + halfWidth, centre.y + halfHeight}};
        }
    }
    boundMinX = levelBounds.min.x;
    boundMaxX = levelBounds.max.x;
    boundMinY = levelBounds.min.y;
    FindYLimit();
}

void PanAndZoom::FindYLimit() {
    // Before the strip exists, its background's top.
    float top =
        SegmentManager::Instance ? SegmentManager::Instance->FindTopY() : levelBounds.max.y - kTopMargin;
    boundMaxY = top + kTopMargin;
    CameraInBounds();
}

void PanAndZoom::CameraInBounds() {
    if (!controlCamera || !cam || !cam->orthographic || !(levelBounds.width() > 0.0f)) {
        return;
    }
    platform::Camera& camera = *cam;
    camera.orthographicSize = levelBounds.width() * static_cast<float>(camera.pixelHeight()) /
                              static_cast<float>(camera.pixelWidth()) * 0.5f;
    float halfW = camera.halfWidth();
    float halfH = camera.halfHeight();
    platform::Vector3 position = camera.gameObject()->position();
    position.x = ClampLowFirst(position.x, boundMinX + halfW, boundMaxX - halfW);
    position.y = ClampLowFirst(position.y, boundMinY + halfH, boundMaxY - halfH);
    position.z = kCameraZ;
    camera.gameObject()->SetPosition(position);
}

void PanAndZoom::LeftMouseDrag() {
    if (!cam) {
        return;
    }
    platform::Vector3 w1 =
        cam->ScreenToWorldPoint({current_position.x, current_position.y, camera_position.y});
    platform::Vector3 w0 = cam->ScreenToWorldPoint({hit_position.x, hit_position.y, camera_position.y});
    // The strip follows the finger.
    target_position = camera_position - (w1 - w0);
}

void PanAndZoom::CloseMenus() {
    EventBroker::ExecuteEvent<BuildingSpot*>(events::kBuildingSpotOpen, nullptr);
}

void PanAndZoom::TestPressedObject() {
    platform::Vector3 world = cam->ScreenToWorldPoint(platform::Input::mousePosition());
    platform::Collider2D* collider =
        platform::Physics2D::OverlapPoint({world.x, world.y}, platform::PhysicsLayers::kTappable);
    platform::GameObject* pressed = collider != nullptr ? collider->gameObject() : nullptr;
    if (pressed == nullptr) {
        CloseMenus();
        return;
    }
    auto* spot = pressed->GetComponent<BuildingSpot>();
    if (spot != nullptr && !spot->IsShowingBuildingSelection() && distance < kRestingGap) {
        spot->ShowBuildingSelection();
        // A free spot keeps its menu closed during a wave: the finger hears why, once a press.
        if (!spot->IsShowingBuildingSelection() && WaveSeam::WaveActive() && spot->CanBuild() &&
            platform::Input::GetMouseButtonDown()) {
            const platform::Vector3 pointer = platform::Input::mousePosition();
            UIRefusal::AtScreen(GameTranslations::t("Build between waves"), {pointer.x, pointer.y});
        }
    }
}

void PanAndZoom::Wheel(float steps) {
    platform::Vector3 from = flag ? target_position : cam->gameObject()->position();
    float y = from.y + steps * kWheelStep * 2.0f * cam->halfHeight();
    // The wheel never aims beyond the limits, so its glide ends.
    float halfH = cam->halfHeight();
    from.y = ClampLowFirst(y, boundMinY + halfH, boundMaxY - halfH);
    target_position = from;
    flag = true;
}

void PanAndZoom::Update() {
    if (!cam) {
        return;
    }
    // Nothing to do without a press, a wheel or a glide under way; only then does it matter
    // whether the pointer is over the interface, which costs a walk of every canvas.
    const bool pressed = platform::Input::GetMouseButtonDown() || platform::Input::GetMouseButton();
    if (!pressed && !flag && !(dragEnabled && platform::Input::mouseScrollDelta() != 0.0f)) {
        return;
    }
    if (platform::Input::IsPointerOverUserInterface()) {
        return;
    }
    if (platform::Input::GetMouseButtonDown()) {
        hit_position = platform::Input::mousePosition();
        camera_position = cam->gameObject()->position();
    }
    if (platform::Input::GetMouseButton()) {
        TestPressedObject();
        if (!dragEnabled) {
            return;
        }
        current_position = platform::Input::mousePosition();
        LeftMouseDrag();
        flag = true;
    } else if (float steps = platform::Input::mouseScrollDelta(); steps != 0.0f && dragEnabled) {
        Wheel(steps);
    } else if (!flag) {
        return;
    }
    platform::GameObject* view = cam->gameObject();
    platform::Vector3 position = view->position();
    if (dragEnabled) {
        float share = std::clamp(platform::Time::deltaTime() * speed, 0.0f, 1.0f);
        position = position + (target_position - position) * share;
        view->SetPosition(position);
    }
    distance = std::abs(position.y - target_position.y);
    if (distance > kMovingGap) {
        CloseMenus();
        EventBroker::ExecuteEvent(events::kHideDelete);
    }
    if (position.y == target_position.y) {
        flag = false;
    }
    CameraInBounds();
}

}  // namespace morvale
