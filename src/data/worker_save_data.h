#pragma once

#include <cstdint>

namespace morvale {

// An idle worker at the last level snapshot.
struct WorkerSaveData {
    // Index of the home hut in the building manager's list of huts, -1 for none.
    int32_t hut = 0;
    float position_x = 0;
    float position_y = 0;

    bool operator==(const WorkerSaveData&) const = default;
};

}  // namespace morvale
