#include "ui/ui_ad_placeholder.h"

#include <cmath>
#include <string>

#include "data/visual_ids.h"
#include "meta/ads_manager.h"
#include "platform/game_object.h"
#include "platform/simulated_ad_service.h"
#include "ui/reward_ui_parts.h"

namespace morvale {

using namespace reward_ui;

UIAdPlaceholder* UIAdPlaceholder::Create(platform::GameObject& canvasObject) {
    platform::GameObject* holder = platform::GameObject::Create("AdPlaceholder", &canvasObject);
    holder->AddComponent<platform::ui::RectTransform>()->Stretch();
    auto* placeholder = holder->AddComponent<UIAdPlaceholder>();

    platform::GameObject* screen = platform::GameObject::Create("Screen", holder);
    screen->AddComponent<platform::ui::RectTransform>()->Stretch();
    // Opaque and taking every tap: the game waits behind it.
    Panel(*screen, {20, 24, 32, 255}, 0.0f);
    Picture(*Element("Sign", *screen, {0.5f, 0.5f}, {0, 160}, {420, 420}), visual_ids::kUiAd);
    placeholder->textSeconds =
        Text(*Element("Seconds", *screen, {0.5f, 0.5f}, {0, -160}, {400, 160}), 120.0f, kAccent);
    platform::GameObject* bar = Element("Progress", *screen, {0.5f, 0.5f}, {0, -300}, {700, 24});
    auto* fill = Panel(*bar, kAccent, 12.0f);
    fill->raycastTarget = false;
    fill->type = platform::ui::Image::Type::Filled;
    fill->fillMethod = platform::ui::Image::FillMethod::Horizontal;
    placeholder->fillProgress = fill;
    platform::ui::Button* close = TextButton("Close", *screen, {1.0f, 1.0f}, {-90, -90}, {120, 120});
    Picture(*Element("Icon", *close->gameObject(), {0.5f, 0.5f}, {0, 0}, {70, 70}), visual_ids::kUiClose);
    close->onClick.AddListener([placeholder] { placeholder->CloseAd(); });
    placeholder->screen = screen;
    screen->SetActive(false);
    return placeholder;
}

platform::SimulatedAdService* UIAdPlaceholder::Service() {
    return AdsManager::Instance ? dynamic_cast<platform::SimulatedAdService*>(AdsManager::Instance->service)
                                : nullptr;
}

void UIAdPlaceholder::LateUpdate() {
    platform::SimulatedAdService* service = Service();
    const bool showing = _preview || (service != nullptr && service->IsShowing());
    if (screen && screen->activeSelf() != showing) {
        screen->SetActive(showing);
    }
    if (showing) {
        ShowCountdown(_preview ? *_preview : service->SecondsLeft());
    }
}

void UIAdPlaceholder::Preview(std::optional<double> secondsLeft) {
    _preview = secondsLeft;
    LateUpdate();
}

void UIAdPlaceholder::ShowCountdown(double left) {
    if (textSeconds) {
        textSeconds->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    }
    if (fillProgress) {
        fillProgress->fillAmount = static_cast<float>(left / platform::SimulatedAdService::kAdLength);
    }
}

void UIAdPlaceholder::CloseAd() {
    if (platform::SimulatedAdService* service = Service()) {
        service->CloseShowing();
    }
}

}  // namespace morvale
