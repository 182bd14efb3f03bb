#pragma once

#include <cstdint>
#include <vector>

#include "data/tile_type.h"

namespace morvale {

// One map segment: a row of tiles. The map copies an entry before it changes the run-time
// members, so the document's list stays as it was read. The built `Segment` component (`s`)
// joins these members once the map exists; until then nothing refers to it.
struct SegmentData {
    int32_t segmentId = 0;  // which segment template to build
    int32_t atWave = 0;     // unlocked from this wave on in any case
    float unlockedPercent = 0.9f;
    std::vector<TileType> spots;

    bool spawned = false;
    bool unlocked = false;
    int32_t id = 0;  // position in the built map
};

}  // namespace morvale
