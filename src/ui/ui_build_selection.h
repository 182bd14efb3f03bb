#pragma once

#include <array>
#include <vector>

#include "battlefield/build_selection.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Canvas;
class Image;
class Label;
class RectTransform;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class BuildingSpot;

// The look of the build menus: one panel on the interface canvas with the three choices (tower,
// hut, wall) as buttons with their pictures and translated names, the wall stock ("x3") on the
// wall button, a dark overlay over a choice that cannot be taken, and the "No free workers" hint
// with a button to get a worker. It opens above the tapped spot, centred on the spot's menu
// (the menus of spots in the first and last column sit to the inside of their spot), kept
// within the screen.
//
// It is the view of every build menu: the menus tell it of every change, and each frame it
// follows the open one (there is at most one). A tap on its buttons goes through the toolkit's
// hit test, so it never reaches the battlefield behind the panel.
class UIBuildSelection : public platform::Component, public BuildSelectionView {
  public:
    // Builds the panel under the canvas object and returns the component.
    static UIBuildSelection* Create(platform::GameObject& canvasObject);

    // The panel and its parts (tests press them where a finger would).
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::ui::Button> buttonTower;
    platform::Ref<platform::ui::Button> buttonHut;
    platform::Ref<platform::ui::Button> buttonWall;
    platform::Ref<platform::ui::Button> buttonGetWorker;
    platform::Ref<platform::ui::Label> textWallQuantity;
    platform::Ref<platform::GameObject> tooltip;
    // Names under the pictures, and the hint.
    std::array<platform::Ref<platform::ui::Label>, 3> textNames;
    platform::Ref<platform::ui::Label> textTooltip;
    std::array<platform::Ref<platform::GameObject>, 3> overlays;
    // The price of each choice on its card: a worker for the tower and the hut, a wall of the
    // stock for the wall; in the danger colour while the player cannot pay it.
    std::array<platform::Ref<platform::ui::Label>, 3> textPrices;
    std::array<platform::Ref<platform::ui::Image>, 3> pricePanels;
    // Whether the player can pay for each choice now (tower, hut, wall).
    std::array<bool, 3> affordable() const;

    // The menu shown now; none when no menu is open.
    BuildSelection* shownMenu() const { return _shown.Get(); }

    void Refresh(const BuildSelection& menu) override;
    void ShowTroops() override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void SetTranslations();
    // "BuildingSpot.Open": the spot whose menu just opened (none when every menu closes).
    void OnSpotOpen(BuildingSpot* spot);

  private:
    void Follow(BuildSelection& menu);
    void Place(const BuildSelection& menu);
    void Press(int choice);

    platform::Ref<BuildSelection> _shown;
    std::vector<platform::Ref<BuildSelection>> _viewed;
};

}  // namespace morvale
