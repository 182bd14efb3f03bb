/*
 * Turns a request such as buying an upgrade into a tap at the screen position of the matching
 * button, so the interface's own handlers do the work. The wave, upgrade and tower operations
 * first hide the open popups, which could cover the button, then bring up the popup they need, if
 * any, and go through Tap. Tap lays out the canvas, asks the hit test what lies at the button's
 * centre and taps only when it is that button. Nearly every operation depends on
 * PopupManager::Instance, and a false result means that the press was not carried through.
 */
#include "ui/interface_presser.h"

#include "battlefield/tower.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list.h"
#include "ui/popup_manager.h"
#include "ui/ui_popup.h"
#include "ui/ui_popup_rate.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_popup_upgrade.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_upgrade_cell.h"
#include "ui/ui_wave.h"

namespace morvale {
namespace {

// The bot does not wait for a popup's opening or closing: what it opened goes at once.
void HideAll() {
    if (PopupManager::Instance) {
        for (UIPopup* popup : PopupManager::Instance->OpenPopups()) {
            popup->Hide();
        }
    }
}

// Picks the popup by the upgrade's category. Any other category, "hut" for one, gives null, and
// BuyUpgrade then stops before it has hidden or shown anything.
UIPopup* ListOf(const UpgradeData& upgrade) {
    PopupManager& popups = *PopupManager::Instance;
    if (upgrade.category == "library") {
        return popups.upgradeCentralPopup.Get();
    }
    if (upgrade.category == "troops") {
        return popups.troopsPopup.Get();
    }
    if (upgrade.category == "towers") {
        return popups.towersPopup.Get();
    }
    return nullptr;
}

}  // namespace

bool InterfacePresser::Tap(platform::ui::Button* button) {
    if (button == nullptr || !button->gameObject()->activeInHierarchy()) {
        return false;
    }
    auto* canvas = button->gameObject()->GetComponentInParent<platform::ui::Canvas>();
    auto* rect = button->gameObject()->GetComponent<platform::ui::RectTransform>();
    if (canvas == nullptr || rect == nullptr) {
        return false;
    }
    // The rectangle read below is only as current as the last layout, and a popup shown a moment
    // ago may not have had one.
    canvas->UpdateLayout();
    const platform::ui::Rect area = rect->rect();
    const platform::Vector2 centre =
        canvas->CanvasToScreen({area.x + area.width * 0.5f, area.y + area.height * 0.5f});
    // Something drawn over the centre would take the tap in the button's place, so the press is
    // given up before it can reach another control.
    if (platform::ui::EventSystem::InteractableAt(centre) != button) {
        return false;
    }
    return platform::ui::EventSystem::Tap(centre);
}

bool InterfacePresser::Available() {
    return static_cast<bool>(PopupManager::Instance);
}

bool InterfacePresser::StartWave() {
    if (!Available()) {
        return false;
    }
    HideAll();
    auto* wave = platform::Engine::Current().FindObjectOfType<ButtonWave>();
    if (wave == nullptr || !wave->gameObject()->activeInHierarchy()) {
        return false;
    }
    // The button going inactive is the sign that the wave has started. If the first press does
    // that, the loop ends; if it only brought the hint, the second press follows, and there is no
    // third.
    for (int press = 0; press < 2 && wave->gameObject()->activeSelf(); ++press) {
        if (!Tap(wave->button.Get())) {
            return false;
        }
    }
    return !wave->gameObject()->activeSelf();
}

bool InterfacePresser::Restart() {
    if (!Available() || !PopupManager::Instance->gameOverPopup) {
        return false;
    }
    UIPopupGameOver* popup = PopupManager::Instance->gameOverPopup.Get();
    if (!popup->IsOpen()) {
        popup->Show();
    }
    // The popup has no field for this button here, so it is found by the name of its object.
    for (auto* button : popup->gameObject()->GetComponentsInChildren<platform::ui::Button>()) {
        if (button->gameObject()->name == "Restart") {
            return Tap(button);
        }
    }
    return false;
}

bool InterfacePresser::BuyUpgrade(const std::string& id) {
    if (!Available() || !UpgradeManager::Instance) {
        return false;
    }
    UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade(id);
    UIPopup* list = upgrade != nullptr ? ListOf(*upgrade) : nullptr;
    if (list == nullptr) {
        return false;
    }
    // The upgrade and its list are known by now, so an unknown id leaves the open popups as they
    // were.
    HideAll();
    list->Show();
    bool pressed = false;
    for (UIUpgradeCell* cell : list->gameObject()->GetComponentsInChildren<UIUpgradeCell>()) {
        if (cell->_upgrade != upgrade) {
            continue;
        }
        // The list scrolls the cell into its window first, as a finger would.
        if (auto* scroll = cell->gameObject()->GetComponentInParent<platform::ui::ScrollList>()) {
            auto* rect = cell->gameObject()->GetComponent<platform::ui::RectTransform>();
            list->gameObject()->GetComponentInParent<platform::ui::Canvas>()->UpdateLayout();
            auto* content = scroll->content.Get();
            if (rect != nullptr && content != nullptr) {
                // The offset is the cell's distance from the top of the content: with the content
                // at y 100 and the cell at y 540 it is 440. Tap lays the canvas out again, so it
                // sees the cell's new place.
                scroll->SetScrollOffset(rect->rect().y - content->rect().y);
            }
        }
        pressed = Tap(cell->buttonBuy.Get());
    }
    HideAll();
    return pressed;
}

bool InterfacePresser::AddWorker(Tower& tower) {
    if (!Available() || !PopupManager::Instance->towerPopup) {
        return false;
    }
    HideAll();
    UIPopupTower& popup = *PopupManager::Instance->towerPopup;
    // The popup has to be set to this tower before the tap, as its plus button acts on the tower
    // it shows.
    popup.Setup(&tower);
    const bool pressed = Tap(popup.buttonPlus.Get());
    HideAll();
    return pressed;
}

bool InterfacePresser::Specialise(Tower& tower, TowerTypes type) {
    if (!Available() || !PopupManager::Instance->towerPopup) {
        return false;
    }
    HideAll();
    UIPopupTower& popup = *PopupManager::Instance->towerPopup;
    popup.Setup(&tower);
    const std::string name = UIPopupTower::TypeName(static_cast<int32_t>(type));
    bool pressed = false;
    for (const UITowerSpecs& choice : popup.towerSpecs) {
        // The confirmation is tapped only after the choice itself took its tap; otherwise it could
        // confirm whatever was chosen before.
        if (choice.type == name && Tap(choice.button.Get())) {
            pressed = Tap(popup.buttonBuy.Get());
        }
    }
    HideAll();
    // A tap on the confirmation can land without the purchase going through, so the tower's own
    // type has the last word.
    return pressed && tower.TowerType() == type;
}

}  // namespace morvale
