#pragma once

#include "data/building_state.h"
#include "platform/component.h"

namespace morvale {

class Tower;
class BuildingWorker;

// What a tower fights with: its firing rhythm, target choice, bonuses and special abilities.
// The tower template carries one on the tower's object; the tower tells it what happens to
// the building. Without one a tower is a building that fires nothing.
class TowerArmament : public platform::Component {
  public:
    // The type changed (and on activation): base stats, bonuses and range come from it.
    virtual void SetupTower(Tower& tower) = 0;
    // A worker went inside / came out.
    virtual void StartShooting(Tower& tower, BuildingWorker& worker) = 0;
    virtual void StopShooting(Tower& tower, BuildingWorker& worker) = 0;
    virtual void OnStateChanged(Tower& tower, BuildingState state) = 0;
    // Puts back the special abilities bought for the tower's slot (restore of a saved tower).
    virtual void AddBoughtSpecialAbilities(Tower& tower) = 0;
    // At every wave end and on desertion.
    virtual void DisableAllSpecialAbilities(Tower& tower) = 0;
};

}  // namespace morvale
