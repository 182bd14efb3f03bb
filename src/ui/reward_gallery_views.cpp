/*
 * Builds a list of named gallery views, each a name with two callbacks: the first brings a piece
 * of the interface up in a chosen state, the second takes it away again. Building the list shows
 * nothing. The callbacks find their popup or panel through the managers or the engine when they
 * run, so no widget pointer is kept between showing and hiding. The small helpers above the list
 * hold the lookups and the hiding that several views share.
 */
#include "ui/reward_gallery_views.h"

#include <string>

#include "data/cost.h"
#include "meta/tutorial_manager.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "ui/ads_controller.h"
#include "ui/popup_manager.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_ad.h"
#include "ui/ui_ad_placeholder.h"
#include "ui/ui_popup.h"
#include "ui/ui_popup_reward.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_time_speed.h"
#include "ui/ui_widgets.h"

namespace morvale {
namespace {

// Searches anew at each call, so a caller gets the object that exists at that moment and has to
// check the result for null.
template <class T>
T* Find() {
    return platform::Engine::Current().FindObjectOfType<T>();
}

// The manager holds its controller under another type, and the static_cast down to
// TutorialController is unchecked: whatever is stored there has to be one. The result is null
// without a manager or a controller, and both tutorial callbacks test for that.
TutorialController* Panel() {
    return TutorialManager::Instance
               ? static_cast<TutorialController*>(TutorialManager::Instance->tutorialController.Get())
               : nullptr;
}

// Accepts null and leaves a popup that is not open alone, so a view can be hidden even if its show
// callback found nothing to open.
void HidePopup(UIPopup* popup) {
    if (popup != nullptr && popup->IsOpen()) {
        popup->Hide();
    }
}

// For the manager's fields typed as the base popup. Fields of a derived popup type pass their
// Get() pointer to the overload above instead.
void HidePopup(const platform::Ref<UIPopup>& popup) {
    HidePopup(popup.Get());
}

}  // namespace

std::vector<InterfaceGallery::View> RewardGalleryViews() {
    std::vector<InterfaceGallery::View> views;
    // The panel of each step as it looks, without touching which steps the player finished.
    for (const TutorialStep& step : TutorialManager::DefaultSteps()) {
        // The step is captured by value because the callback runs long after the loop variable is
        // gone. The id makes the name distinct: the step with id 2 becomes "tutorial-2".
        views.push_back({"tutorial-" + std::to_string(step.id),
                         [step] {
                             if (TutorialController* panel = Panel()) {
                                 panel->Setup(step);
                             }
                         },
                         [] {
                             if (TutorialController* panel = Panel()) {
                                 panel->HideTutorial();
                             }
                         }});
    }
    views.push_back({"daily-reward",
                     [] {
                         // The manager is tested before its field is read. If either is missing,
                         // the view simply shows nothing.
                         if (PopupManager::Instance && PopupManager::Instance->dailyRewardPopup) {
                             PopupManager::Instance->dailyRewardPopup->Show();
                         }
                     },
                     [] { HidePopup(PopupManager::Instance->dailyRewardPopup); }});
    views.push_back({"tasks",
                     [] {
                         if (PopupManager::Instance && PopupManager::Instance->tasksPopup) {
                             PopupManager::Instance->tasksPopup->Show();
                         }
                     },
                     [] { HidePopup(PopupManager::Instance->tasksPopup); }});
    views.push_back({"reward",
                     [] {
                         // The manager knows this popup only as a UIPopup, while Setup belongs to
                         // UIPopupReward. The dynamic_cast gives null for a missing popup or one
                         // of another type, and the view then does nothing.
                         if (auto* reward =
                                 PopupManager::Instance
                                     ? dynamic_cast<UIPopupReward*>(PopupManager::Instance->rewardPopup.Get())
                                     : nullptr) {
                             // The seventh day's: two currencies at once.
                             reward->Setup(Cost(1500, 5, 0));
                         }
                     },
                     [] { HidePopup(PopupManager::Instance->rewardPopup); }});
    // The same popup as in the "reward" view, filled by a different setup call, so the two views
    // cannot be up side by side.
    views.push_back({"reward-boost",
                     [] {
                         if (auto* reward =
                                 PopupManager::Instance
                                     ? dynamic_cast<UIPopupReward*>(PopupManager::Instance->rewardPopup.Get())
                                     : nullptr) {
                             reward->SetupTimeReward();
                         }
                     },
                     [] { HidePopup(PopupManager::Instance->rewardPopup); }});
    // The three offers of a reward for an advertisement, shown whatever is loaded.
    views.push_back({"library-ad",
                     [] {
                         if (UIPopupUpgradeCentral* library =
                                 PopupManager::Instance->upgradeCentralPopup.Get()) {
                             library->Show();
                             // Comes after Show so that this call has the last word on whether the
                             // offer is visible.
                             SetShown(library->ad, true);
                         }
                     },
                     [] { HidePopup(PopupManager::Instance->upgradeCentralPopup.Get()); }});
    views.push_back({"troops-ad",
                     [] {
                         if (UIPopupTroops* troops = PopupManager::Instance->troopsPopup.Get()) {
                             troops->Show();
                             SetShown(troops->ad, true);
                         }
                     },
                     [] { HidePopup(PopupManager::Instance->troopsPopup.Get()); }});
    views.push_back({"time-speed-ad",
                     [] {
                         if (UIPopupTimeSpeed* boost = PopupManager::Instance->timeSpeedPopup.Get()) {
                             boost->Show();
                             // As with the other offers, the popup is opened first and the offer
                             // is forced on afterwards.
                             boost->PreviewAdOffer();
                         }
                     },
                     [] { HidePopup(PopupManager::Instance->timeSpeedPopup.Get()); }});
    views.push_back(
        {"ad-teaser",
         [] {
             // Both the controller and its teaser have to exist. Only the bolts are named in the
             // reward, so its other fields keep their defaults.
             if (auto* controller = Find<AdsController>(); controller != nullptr && controller->adBasic) {
                 controller->adBasic->Preview(RewardData{.bolts = 1500}, 30);
             }
         },
         [] {
             if (auto* controller = Find<AdsController>(); controller != nullptr && controller->adBasic) {
                 controller->adBasic->Close();
             }
         }});
    views.push_back({"ad-placeholder",
                     [] {
                         if (auto* placeholder = Find<UIAdPlaceholder>()) {
                             placeholder->Preview(3.2);
                         }
                     },
                     [] {
                         if (auto* placeholder = Find<UIAdPlaceholder>()) {
                             // An empty optional ends the preview that the number started; the
                             // same method serves both callbacks.
                             placeholder->Preview(std::nullopt);
                         }
                     }});
    return views;
}

}  // namespace morvale
