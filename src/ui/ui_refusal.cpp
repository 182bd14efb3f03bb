#include "ui/ui_refusal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/singleton.h"
#include "core/sound_seam.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"

namespace morvale {
namespace {

using namespace ui_layout;
using namespace ui_style;

constexpr float kWidth = 760.0f;
constexpr float kHeight = 84.0f;
// Canvas units above the finger, so the finger does not hide the line.
constexpr float kAbove = 70.0f;
constexpr float kShakeWidth = 14.0f;

}  // namespace

platform::Ref<UIRefusal> UIRefusal::Instance;

UIRefusal* UIRefusal::Create(platform::GameObject& canvasObject, PopupManager& manager) {
    platform::GameObject* line = At("Refusal", canvasObject, kTopLeft, {0, 0}, {kWidth, kHeight});
    Fill(*line, kNotice, 28.0f, false);
    // Whole on the screen at every interface size.
    line->GetComponent<platform::ui::RectTransform>()->KeepInside(8.0f);
    auto* refusal = line->AddComponent<UIRefusal>();
    platform::GameObject* text = At("Text", *line, kCentre, {0, 0}, {kWidth - 40.0f, kHeight - 8.0f});
    refusal->textRefusal = Text(*text, kBodySize, kAccent);
    refusal->textRefusal->wrap = false;
    line->SetActive(false);
    // Found at once, before it first shows.
    if (!Instance) {
        Instance = refusal;
    }
    manager.overlays.emplace_back(line);
    return refusal;
}

void UIRefusal::Awake() {
    SetupSingleton(this, Instance, false);
}

void UIRefusal::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void UIRefusal::AtScreen(const std::string& text, platform::Vector2 screen) {
    UIRefusal* refusal = Instance.Get();
    auto* canvas =
        refusal != nullptr ? refusal->gameObject()->GetComponentInParent<platform::ui::Canvas>() : nullptr;
    if (canvas == nullptr) {
        return;
    }
    refusal->Show(text, canvas->ScreenToCanvas(screen));
}

void UIRefusal::AtWorld(const std::string& text, platform::Vector3 world) {
    if (platform::Camera* camera = platform::Camera::main()) {
        const platform::Vector3 screen = camera->WorldToScreenPoint(world);
        AtScreen(text, {screen.x, screen.y});
    }
}

void UIRefusal::Show(const std::string& text, platform::Vector2 canvasPoint) {
    if (textRefusal) {
        textRefusal->SetText(text);
    }
    _point = canvasPoint;
    _shownAt = platform::Time::unscaledTime();
    // Over whatever it speaks of.
    if (platform::GameObject* parent = gameObject()->parent()) {
        gameObject()->SetSiblingIndex(parent->childCount());
    }
    gameObject()->SetActive(true);
    Place(0.0f);
    SoundSeam::PlaySoundClip("ui-refuse");
}

bool UIRefusal::IsShown() const {
    return gameObject()->activeSelf();
}

const std::string& UIRefusal::text() const {
    static const std::string none;
    return textRefusal ? textRefusal->text() : none;
}

void UIRefusal::LateUpdate() {
    const float age = platform::Time::unscaledTime() - _shownAt;
    if (age >= kShownSeconds) {
        gameObject()->SetActive(false);
        return;
    }
    // A short shake, side to side, dying out.
    const float shake = age < kShakeSeconds
                            ? kShakeWidth * (1.0f - age / kShakeSeconds) *
                                  std::sin(age / kShakeSeconds * 4.0f * std::numbers::pi_v<float>)
                            : 0.0f;
    Place(shake);
}

// Above the point, inside the screen.
void UIRefusal::Place(float shake) {
    auto* rect = gameObject()->GetComponent<platform::ui::RectTransform>();
    auto* canvas = gameObject()->GetComponentInParent<platform::ui::Canvas>();
    if (rect == nullptr || canvas == nullptr) {
        return;
    }
    const platform::ui::Rect root = canvas->rootRect();
    const float half = kWidth * 0.5f;
    const float x =
        std::clamp(_point.x, root.x + half + 8.0f, std::max(root.x + half + 8.0f, root.xMax() - half - 8.0f));
    const float y = std::clamp(_point.y - kAbove, root.y + kHeight + 8.0f,
                               std::max(root.y + kHeight + 8.0f, root.yMax() - 8.0f));
    rect->Place({0, 0}, {0.5f, 1.0f}, {x + shake, y}, {kWidth, kHeight});
}

}  // namespace morvale
