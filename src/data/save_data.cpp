/*
 * Compares two save games by value. Plain members use their own equality, while the record lists
 * go through SameRecords, because comparing vectors of shared pointers directly would compare
 * addresses and call two equal saves different.
 */
#include "data/save_data.h"

#include <algorithm>

namespace morvale {
namespace {

template <typename T>
bool SameRecords(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b) {
    // Passing both ends makes lists of different lengths unequal instead of reading past the
    // shorter one. Order counts: the same records in another order are not equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const std::shared_ptr<T>& x, const std::shared_ptr<T>& y) {
                          // The same record, or null on both sides, is equal at once; null against
                          // a record is not, and the contents are read only when both exist.
                          return x == y || (x && y && *x == *y);
                      });
}

}  // namespace

// Written out by hand, so a member added to SaveData must be added here too, or saves that differ
// only in it compare equal.
bool operator==(const SaveData& a, const SaveData& b) {
    return a.userId == b.userId && a.bolts == b.bolts && a.drops == b.drops && a.badges == b.badges &&
           a.exp == b.exp && a.expLevel == b.expLevel && a.wave == b.wave &&
           a.segmentSpawned == b.segmentSpawned && a.segmentUnlocked == b.segmentUnlocked &&
           a.userInited == b.userInited && a.appStarts == b.appStarts && a.timeTotal == b.timeTotal &&
           a.wallsRemaining == b.wallsRemaining && a.performance == b.performance &&
           a.allowMusic == b.allowMusic && a.allowSound == b.allowSound && a.showRange == b.showRange &&
           a.currentLanguage == b.currentLanguage && a.claimedFreeBoost == b.claimedFreeBoost &&
           a.rateShowedAt == b.rateShowedAt && a.ratePositive == b.ratePositive &&
           a.workerReward == b.workerReward && a.libraryReward == b.libraryReward &&
           a.speedBoost == b.speedBoost && a.timerSpeed == b.timerSpeed &&
           a.dailyRewardsClaimed == b.dailyRewardsClaimed && a.finishedTutorial == b.finishedTutorial &&
           a.destroyedSpots == b.destroyedSpots && a.lastDailyRewardClaimed == b.lastDailyRewardClaimed &&
           SameRecords(a.upgradeSaveData, b.upgradeSaveData) &&
           SameRecords(a.specialAbilitySaveData, b.specialAbilitySaveData) &&
           SameRecords(a.questSaveData, b.questSaveData) &&
           SameRecords(a.questCounterSaveData, b.questCounterSaveData) &&
           SameRecords(a.buildingSaveData, b.buildingSaveData) &&
           SameRecords(a.workerSaveData, b.workerSaveData);
}

}  // namespace morvale
