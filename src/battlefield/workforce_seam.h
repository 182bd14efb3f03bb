#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ref.h"

namespace morvale {

class BuildingWorker;

// What the buildings ask of the workforce: every worker, how many are free, and a worker
// restored from the save game. The worker manager installs itself from its waking to its
// destruction; without one there are no workers.
class WorkforceSeam {
  public:
    virtual ~WorkforceSeam() = default;

    // Every worker, in the order they came (a copy: visiting them may change the list).
    virtual std::vector<platform::Ref<BuildingWorker>> AllWorkers() const = 0;
    // How many living workers pass `test`, asked of the list itself (no copy): the test only
    // looks, it changes no worker.
    virtual int32_t CountWorkers(const std::function<bool(const BuildingWorker&)>& test) const = 0;
    virtual int32_t GetTotalWorkers() const = 0;
    virtual int32_t GetFreeWorkers() const = 0;
    virtual bool HasRoomForRestoredWorker() const = 0;
    // A worker made at a saved place; none when it could not be made.
    virtual BuildingWorker* RestoreWorker(float position_x, float position_y) = 0;

    static void Install(WorkforceSeam* workforce);
    // Only the installed one uninstalls.
    static void Uninstall(WorkforceSeam* workforce);
    static WorkforceSeam* Current();
};

}  // namespace morvale
