#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

class BuildSelection;

// A building spot: one tile of a segment row on which one building can stand. It owns the
// three variants of its build menu. Status is a plain code: 0 not set up, 1 free, 4 occupied,
// 5 destroyed by the nuke.
class BuildingSpot : public platform::Component {
  public:
    static constexpr int32_t kNotSetUp = 0;
    static constexpr int32_t kFree = 1;
    static constexpr int32_t kOccupied = 4;
    static constexpr int32_t kDestroyed = 5;

    // The objects of the centred, left- and right-aligned menus, each with a BuildSelection.
    platform::Ref<platform::GameObject> buildingSelection;
    platform::Ref<platform::GameObject> buildingSelectionLeft;
    platform::Ref<platform::GameObject> buildingSelectionRight;
    int32_t status = kNotSetUp;
    bool unlocked = false;
    int32_t segmentId = 0;
    int32_t segmentColumn = 0;
    int32_t buildingSlot = 0;
    bool isLeftMenu = false;
    bool isRightMenu = false;

    void OnEnable() override;
    void OnDisable() override;
    // A tap on the spot opens its menu when none is shown.
    void OnTap() override;

    bool IsShowingBuildingSelection() const;
    void Setup(int32_t segmentId, int32_t segmentColumn, int32_t buildingSlot, int32_t status, bool unlocked,
               bool isLeftMenu, bool isRightMenu);
    void UpdateStatus(int32_t status, bool unlocked);
    bool IsActive() const;
    bool CanBuild() const;
    void OnSpotOpen(BuildingSpot* buildingSpot);
    void ShowBuildingSelection();
    void CloseBuildingSelection();
    void ShowBuildingSpot();
    void HideBuildingSpot();
    void BuildTower();
    void BuildHut();
    void BuildWall();
    void Hide();
    void Destroy();

    // The menu variant this spot opens.
    BuildSelection* Menu() const;
    // The marker's "Visible" parameter.
    bool markerVisible() const;

  private:
    void HideMenus();
};

}  // namespace morvale
