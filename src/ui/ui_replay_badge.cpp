#include "ui/ui_replay_badge.h"

#include "platform/game_object.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"

namespace morvale {
namespace {

using namespace ui_layout;
using namespace ui_style;

// At the left edge of the sky, under the wave's bars and beside where the wave's banner shows.
constexpr Vector2 kPlace{16.0f, 330.0f};
constexpr Vector2 kSize{178.0f, 54.0f};

}  // namespace

bool UIReplayBadge::replaying = false;

UIReplayBadge* UIReplayBadge::Create(platform::GameObject& canvasObject) {
    GameObject* badge = At("ReplayBadge", canvasObject, kTopLeft, kPlace, kSize);
    Fill(*badge, kNotice, 27.0f, false);
    auto* component = badge->AddComponent<UIReplayBadge>();
    Label* caption =
        Caption(*badge, "Replay", kCentre, {0, 0}, {kSize.x - 14.0f, kSize.y - 10.0f}, 28.0f, kAccent);
    caption->wrap = false;
    badge->SetActive(replaying);
    return component;
}

}  // namespace morvale
