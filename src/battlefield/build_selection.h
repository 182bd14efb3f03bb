#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

class BuildingSpot;
class BuildSelection;

// One choice of the build menu: whether a press does anything.
struct BuildButton {
    bool interactable = true;
};

// How a build menu looks. The interface gives the menu a view; the menu tells it after every
// change of its state, and the view draws the state it reads from the menu. Headless there is
// no view and the state alone is the menu.
class BuildSelectionView {
  public:
    virtual ~BuildSelectionView() = default;
    virtual void Refresh(const BuildSelection& menu) = 0;
    // The menu's "buy worker" choice: open the troops popup.
    virtual void ShowTroops() {}
};

// The build menu of a spot (one of its three variants: centred, left- or right-aligned).
// Its object is shown while the menu is open. A tap on a choice and a test call the same
// operations: PressTower, PressHut, PressWall, BuyWorker.
class BuildSelection : public platform::Component {
  public:
    // Holds the three choices.
    platform::Ref<platform::GameObject> selection;
    BuildButton buttonTower;
    BuildButton buttonHut;
    BuildButton buttonWall;
    // Overlays over a choice that cannot be taken now.
    platform::Ref<platform::GameObject> towerDisabled;
    platform::Ref<platform::GameObject> hutDisabled;
    platform::Ref<platform::GameObject> wallDisabled;
    // The wall stock ("x3") and whether it is shown.
    std::string textWallQuantity;
    bool textWallQuantityShown = false;
    // The hint shown when no worker is free.
    platform::Ref<platform::GameObject> objTooltip;
    // The spot this menu belongs to.
    platform::Ref<BuildingSpot> spot;
    BuildSelectionView* view = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void Open();
    void CheckForTutorial();
    void UpdateAvailability();
    void UpdateWallQuantity();
    // Opens the troops popup (when there is one) and closes this menu.
    void BuyWorker();

    // The three choices; a choice that is not interactable does nothing.
    void PressTower();
    void PressHut();
    void PressWall();

    bool IsOpen() const;

  private:
    void Refresh();
};

}  // namespace morvale
