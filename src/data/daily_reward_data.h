#pragma once

namespace morvale {

// The reward of one calendar day.
struct DailyRewardData {
    float bolts = 0;
    float drops = 0;
};

}  // namespace morvale
