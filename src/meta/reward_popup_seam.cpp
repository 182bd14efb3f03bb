/*
 * Passes reward displays on to whichever set of callbacks is installed, kept in one function-local
 * static that a new Install replaces whole. A callback left empty is skipped.
 */
#include "meta/reward_popup_seam.h"

#include <utility>

namespace morvale {
namespace {

struct Installed {
    const void* owner = nullptr;
    RewardPopupSeam::Shower shower;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

void RewardPopupSeam::Show(const Cost& reward) {
    if (Current().shower.cost) {
        Current().shower.cost(reward);
    }
}

void RewardPopupSeam::Show(const RewardData& reward) {
    if (Current().shower.reward) {
        Current().shower.reward(reward);
    }
}

void RewardPopupSeam::ShowTimeBoost() {
    if (Current().shower.timeBoost) {
        Current().shower.timeBoost();
    }
}

void RewardPopupSeam::Install(const void* owner, Shower shower) {
    Current() = Installed{owner, std::move(shower)};
}

void RewardPopupSeam::Uninstall(const void* owner) {
    // When a new owner has installed before the old one goes, the old one's late call leaves the
    // new callbacks in place.
    if (Current().owner == owner) {
        Current() = Installed{};
    }
}

}  // namespace morvale
