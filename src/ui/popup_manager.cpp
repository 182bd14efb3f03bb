/*
 * Keeps the list of open popups in opening order, topmost last, and routes keyboard presses and
 * key tooltips by it. Popups report themselves through Opened and Closed. PressKey, Reachable and
 * LateUpdate then consult the list, so a key or a tooltip reaches only buttons inside the topmost
 * popup, or any active button while none is open. Buttons get their keys through BindKey.
 * BindOpeningKey adds callbacks that run only when no popup is open and no bound button took the
 * key.
 */
#include "ui/popup_manager.h"

#include <algorithm>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/singleton.h"
#include "meta/ads_manager.h"
#include "meta/rate_popup_seam.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_layout.h"
#include "ui/ui_popup.h"
#include "ui/ui_popup_quit.h"
#include "ui/ui_popup_rate.h"
#include "ui/ui_style.h"

namespace morvale {

void PopupManager::CreateKeyTooltip(platform::GameObject& canvas) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* tip = Node("KeyTooltip", canvas, kTopLeft, kBottom, {0, 0}, {420, 76});
    Fill(*tip, kTooltip, 20.0f, false);
    Label* text = Text(*Stretched("Text", *tip, 12, 2, 12, 2), 32.0f);
    text->wrap = false;
    keyTooltip = tip;
    // Being in `overlays` is what keeps the tooltip drawn over popups: BringToTop moves these
    // objects back to the end after raising something beside them.
    overlays.emplace_back(tip);
    textKeyTooltip = text;
    // Hidden until LateUpdate finds a hovered button that has a key.
    tip->SetActive(false);
}

platform::Ref<PopupManager> PopupManager::Instance;

void RatePopupSeam::Show() {
    if (PopupManager::Instance && PopupManager::Instance->ratePopup) {
        PopupManager::Instance->ratePopup->Show();
    }
}

void PopupManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void PopupManager::OnDestroy() {
    // Only the registered manager clears the pointer, so destroying another one leaves the active
    // instance in place.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void PopupManager::OnEnable() {
    EventBroker::RegisterEvent(events::kGameOver, this, &PopupManager::OnGameOver);
}

void PopupManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kGameOver, this, &PopupManager::OnGameOver);
}

void PopupManager::OnGameOver() {
    if (UIPopupGameOver* popup = gameOverPopup.Get()) {
        popup->Show();
    }
}

bool PopupManager::IsPointerOverUIObject() {
    const platform::Vector3 pointer = platform::Input::mousePosition();
    return platform::ui::EventSystem::IsPointerOverUI({pointer.x, pointer.y});
}

std::vector<UIPopup*> PopupManager::OpenPopups() const {
    std::vector<UIPopup*> open;
    for (const auto& popup : _open) {
        // Skips popups that have been destroyed or no longer report themselves open, even if
        // Closed was never called for them.
        if (popup && popup->IsOpen()) {
            open.push_back(popup.Get());
        }
    }
    return open;
}

UIPopup* PopupManager::TopPopup() const {
    const std::vector<UIPopup*> open = OpenPopups();
    return open.empty() ? nullptr : open.back();
}

bool PopupManager::CloseTop() {
    const std::vector<UIPopup*> open = OpenPopups();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        // A popup already closing is passed over, so with A below a closing B this closes A. The
        // false at the end lets Escape go on to the quit popup.
        if (!(*it)->IsClosing()) {
            (*it)->Close();
            return true;
        }
    }
    return false;
}

void PopupManager::Opened(UIPopup& popup) {
    // Removing the old entry first keeps one entry per popup and moves a reopened one to the end:
    // A, B, C becomes B, C, A when A opens again. Dead references go at the same time.
    std::erase_if(_open,
                  [&popup](const platform::Ref<UIPopup>& open) { return !open || open.Get() == &popup; });
    _open.emplace_back(&popup);
    BringToTop(*popup.gameObject());
}

void PopupManager::BringToTop(platform::GameObject& object) {
    platform::GameObject* parent = object.parent();
    if (parent == nullptr) {
        return;
    }
    object.SetSiblingIndex(parent->childCount());
    // Overlays under the same parent go back above the raised object, in list order, so the last
    // one listed ends up frontmost.
    for (const auto& overlay : overlays) {
        if (overlay && overlay.Get() != &object && overlay->parent() == parent) {
            overlay->SetSiblingIndex(parent->childCount());
        }
    }
}

void PopupManager::Closed(UIPopup& popup) {
    std::erase_if(_open,
                  [&popup](const platform::Ref<UIPopup>& open) { return !open || open.Get() == &popup; });
}

void PopupManager::BindKey(std::string key, platform::ui::Button* button, std::string caption) {
    // One key may be bound to several buttons; PressKey takes the first in binding order that is
    // reachable and interactable.
    _keys.push_back({std::move(key), button, std::move(caption)});
}

void PopupManager::BindOpeningKey(std::string key, std::function<void()> open) {
    _openingKeys.emplace_back(std::move(key), std::move(open));
}

std::string PopupManager::KeyOf(const platform::ui::Button* button) const {
    for (const KeyBinding& binding : _keys) {
        if (binding.button.Get() == button) {
            return binding.key;
        }
    }
    return {};
}

// Keys and their tooltips act like a finger: not through an open popup on buttons behind it.
bool PopupManager::Reachable(const platform::ui::Button* button, const UIPopup* top) {
    // Interactability is not tested here, so a disabled button still shows its key in the tooltip
    // while PressKey refuses it.
    return button != nullptr && button->gameObject()->activeInHierarchy() &&
           (top == nullptr || button->gameObject()->GetComponentInParent<UIPopup>() == top);
}

bool PopupManager::PressKey(std::string_view key) {
    // An advertisement covers the game: no key reaches what lies behind it (a popup closed or a
    // wave started meanwhile would lose what the advertisement pays).
    if (AdsManager::Instance && AdsManager::Instance->IsWatching()) {
        return false;
    }
    // Escape is settled before the bindings are searched, so a button bound to "Escape" would
    // never be pressed by it.
    if (key == "Escape") {
        if (CloseTop()) {
            return true;
        }
        if (UIPopupQuit* quit = quitPopup.Get()) {
            quit->Show();
            return true;
        }
        return false;
    }
    UIPopup* top = TopPopup();
    for (const KeyBinding& binding : _keys) {
        platform::ui::Button* button = binding.button.Get();
        if (binding.key != key || !Reachable(button, top) || !button->interactable) {
            continue;
        }
        button->OnClick();
        return true;
    }
    // Opening keys work only with no popup open, so they cannot stack a second one on top.
    if (top != nullptr) {
        return false;
    }
    for (const auto& [bound, open] : _openingKeys) {
        if (bound == key) {
            open();
            return true;
        }
    }
    return false;
}

bool PopupManager::KeyPressed(std::string_view key) {
    return Instance && Instance->PressKey(key);
}

// The key of the button under the pointer, in a small tooltip above it.
void PopupManager::LateUpdate() {
    platform::GameObject* tooltip = keyTooltip.Get();
    if (tooltip == nullptr) {
        return;
    }
    const KeyBinding* hovered = nullptr;
    const UIPopup* top = TopPopup();
    for (const KeyBinding& binding : _keys) {
        // Reachable rejects a null button, so it must run before isHovered. With several hovered
        // buttons the last bound wins.
        if (Reachable(binding.button.Get(), top) && binding.button->isHovered()) {
            hovered = &binding;
        }
    }
    if (hovered == nullptr) {
        tooltip->SetActive(false);
        return;
    }
    auto* rect = hovered->button->gameObject()->GetComponent<platform::ui::RectTransform>();
    auto* canvas = tooltip->GetComponentInParent<platform::ui::Canvas>();
    if (rect == nullptr || canvas == nullptr) {
        return;
    }
    // Above the button, inside the screen; below it when the button is at the top.
    const platform::ui::Rect area = rect->rect();
    const platform::ui::Rect root = canvas->rootRect();
    // The tooltip is 420 wide and centred on x, so 220 leaves a margin of 10: with a root from 0
    // to 1080, a button centred at 50 gets x = 220. The inner max keeps the upper limit from
    // falling below the lower one on a narrow root, which std::clamp does not allow.
    const float x = std::clamp(area.x + area.width * 0.5f, root.x + 220.0f,
                               std::max(root.x + 220.0f, root.xMax() - 220.0f));
    float y = area.y - 12.0f;
    if (y < root.y + 90.0f) {
        // y is the tooltip's bottom edge, so 90 minus its height of 76 leaves a gap of 14 under
        // the button.
        y = area.yMax() + 90.0f;
    }
    tooltip->GetComponent<platform::ui::RectTransform>()->Place({0, 0}, {0.5f, 1.0f}, {x, y}, {420, 76});
    if (platform::ui::Label* text = textKeyTooltip.Get()) {
        text->SetText(GameTranslations::t(hovered->caption) + "  <color=#F29E38>[" + hovered->key +
                      "]</color>");
    }
    tooltip->SetActive(true);
}

}  // namespace morvale
