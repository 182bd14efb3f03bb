#pragma once

#include <cstdint>
#include <vector>

namespace morvale {

// Tuning of the rewarded advertisements and their teasers.
struct AdsSettingsData {
    float minTimer = 0;  // seconds before the next teaser, at least
    float maxTimer = 0;  // and at most
    float adTimer = 0;   // seconds a teaser stays offered
    // A teaser offers drops when a uniform draw in [0, 1] exceeds this, else bolts.
    float dropChance = 0;
    std::vector<int32_t> dropRewards;
    float workerChance = 0.7f;
    float workerChancePopup = 0.7f;  // the same threshold for the troops popup's offer
    float workerCooldown = 300;
    float libraryCooldown = 60;
};

}  // namespace morvale
