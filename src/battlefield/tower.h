#pragma once

#include <functional>

#include <cstdint>

#include "battlefield/building.h"
#include "data/tower_types.h"
#include "platform/physics/bounds2d.h"
#include "platform/ref.h"

namespace morvale {

class TowerArmament;

// The tower as a building: built, manned by the workers inside it, damaged, deserted when
// the last worker leaves, destroyed, specialised once, saved and restored with its type.
// Its firing, bonuses and special abilities belong to the TowerArmament on the same object.
class Tower : public Building {
  public:
    Tower() { _type = BuildingType::Tower; }

    // The tower popup, opened by a tap on a finished tower between waves. The interface sets
    // it; without it such a tap does nothing.
    static inline std::function<void(Tower&)> towerPopup;

    TowerTypes TowerType() const { return _towerType; }
    TowerTypes GetSpecialisation() const override { return _towerType; }
    TowerArmament* armament() const;

    // The detection area; its collider's bounds mark the top and bottom of the battle.
    platform::Ref<platform::GameObject> shootingArea;
    // The world rectangle of the detection area (its collider's bounds).
    platform::Bounds2D ShootingAreaBounds() const;
    // World y of the upper and lower edge of the detection area.
    float ShootingAreaTop() const;
    float ShootingAreaBottom() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void UpdateHealthBar() override;
    void RemoveBuilding(bool removeSpecials) override;
    void AddWorker(BuildingWorker* w) override;
    void RemoveWorker(bool panic, bool removeBuilding) override;
    void SetSpecialization(TowerTypes towerType, bool addSpecialAbility) override;
    void SetState(BuildingState newState) override;

    void UpdateHealth();
    void UpdateWorkerCount(bool updateEvent = false);
    void SendWorkersToLoot();
    // The number shown on the tower: its workers, inside or out.
    const std::string& textWorkers() const { return _textWorkers; }
    // The health bar shows the damaged look below 40 %.
    bool showsDamaged() const { return _showsDamaged; }

  private:
    void OnWaveEnd();
    void OnTowerHp();

    TowerTypes _towerType = TowerTypes::Normal;
    bool _hpInit = false;
    bool _showsDamaged = false;
    std::string _textWorkers = "0";
};

}  // namespace morvale
