#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace morvale::platform {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

// A point in time as .NET keeps it: ticks of 100 ns since 0001-01-01 00:00 and a kind.
// The default value is the earliest representable date, so it lies before every real time.
// Comparison looks at the ticks only, as .NET does; the kind is carried, not converted.
class DateTime {
  public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    // 9999-12-31 23:59:59.9999999, the last representable tick.
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // Ticks at 1970-01-01 00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside [0, MaxTicks] are clamped into it.
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(Clamp(ticks)), _kind(kind) {}

    // The local clock, of local kind.
    static DateTime Now();
    static DateTime UtcNow();
    // From now on Now and UtcNow are these starts plus the seconds `elapsed` gives (a run's real
    // time on the engine's clock), so every date a recorded run read is read again in its replay.
    static void Pin(DateTime localStart, DateTime utcStart, std::function<double()> elapsed);
    static void Unpin();

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }

    // Saturates at the ends of the range instead of failing.
    DateTime AddSeconds(double seconds) const;
    // This time minus the other, in seconds.
    double SecondsSince(const DateTime& other) const;

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
    friend constexpr std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a._ticks <=> b._ticks;
    }

  private:
    static constexpr int64_t Clamp(int64_t ticks) {
        return ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
    }

    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace morvale::platform
