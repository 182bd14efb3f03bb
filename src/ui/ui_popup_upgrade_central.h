#pragma once

#include <string>

#include "meta/ad_type.h"
#include "platform/ref.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Label;
}
}  // namespace morvale::platform

namespace morvale {

class PopupManager;

// The library: the central upgrades, one cell each. Opening it puts out the bottom bar's
// library badge. At the head of the list it may offer a badge for watching an advertisement:
// outside the tutorial, while one is loaded, once the last such badge is `libraryCooldown`
// seconds old.
class UIPopupUpgradeCentral : public UIPopup {
  public:
    // The library: the dialog with its list and the badge offer, closed, on the canvas.
    static UIPopupUpgradeCentral* Create(platform::GameObject& canvas, PopupManager& manager);

    std::string templateUpgradeCell;
    platform::Ref<platform::GameObject> containerUpgrades;
    // The offer; its button is bound to ShowAd.
    platform::Ref<platform::GameObject> ad;

    void OnEnable() override;
    void OnDisable() override;
    void SetupCells();
    // Shows or hides the offer by what holds now.
    void CheckAd();
    void ShowAd();
    void OnAdWatched(AdType adType);

  private:
    void OnAdLoaded(AdType adType);
};

// The three other upgrade lists: the troops (workers, their speed and load), the towers
// (capacity and the like) and one hut's capacity.
//
// The troops list may offer a free worker for watching an advertisement, at its head: outside
// the tutorial, while one is loaded, below the highest "workers" level, once the last free worker
// is `workerCooldown` seconds old, and only when a draw made at each opening beats
// `workerChancePopup`.
class UIPopupTroops : public UIPopup {
  public:
    // The dialog with its list and the free worker's offer, closed, on the canvas.
    static UIPopupTroops* Create(platform::GameObject& canvas, PopupManager& manager);

    std::string templateUpgradeCell;
    platform::Ref<platform::GameObject> containerUpgrades;
    // The offer; its button is bound to ShowAd.
    platform::Ref<platform::GameObject> ad;
    platform::Ref<platform::ui::Label> textWatchAd;
    platform::Ref<platform::ui::Label> textGetFreeWorker;
    platform::Ref<platform::ui::Label> textReadyForDuty;

    void OnEnable() override;
    void OnDisable() override;
    void SetTranslations();
    void SetupCells();
    void ShowAd();
    void OnAdWatched(AdType adType);

  private:
    // Shows or hides the offer by this opening's draw and what holds now.
    void CheckAd();
    void OnAdLoaded(AdType adType);

    bool _drawn = false;
};

class UIPopupTowers : public UIPopup {
  public:
    static UIPopupTowers* Create(platform::GameObject& canvas, PopupManager& manager);

    std::string templateUpgradeCell;
    platform::Ref<platform::GameObject> containerUpgrades;

    void OnEnable() override;
    void SetupCells();
};

class Hut;

class UIPopupHut : public UIPopup {
  public:
    static UIPopupHut* Create(platform::GameObject& canvas, PopupManager& manager);

    std::string templateUpgradeCell;
    platform::Ref<platform::GameObject> containerUpgrade;
    platform::Ref<Hut> _hut;

    void Setup(Hut* hut);
};

}  // namespace morvale
