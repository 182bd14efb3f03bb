#include "ui/ui_route_toggle.h"

#include "core/sound_seam.h"
#include "data/visual_ids.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/interface_settings.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"

namespace morvale {

using namespace ui_layout;
using namespace ui_style;

namespace {

// The switched-off face: the dark of the switched-on one, mostly letting the button through.
constexpr Color kOff{kDark.r, kDark.g, kDark.b, 80};

}  // namespace

UIRouteToggle* UIRouteToggle::Create(platform::GameObject& host) {
    GameObject* object = At("Route", host, kRight, {-14, 0}, {104, 104});
    auto* toggle = object->AddComponent<UIRouteToggle>();
    toggle->face = Fill(*object, kDark, kCardRadius);
    toggle->picture = Picture(*object, visual_ids::kUiRoute, kCentre, {0, 0}, {80, 80});
    auto* pressed = object->AddComponent<Button>();
    pressed->targetGraphic = toggle->face.Get();
    // The switch and its button live and go on the same object.
    pressed->onClick.AddListener([toggle] { toggle->Toggle(); });
    toggle->button = pressed;
    return toggle;
}

void UIRouteToggle::Toggle() {
    InterfaceSettings::SetRoutePreview(!InterfaceSettings::RoutePreview());
    SoundSeam::PlaySoundClip("ui-popup-confirm");
    ShowState();
}

void UIRouteToggle::OnEnable() {
    ShowState();
}

void UIRouteToggle::LateUpdate() {
    if (InterfaceSettings::RoutePreview() != _shown) {
        ShowState();
    }
}

void UIRouteToggle::ShowState() {
    const bool on = InterfaceSettings::RoutePreview();
    _shown = on;
    if (platform::ui::Image* image = face.Get()) {
        image->color = on ? kDark : kOff;
    }
    if (platform::ui::Image* image = picture.Get()) {
        image->color.a = on ? 255 : 100;
    }
}

}  // namespace morvale
