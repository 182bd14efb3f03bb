#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/level_snapshot_source.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

class Building;
class BuildingSpot;
class Hut;
class Tower;
class Wall;

// The registry of everything built on the battlefield: the spots and the buildings by kind.
// Creates buildings on spots, restores the saved level on "Segment.Inited" (raising
// "Building.Loaded"), announces each building placed on a spot ("Building.Placed") and taken
// off the registry ("Building.Removed"), answers the spatial questions of workers, enemies and the nuke, and
// is the data manager's source of the level snapshot while it is active.
class BuildingManager : public platform::Component, public LevelSnapshotSource {
  public:
    static platform::Ref<BuildingManager> Instance;

    // The most workers a restored tower or hut takes back from the save game; a record asking
    // for more is clamped (the upgrades never allow that many).
    static constexpr int32_t kMaxRestoredWorkers = 30;

    platform::Ref<platform::GameObject> buildingContainer;
    std::string templateTower = "Tower";
    std::string templateHut = "Hut";
    std::string templateWall = "Wall";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void LoadLevel();
    Tower* BuildTower(BuildingSpot* buildingSpot);
    Hut* BuildHut(BuildingSpot* buildingSpot);
    Wall* BuildWall(BuildingSpot* buildingSpot, bool checkNeighbours);
    void RemoveTower(Tower* tower, bool removeSpecials);
    void RemoveHut(Hut* hut);
    void RemoveWall(Wall* wall);

    bool ActiveTowers() const;
    Building* FindBuildingToBuild() const;
    Hut* FindClosestFreeHut(platform::Vector3 position) const;
    Hut* FindClosestHut(platform::Vector3 position) const;
    bool HutExists() const;
    Building* FindClosestBuilding(platform::Vector3 position, bool includeWalls) const;
    Building* FindClosestWall(platform::Vector3 position) const;
    float GetFreeBuildingSpotsPercent() const;
    BuildingSpot* FindLowestBuildingSpotToNuke() const;

    // The spot with this slot, or nullptr.
    BuildingSpot* SpotBySlot(int32_t slot) const;
    // The building standing on this spot, or nullptr.
    Building* BuildingOn(const BuildingSpot* spot) const;
    // Index of the hut in the hut list, -1 when it is none of them.
    int32_t HutIndex(const Hut* hut) const;

    void AddBuildingSpot(BuildingSpot* spot);

    const std::vector<platform::Ref<Building>>& buildings() const { return _buildings; }
    const std::vector<platform::Ref<Tower>>& towers() const { return _towers; }
    const std::vector<platform::Ref<Hut>>& huts() const { return _huts; }
    const std::vector<platform::Ref<Wall>>& walls() const { return _walls; }
    const std::vector<platform::Ref<BuildingSpot>>& buildingSpots() const { return _buildingSpots; }

    // The level snapshot.
    bool HasBuildings() const override;
    std::vector<BuildingSaveData> Buildings() const override;
    std::vector<WorkerSaveData> IdleWorkers() const override;
    bool HasWaveManager() const override;
    bool IsWaveActive() const override;
    int32_t WorkerCount() const override;

  private:
    template <class Kind>
    Kind* CreateBuilding(const std::string& templateName, BuildingSpot* spot,
                         std::vector<platform::Ref<Kind>>& kindList);
    void GiveToFirstAvailableWorker(Building* building);
    void RestoreBuilding(const BuildingSaveData& record, std::vector<int32_t>& usedSlots);
    static void HideTutorialAtStep(std::initializer_list<int32_t> steps);

    std::vector<platform::Ref<Building>> _buildings;
    std::vector<platform::Ref<Tower>> _towers;
    std::vector<platform::Ref<Hut>> _huts;
    std::vector<platform::Ref<Wall>> _walls;
    std::vector<platform::Ref<BuildingSpot>> _buildingSpots;
    bool _levelLoaded = false;
};

}  // namespace morvale
