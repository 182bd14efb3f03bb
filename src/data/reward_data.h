#pragma once

#include <cstdint>

namespace morvale {

// A reward offered by an advertisement or granted by a popup; never read from the document.
struct RewardData {
    float bolts = 0;
    float drops = 0;
    int32_t workers = 0;  // extra workers
    int32_t badge = 0;    // badges
};

}  // namespace morvale
