/*
 * Gives the current date from the system clock or from a pinned one, and does arithmetic on ticks.
 * Pin and Unpin replace a single record shared by the process, which Now and UtcNow look at first.
 * The record counts as pinned only while its `elapsed` function is set.
 */
#include "platform/date_time.h"

#include <time.h>

#include <cmath>
#include <utility>

namespace morvale::platform {
namespace {

struct Pinned {
    DateTime localStart;
    DateTime utcStart;
    std::function<double()> elapsed;
};

Pinned& PinnedClock() {
    static Pinned pinned;
    return pinned;
}

int64_t UnixTicks(const timespec& now) {
    // A tick is 100 ns, so 1 s and 500 ns after the epoch add 10,000,000 + 5 ticks.
    return DateTime::UnixEpochTicks + static_cast<int64_t>(now.tv_sec) * DateTime::TicksPerSecond +
           now.tv_nsec / 100;
}

}  // namespace

void DateTime::Pin(DateTime localStart, DateTime utcStart, std::function<double()> elapsed) {
    PinnedClock() = {localStart, utcStart, std::move(elapsed)};
}

void DateTime::Unpin() {
    PinnedClock() = {};
}

DateTime DateTime::Now() {
    if (const Pinned& pinned = PinnedClock(); pinned.elapsed) {
        return pinned.localStart.AddSeconds(pinned.elapsed());
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    // tm_gmtoff is the offset east of UTC in seconds, daylight saving included: two hours ahead
    // adds 7200 * 10,000,000 ticks.
    return DateTime(UnixTicks(now) + static_cast<int64_t>(local.tm_gmtoff) * TicksPerSecond,
                    DateTimeKind::Local);
}

DateTime DateTime::UtcNow() {
    if (const Pinned& pinned = PinnedClock(); pinned.elapsed) {
        return pinned.utcStart.AddSeconds(pinned.elapsed());
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return DateTime(UnixTicks(now), DateTimeKind::Utc);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN would slip through both range checks below, and converting it to an integer is
    // undefined.
    if (std::isnan(seconds)) {
        return *this;
    }
    // Used for the range checks only: for present-day dates neighbouring doubles lie 128 ticks
    // apart.
    double ticks = static_cast<double>(_ticks) + seconds * static_cast<double>(TicksPerSecond);
    if (ticks <= 0) {
        return DateTime(0, _kind);
    }
    if (ticks >= static_cast<double>(MaxTicks)) {
        return DateTime(MaxTicks, _kind);
    }
    // Past the range checks the sum fits in 64 bits; whole seconds are added in integers so that they
    // stay exact, only the fraction goes through floating point.
    double whole = std::trunc(seconds);
    // 1.25 s adds 10,000,000 + 2,500,000 ticks. Truncation goes towards zero, so for negative
    // seconds both parts are negative.
    return DateTime(_ticks + static_cast<int64_t>(whole) * TicksPerSecond +
                        static_cast<int64_t>(std::llround((seconds - whole) * TicksPerSecond)),
                    _kind);
}

double DateTime::SecondsSince(const DateTime& other) const {
    // Subtracted as integers first, so that dates close together keep their full precision.
    return static_cast<double>(_ticks - other._ticks) / static_cast<double>(TicksPerSecond);
}

}  // namespace morvale::platform
