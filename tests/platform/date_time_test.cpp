/*
 * Checks a date type that counts ticks, 10 million to the second: its zero value, comparison,
 * adding seconds and the relation between the local and the UTC clock. The tests work out their
 * expected values in ticks or seconds.
 */
#include "platform/date_time.h"

#include <time.h>

#include <gtest/gtest.h>

namespace morvale::platform {
namespace {

TEST(DateTime, ZeroIsTheEarliestDateAndComparisonLooksAtTicksOnly) {
    DateTime zero;
    EXPECT_EQ(zero.Ticks(), 0);
    EXPECT_EQ(zero.Kind(), DateTimeKind::Unspecified);
    EXPECT_LT(zero, DateTime::Now());
    EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
    EXPECT_LT(DateTime(5, DateTimeKind::Local), DateTime(6, DateTimeKind::Utc));
}

TEST(DateTime, SecondsArithmeticIsExactForWholeSecondsAndSaturates) {
    DateTime start(637000000000000000, DateTimeKind::Local);
    DateTime later = start.AddSeconds(86400);
    EXPECT_EQ(later.Ticks(), start.Ticks() + 86400 * DateTime::TicksPerSecond);
    EXPECT_EQ(later.Kind(), DateTimeKind::Local);
    EXPECT_EQ(later.SecondsSince(start), 86400.0);
    EXPECT_EQ(start.AddSeconds(0.5).Ticks(), start.Ticks() + 5'000'000);
    // Results beyond the range stop at its ends, 0 below and MaxTicks above, instead of
    // overflowing the 64-bit count.
    EXPECT_EQ(start.AddSeconds(-1e30).Ticks(), 0);
    EXPECT_EQ(start.AddSeconds(1e30).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime().AddSeconds(86400).SecondsSince(DateTime()), 86400.0);
}

TEST(DateTime, NowIsLocalTimeAndUtcNowDiffersByTheZoneOffset) {
    DateTime utc = DateTime::UtcNow();
    DateTime local = DateTime::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    // The C library gives the zone offset independently of DateTime. tm_gmtoff counts seconds east
    // of UTC, so a zone one hour ahead gives 3600, the same sign as local minus UTC.
    time_t seconds = time(nullptr);
    tm parts{};
    localtime_r(&seconds, &parts);
    // The two clock readings are a moment apart; a minute is far more than enough.
    EXPECT_NEAR(local.SecondsSince(utc), static_cast<double>(parts.tm_gmtoff), 60.0);
    // 1970-01-01 is 719162 days after 0001-01-01.
    EXPECT_EQ(DateTime::UnixEpochTicks, 719162LL * 86400 * DateTime::TicksPerSecond);
}

}  // namespace
}  // namespace morvale::platform
