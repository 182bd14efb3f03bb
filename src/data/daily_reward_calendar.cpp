/*
 * Works out the daily rewards from two fields of the save game: the claimed days and the time of
 * the last claim. It keeps no state, so the caller passes in the present time. RecordClaim does
 * not test whether a claim is due; that is for the caller to ask of CanClaim first.
 */
#include "data/daily_reward_calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace morvale {

bool DailyRewardCalendar::ReconcileClock(SaveData& save, platform::DateTime now) {
    if (save.lastDailyRewardClaimed <= now) {
        return false;
    }
    save.lastDailyRewardClaimed = now;
    return true;
}

int32_t DailyRewardCalendar::Day(const SaveData& save, int32_t days) {
    auto claimed = static_cast<int32_t>(save.dailyRewardsClaimed.size());
    // Of 7 days, 3 claimed give index 3, the fourth day; 7 or more give 0.
    return claimed < days ? claimed : 0;
}

bool DailyRewardCalendar::IsClaimed(const SaveData& save, int32_t day) {
    return std::find(save.dailyRewardsClaimed.begin(), save.dailyRewardsClaimed.end(), day) !=
           save.dailyRewardsClaimed.end();
}

DayState DailyRewardCalendar::StateOf(const SaveData& save, int32_t day, int32_t days) {
    // A full list counts as a fresh calendar, so none of its days shows as completed.
    if (static_cast<int32_t>(save.dailyRewardsClaimed.size()) < days && IsClaimed(save, day)) {
        return DayState::Completed;
    }
    return day == Day(save, days) ? DayState::Active : DayState::Unavailable;
}

bool DailyRewardCalendar::CanClaim(const SaveData& save, platform::DateTime now, double timeReward) {
    return SecondsToNext(save, now, timeReward) <= 0;
}

double DailyRewardCalendar::SecondsToNext(const SaveData& save, platform::DateTime now, double timeReward) {
    // A last claim in the future (a clock turned back) counts as a claim made now.
    platform::DateTime last = std::min(save.lastDailyRewardClaimed, now);
    // With a wait of 86400 seconds and a claim one hour ago, 82800 remain; an overdue claim gives
    // 0. The wait must not be negative, as clamp needs ordered bounds.
    return std::clamp(last.AddSeconds(timeReward).SecondsSince(now), 0.0, timeReward);
}

std::string DailyRewardCalendar::FormatCountdown(double seconds) {
    // Rounded down, so 3661.9 gives "01:01:01"; hours do not wrap at 24.
    auto total = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

int32_t DailyRewardCalendar::RecordClaim(SaveData& save, platform::DateTime now, int32_t days) {
    int32_t day = Day(save, days);
    // A list loaded already full is emptied first, and day is 0 then.
    if (static_cast<int32_t>(save.dailyRewardsClaimed.size()) >= days) {
        save.dailyRewardsClaimed.clear();
    }
    save.dailyRewardsClaimed.push_back(day);
    save.lastDailyRewardClaimed = now;
    // The last day's claim empties the list at once, so Day gives 0 next.
    if (static_cast<int32_t>(save.dailyRewardsClaimed.size()) >= days) {
        save.dailyRewardsClaimed.clear();
    }
    return day;
}

}  // namespace morvale
