#pragma once

#include <functional>

#include "data/cost.h"
#include "data/reward_data.h"

namespace morvale {

// The way rewards reach the reward popup without the payers knowing the popups: the reward
// popup installs itself while it exists. Without one, nothing is shown (the reward is paid all
// the same).
class RewardPopupSeam {
  public:
    struct Shower {
        std::function<void(const Cost&)> cost;
        std::function<void(const RewardData&)> reward;
        std::function<void()> timeBoost;
    };

    static void Show(const Cost& reward);
    static void Show(const RewardData& reward);
    // The boost time just gained.
    static void ShowTimeBoost();

    static void Install(const void* owner, Shower shower);
    // Only the installed owner uninstalls.
    static void Uninstall(const void* owner);
};

}  // namespace morvale
