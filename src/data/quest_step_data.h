#pragma once

namespace morvale {

// One rung of a quest's ladder: the counter value that completes it and its reward.
struct QuestStepData {
    float goal = 0;
    float bolts = 0;
    float drops = 0;
};

}  // namespace morvale
