#include "bot/guidance_bot.h"

#include <vector>

#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/building_state.h"
#include "battlefield/tower.h"
#include "data/data_manager.h"
#include "data/quest_manager.h"
#include "meta/ads_controller.h"
#include "meta/ads_manager.h"
#include "meta/tutorial_controller.h"
#include "meta/tutorial_manager.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "ui/popup_manager.h"
#include "ui/ui_ad.h"
#include "ui/ui_hud.h"
#include "ui/ui_popup_daily_reward.h"
#include "ui/ui_popup_tasks.h"
#include "ui/ui_popup_tower.h"

namespace morvale {
namespace {

// The free spot the tutorial's finger points at: the middle one.
BuildingSpot* PointedSpot() {
    std::vector<BuildingSpot*> free;
    for (const auto& spot : BuildingManager::Instance->buildingSpots()) {
        if (spot && spot->CanBuild()) {
            free.push_back(spot.Get());
        }
    }
    return free.empty() ? nullptr : free[free.size() / 2];
}

// The first free spot (the lowest row's first): a hut there keeps the middle for towers, which
// the hut step allows as well as the spot the finger shows.
BuildingSpot* SpotForHut() {
    for (const auto& spot : BuildingManager::Instance->buildingSpots()) {
        if (spot && spot->CanBuild()) {
            return spot.Get();
        }
    }
    return nullptr;
}

Tower* FirstTower() {
    const auto& towers = BuildingManager::Instance->towers();
    return towers.empty() ? nullptr : towers.front().Get();
}

// The tower popup for the tutorial's tower, opened as a tap on the tower opens it.
UIPopupTower* OpenTowerPopup() {
    Tower* tower = FirstTower();
    PopupManager* popups = PopupManager::Instance.Get();
    if (tower == nullptr || tower->State() != BuildingState::Active || popups == nullptr || !popups->towerPopup) {
        return nullptr;
    }
    if (!popups->towerPopup->IsOpen()) {
        if (popups->TopPopup() != nullptr) {
            popups->CloseTop();
            return nullptr;
        }
        popups->towerPopup->Setup(tower);
    }
    return popups->towerPopup.Get();
}

// A menu of the bottom bar that the player can press now.
bool MenuOpen(int index) {
    auto* canvas = platform::GameObject::Find("Interface");
    UIBottomBar* bar = canvas != nullptr ? canvas->GetComponentInChildren<UIBottomBar>() : nullptr;
    if (bar == nullptr || !bar->visible()) {
        return false;
    }
    const auto& button = bar->menus[static_cast<size_t>(index)].button;
    return button && button->interactable;
}

}  // namespace

GuidanceBot::TutorialAction GuidanceBot::FollowTutorial() {
    TutorialManager* tutorial = TutorialManager::Instance.Get();
    if (tutorial == nullptr || !BuildingManager::Instance) {
        return TutorialAction::None;
    }
    const bool holds = tutorial->TutorialMode();
    switch (tutorial->CurStep()) {
        case 1:
            if (BuildingManager::Instance->towers().empty()) {
                if (BuildingSpot* spot = PointedSpot()) {
                    spot->BuildTower();
                }
            }
            break;
        case 2:
            if (BuildingManager::Instance->huts().empty()) {
                if (BuildingSpot* spot = SpotForHut()) {
                    spot->BuildHut();
                }
            }
            break;
        case 3:
            if (UIPopupTower* popup = OpenTowerPopup()) {
                popup->AddWorker();
                if (tutorial->CurStep() == 0) {
                    popup->Close();
                }
            }
            break;
        case 4:
            return TutorialAction::StartWave;
        case 5:
            if (UIPopupTower* popup = OpenTowerPopup()) {
                popup->AskForConfirmation("Sniper");
                popup->SetSpecialization();
                popup->Close();
            }
            break;
        case 6:
        case 7:
            if (tutorial->tutorialController && tutorial->tutorialController->IsShown()) {
                tutorial->tutorialController->FinishStep();
            }
            break;
        default:
            break;
    }
    return holds ? TutorialAction::Holds : TutorialAction::None;
}

void GuidanceBot::CollectRewards(int32_t decision) {
    PopupManager* popups = PopupManager::Instance.Get();
    if (popups == nullptr) {
        return;
    }
    // What a reward popup tells has been read.
    if (popups->rewardPopup && popups->rewardPopup->IsOpen()) {
        popups->rewardPopup->Close();
        return;
    }
    auto* daily = dynamic_cast<UIPopupDailyReward*>(popups->dailyRewardPopup.Get());
    const bool watching = AdsManager::Instance && AdsManager::Instance->IsWatching();
    // Left open for the doubling advertisement; closed once it is over.
    if (daily != nullptr && daily->IsOpen() && !watching) {
        daily->Close();
        return;
    }
    if (watching) {
        return;
    }
    // Whatever popup is still open (an upgrade just bought) has been read.
    if (popups->TopPopup() != nullptr) {
        popups->CloseTop();
        return;
    }
    if (daily != nullptr && DataManager::Instance && DataManager::Instance->CanClaimDaily() && MenuOpen(3)) {
        daily->Show();
        // Doubled by an advertisement when one is there, every other time.
        if (daily->doubleRewardButton && daily->doubleRewardButton->activeSelf() && decision % 2 == 0) {
            daily->DoubleReward();
        } else {
            daily->ClaimReward();
            daily->Close();
        }
        return;
    }
    bool claimable = false;
    if (QuestManager::Instance) {
        for (const QuestData& quest : QuestManager::Instance->Quests()) {
            claimable = claimable || quest.IsClaimable();
        }
    }
    if (auto* tasks = dynamic_cast<UIPopupTasks*>(popups->tasksPopup.Get()); tasks != nullptr && claimable && MenuOpen(2)) {
        tasks->Show();
        for (UITaskCell* cell : tasks->containerTasks->GetComponentsInChildren<UITaskCell>()) {
            cell->ClaimReward();
        }
        tasks->Close();
        return;
    }
    // The teaser's advertisement, now and then.
    auto* controller = platform::GameObject::Find("AdsController");
    AdsController* ads = controller != nullptr ? controller->GetComponent<AdsController>() : nullptr;
    if (ads != nullptr && ads->adBasic && ads->adBasic->IsActive() && decision % 3 == 0) {
        ads->adBasic->WatchAd();
    }
}

}  // namespace morvale
