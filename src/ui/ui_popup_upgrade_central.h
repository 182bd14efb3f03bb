#pragma once

#include <string>

#include "platform/ref.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
}

namespace morvale {

// The library: the central upgrades, one cell each. Opening it puts out the bottom bar's
// library badge.
class UIPopupUpgradeCentral : public UIPopup {
  public:
    std::string templateUpgradeCell;
    platform::Ref<platform::GameObject> containerUpgrades;
    // The offer of a badge for a rewarded advertisement; stays hidden while the game has no
    // advertisement service.
    platform::Ref<platform::GameObject> ad;

    void OnEnable() override;
    void SetupCells();
};

// The three other upgrade lists: the troops (workers, their speed and load), the towers
// (capacity and the like) and one hut's capacity.
class UIPopupTroops : public UIPopup {
  public:
    std::string templateUpgradeCell;
    platform::Ref<platform::GameObject> containerUpgrades;
    platform::Ref<platform::GameObject> ad;

    void OnEnable() override;
    void OnDisable() override;
    void SetTranslations();
    void SetupCells();
};

class UIPopupTowers : public UIPopup {
  public:
    std::string templateUpgradeCell;
    platform::Ref<platform::GameObject> containerUpgrades;

    void OnEnable() override;
    void SetupCells();
};

class Hut;

class UIPopupHut : public UIPopup {
  public:
    std::string templateUpgradeCell;
    platform::Ref<platform::GameObject> containerUpgrade;
    platform::Ref<Hut> _hut;

    void Setup(Hut* hut);
};

}  // namespace morvale
