#pragma once

#include <cstdint>

#include "data/building_state.h"
#include "data/building_type.h"
#include "data/tower_types.h"

namespace morvale {

// A building at the last level snapshot.
struct BuildingSaveData {
    int32_t buildingSlot = 0;
    BuildingState buildingState = BuildingState::Building;
    BuildingType buildingType = BuildingType::None;
    // Normal for every building that is not a tower.
    TowerTypes towerType = TowerTypes::Normal;
    int32_t workers = 0;

    bool operator==(const BuildingSaveData&) const = default;
};

}  // namespace morvale
