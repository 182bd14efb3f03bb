/*
 * Covers the screen while the simulated advertisement plays and mirrors the service's state.
 * LateUpdate polls the service, switches the screen object and writes the countdown; a set
 * _preview takes precedence over the service. The component sits on the holder and only the child
 * screen is hidden, so polling goes on while nothing shows.
 */
#include "ui/ui_ad_placeholder.h"

#include <cmath>
#include <string>

#include "data/visual_ids.h"
#include "meta/ads_manager.h"
#include "platform/game_object.h"
#include "platform/simulated_ad_service.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"

namespace morvale {

using namespace ui_layout;
using namespace ui_style;

UIAdPlaceholder* UIAdPlaceholder::Create(platform::GameObject& canvasObject, PopupManager& manager) {
    platform::GameObject* holder = platform::GameObject::Create("AdPlaceholder", &canvasObject);
    holder->AddComponent<platform::ui::RectTransform>()->Stretch();
    auto* placeholder = holder->AddComponent<UIAdPlaceholder>();

    platform::GameObject* screen = platform::GameObject::Create("Screen", holder);
    screen->AddComponent<platform::ui::RectTransform>()->Stretch();
    // Opaque and taking every tap: the game waits behind it.
    Fill(*screen, kAdScreen, 0.0f);
    Picture(*screen, visual_ids::kUiAd, kCentre, {0, -160}, {420, 420});
    placeholder->textSeconds = Text(*At("Seconds", *screen, kCentre, {0, 160}, {400, 160}), 120.0f, kAccent);
    platform::GameObject* bar = At("Progress", *screen, kCentre, {0, 300}, {700, 24});
    auto* fill = Fill(*bar, kAccent, 12.0f);
    fill->raycastTarget = false;
    fill->type = platform::ui::Image::Type::Filled;
    fill->fillMethod = platform::ui::Image::FillMethod::Horizontal;
    placeholder->fillProgress = fill;
    Button* close = MakeButton(
        *screen, "Close", kTopRight, {-90, 90}, {120, 120}, kAccent,
        [placeholder] { placeholder->CloseAd(); }, 28.0f);
    Picture(*close->gameObject(), visual_ids::kUiClose, kCentre, {0, 0}, {70, 70});
    placeholder->screen = screen;
    screen->SetActive(false);
    manager.overlays.emplace_back(holder);
    return placeholder;
}

platform::SimulatedAdService* UIAdPlaceholder::Service() {
    // The cast gives null for any other kind of service, and the callers then behave as if no
    // advertisement were playing.
    return AdsManager::Instance ? dynamic_cast<platform::SimulatedAdService*>(AdsManager::Instance->service)
                                : nullptr;
}

void UIAdPlaceholder::LateUpdate() {
    platform::SimulatedAdService* service = Service();
    // Without a preview, showing implies a service that is not null, which the countdown below
    // relies on.
    const bool showing = _preview || (service != nullptr && service->IsShowing());
    if (screen && screen->activeSelf() != showing) {
        screen->SetActive(showing);
    }
    if (showing) {
        ShowCountdown(_preview ? *_preview : service->SecondsLeft());
    }
}

void UIAdPlaceholder::Preview(std::optional<double> secondsLeft) {
    // A value shows the screen at once through the direct LateUpdate call; an empty one hands it
    // back to the service.
    _preview = secondsLeft;
    LateUpdate();
}

void UIAdPlaceholder::ShowCountdown(double left) {
    if (textSeconds) {
        // Rounded up, so 4.2 seconds read as 5 and 0 appears only when no time is left.
        textSeconds->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    }
    if (fillProgress) {
        fillProgress->fillAmount = static_cast<float>(left / platform::SimulatedAdService::kAdLength);
    }
}

void UIAdPlaceholder::CloseAd() {
    // Only the service is told; the screen goes at a later LateUpdate, once IsShowing turns false.
    // A preview is left standing.
    if (platform::SimulatedAdService* service = Service()) {
        service->CloseShowing();
    }
}

}  // namespace morvale
