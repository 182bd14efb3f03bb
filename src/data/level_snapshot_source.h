#pragma once

#include <cstdint>
#include <vector>

#include "data/building_save_data.h"
#include "data/worker_save_data.h"

namespace morvale {

// What the data manager needs to know about the level in play: the buildings and idle
// workers for a level snapshot, whether a wave is running when the game is paused, and the
// size of the workforce for the statistics. The game scene registers one with the data
// manager while it exists (DataManager::RegisterLevelSource); with none registered there is no
// level to snapshot, no wave manager and no workers.
class LevelSnapshotSource {
  public:
    virtual ~LevelSnapshotSource() = default;

    // False when the building manager's list is empty: the last snapshot then stays.
    virtual bool HasBuildings() const = 0;
    // One record per building, in the building manager's list order.
    virtual std::vector<BuildingSaveData> Buildings() const = 0;
    // One record per worker that is not assigned to a building, shown or hiding in a hut, in
    // the worker manager's list order.
    virtual std::vector<WorkerSaveData> IdleWorkers() const = 0;

    virtual bool HasWaveManager() const = 0;
    virtual bool IsWaveActive() const = 0;

    virtual int32_t WorkerCount() const = 0;
};

}  // namespace morvale
