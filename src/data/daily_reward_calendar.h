#pragma once

#include <cstdint>
#include <string>

#include "data/save_data.h"
#include "platform/date_time.h"

namespace morvale {

enum class DayState : int32_t { Unavailable = 0, Active = 1, Completed = 2 };

// The seven-day calendar of daily rewards as the save game keeps it: the claimed day indices and
// the local time of the last claim. The day to claim is the count of claimed days; a claim is
// possible 24 hours after the last one, whatever its day; after the seventh the calendar starts
// again.
//
// The local clock is the player's: it may be turned back. A last claim that lies in the future
// is brought back to now, so the next claim is never more than 24 hours away and the calendar
// and its days stay as they were (nothing is paid twice, nothing is lost).
class DailyRewardCalendar {
  public:
    static constexpr int32_t kDays = 7;

    // Brings a last claim in the future back to now; true when it did.
    static bool ReconcileClock(SaveData& save, platform::DateTime now);
    // The day to claim next, from 0; a calendar that somehow holds more days starts again.
    static int32_t Day(const SaveData& save, int32_t days = kDays);
    static bool IsClaimed(const SaveData& save, int32_t day);
    static DayState StateOf(const SaveData& save, int32_t day, int32_t days = kDays);
    // The arithmetic behind `DataManager::CanClaimDaily`, which the game asks.
    static bool CanClaim(const SaveData& save, platform::DateTime now, double timeReward);
    // Seconds until the next claim, from 0 to timeReward.
    static double SecondsToNext(const SaveData& save, platform::DateTime now, double timeReward);
    // "hh:mm:ss" of the whole seconds left.
    static std::string FormatCountdown(double seconds);
    // Writes the claim of the day to claim: appended, the time kept, and after the last day an
    // empty calendar. Returns the day claimed.
    static int32_t RecordClaim(SaveData& save, platform::DateTime now, int32_t days = kDays);
};

}  // namespace morvale
