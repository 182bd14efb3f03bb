#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/building_state.h"
#include "data/building_type.h"
#include "data/tower_types.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

class BuildingSpot;
class BuildingWorker;

// A slider of build progress, 0 to 1; the interface draws it.
struct ProgressSlider {
    platform::Ref<platform::GameObject> gameObject;
    float value = 0;
};

// A bar that shows the building's health as its fill; its parent is shown by state.
struct HealthBar {
    platform::Ref<platform::GameObject> gameObject;
    float fillAmount = 1;
};

// The common part of towers, huts and walls: state, health, build progress, the workers
// inside, damage, destruction and the freeing of the spot.
class Building : public platform::Component {
  public:
    // The health display, shown only while health is below the maximum.
    platform::Ref<platform::GameObject> hpContainer;
    HealthBar hpBar;
    ProgressSlider progressSlider;
    platform::Ref<platform::GameObject> buildingActive;
    platform::Ref<platform::GameObject> buildingBuilding;
    platform::Ref<platform::GameObject> buildingDeserted;
    platform::Ref<platform::GameObject> buildingDestroyed;
    float buildTime = 5;

    // The delete popup: asks the player to confirm the deletion of a hut or wall and calls
    // ConfirmDelete on yes. The interface sets it; without it the delete button does nothing.
    static inline std::function<void(Building&)> deletePopup;
    // Tells the player, at the building, why a tap on it does nothing now (the translated text).
    // The interface sets it; without it a refused tap stays silent.
    static inline std::function<void(Building&, const std::string&)> refused;

    // The maximum health (not the current one).
    float Health() const { return _maxHealth; }
    float CurrentHealth() const { return _health; }
    BuildingState State() const { return _state; }
    BuildingType Type() const { return _type; }
    bool died() const { return _died; }
    BuildingSpot* buildingSpot() const { return _buildingSpot.Get(); }
    void SetBuildingSpot(BuildingSpot* spot);
    // The spot's slot, -1 without one.
    int32_t Slot() const;
    // Normal for every building that is not a tower.
    virtual TowerTypes GetSpecialisation() const { return TowerTypes::Normal; }
    // The workers inside.
    const std::vector<platform::Ref<BuildingWorker>>& workersInside() const { return _workers; }
    float builtTime() const { return _builtTime; }

    virtual void UpdateHealthBar();
    virtual void Hit(float damage);
    virtual void BuildingDestroyed(bool removeSpecials, bool workerPanic, bool updateStatus,
                                   bool playDestroyedSound);
    virtual void RemoveBuilding(bool removeSpecials) { (void)removeSpecials; }
    virtual void WorkersFlee(bool panicMode) { (void)panicMode; }
    virtual void AddWorker(BuildingWorker* w);
    virtual void RemoveWorker(bool panic, bool removeBuilding) {
        (void)panic;
        (void)removeBuilding;
    }
    virtual void SetSpecialization(TowerTypes towerType, bool addSpecialAbility) {
        (void)towerType;
        (void)addSpecialAbility;
    }
    virtual void SetState(BuildingState newState);

    // The player confirmed the deletion: the building goes, its spot is free again.
    virtual void ConfirmDelete();

    // Workers of the worker manager assigned to this building, inside or not.
    int32_t GetWorkerCount() const;
    // Those of them still on their way (shown).
    int32_t WorkersOnWay() const;
    void SetProgressSlider(float amount);
    void AddBuildTime(float amount);

  protected:
    // A second after the destruction began: frees the spot unless the nuke took it, and goes.
    platform::Routine WaitAndDestroy();
    // Whether the worker is assigned to this building.
    bool AssignedHere(const BuildingWorker& worker) const;
    // Forgets a worker that is no longer inside.
    void ForgetWorker(BuildingWorker* w);
    // Every worker of the worker manager assigned here, inside or not, is assigned no more.
    void ReleaseAssignedWorkers(bool panic);

    float _builtTime = 0;
    float _maxHealth = 0;
    float _health = 0;
    bool _died = false;
    // What the removal a second after the destruction does, from every cause that came.
    bool _freeSpotWhenRemoved = false;
    bool _removeSpecialsWhenRemoved = false;
    std::vector<platform::Ref<BuildingWorker>> _workers;
    platform::Ref<BuildingSpot> _buildingSpot;
    BuildingState _state = BuildingState::Building;
    BuildingType _type = BuildingType::None;
};

}  // namespace morvale
