/*
 * Builds the whole interface on one canvas in drawing order and then ties the battlefield to it.
 * The manager is made before the views that take it, the head-up display comes next, and the
 * popups follow so that they lie above it. At the end, static hooks on Tower and Building are set,
 * through which battlefield objects reach popups and refusal texts without a reference to the
 * interface.
 */
#include "game/interface_templates.h"

#include <string>

#include "battlefield/building.h"
#include "battlefield/tower.h"
#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "ui/interface_settings.h"
#include "ui/popup_manager.h"
#include "ui/ui_hud.h"
#include "ui/ui_popup_field_guide.h"
#include "ui/ui_popup_quit.h"
#include "ui/ui_popup_rate.h"
#include "ui/ui_popup_saves.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_popup_statistics.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_popup_upgrade.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_refusal.h"
#include "ui/ui_replay_badge.h"
#include "ui/ui_time_speed.h"
#include "ui/ui_upgrade_cell.h"
#include "ui/ui_wave.h"

namespace morvale {

PopupManager& BuildInterfaceViews(platform::GameObject& canvasObject) {
    UIUpgradeCell::RegisterTemplate();
    UISpecialAbility::RegisterTemplate();
    // Without a Canvas component only the player's scale is skipped; the views are built all the
    // same.
    if (auto* canvas = canvasObject.GetComponent<platform::ui::Canvas>()) {
        canvas->SetUserScale(InterfaceSettings::Scale());
    }
    auto* manager = platform::GameObject::Create("PopupManager")->AddComponent<PopupManager>();
    // The head-up display; what is built later is drawn over it.
    UITopBar* topBar = UITopBar::Create(canvasObject, *manager);
    UIBottomBar::Create(canvasObject, *manager);
    ButtonWave::Create(canvasObject, *manager);
    UIThreatLevel::Create(canvasObject);
    UIStartEndWave::Create(canvasObject);
    UISidebarTimeSpeed::Create(canvasObject, *manager);
    UIReplayBadge::Create(canvasObject);
    // The wallet is looked up on the top bar's own object and used unchecked, so UITopBar::Create
    // must have put a UIWallet there.
    topBar->gameObject()->GetComponent<UIWallet>()->CreateFlyers(canvasObject);
    // The popups, each closed until it is shown.
    UIPopupTower::Create(canvasObject, *manager);
    UIPopupUpgradeCentral::Create(canvasObject, *manager);
    UIPopupTroops::Create(canvasObject, *manager);
    UIPopupTowers::Create(canvasObject, *manager);
    UIPopupHut::Create(canvasObject, *manager);
    UIPopupUpgrade::Create(canvasObject, *manager);
    UIPopupSettings::Create(canvasObject, *manager);
    UIPopupSaves::Create(canvasObject, *manager);
    UIPopupTimeSpeed::Create(canvasObject, *manager);
    UIPopupRate::Create(canvasObject, *manager);
    UIPopupGameOver::Create(canvasObject, *manager);
    UIPopupQuit::Create(canvasObject, *manager);
    UIPopupStatistics::Create(canvasObject, *manager);
    UIPopupFieldGuide::Create(canvasObject, *manager);
    // Over every other popup: it asks about the popup under it.
    UIPopupDeleteBuilding::Create(canvasObject, *manager);
    manager->CreateKeyTooltip(canvasObject);

    // A tap on a tower between waves opens its popup; the delete buttons of huts and walls ask
    // the delete popup.
    Tower::towerPopup = [](Tower& tower) {
        // While any popup is on top the tap is dropped, so a tower's popup never opens over
        // another one. The manager is looked up at the time of the tap and not captured, so the
        // hook follows whichever instance is current.
        if (PopupManager::Instance->towerPopup && !PopupManager::Instance->TopPopup()) {
            PopupManager::Instance->towerPopup->Setup(&tower);
        }
    };
    Building::refused = [](Building& building, const std::string& text) {
        UIRefusal::AtWorld(text, building.gameObject()->position());
    };
    Building::deletePopup = [](Building& building) {
        // Unlike the tower hook, this one does not ask for an empty popup stack, since the
        // question is put while another popup is open.
        if (PopupManager::Instance->deleteBuildingPopup) {
            PopupManager::Instance->deleteBuildingPopup->Setup(&building);
        }
    };
    return *manager;
}

}  // namespace morvale
