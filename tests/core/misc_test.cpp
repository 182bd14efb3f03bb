/*
 * Checks number formatting, list shuffling and random positions. The formatting tests run tables
 * of inputs against exact texts, with many rows placed where rounding or the unit changes. The
 * shuffle and position tests deal with random results, so they repeat the call many times and
 * check what must hold for the whole set.
 */
#include "core/misc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/random.h"

namespace morvale {
namespace {

TEST(Misc, ToMoney) {
    struct Case {
        double amount;
        bool startK;
        const char* text;
    };
    // The unit follows from the unrounded amount: 1e9 - 1 is still below the step to M, so it is
    // divided by 1000 and rounds to "1000000 K". With startK the K begins at 1000 and the M at
    // 1e6, instead of 1e6 and 1e9; the G begins at 1e12 either way.
    const Case cases[] = {
        {0, false, "0 "},           {999, false, "999 "},   {999.5, false, "1000 "},  // halves away from zero
        {1000, false, "1000 "},     {1000, true, "1 K"},    {1500, true, "2 K"},
        {1600, true, "2 K"},        {2500, true, "3 K"},    {999499, true, "999 K"},
        {999999, false, "999999 "}, {1e6, false, "1000 K"}, {1e6, true, "1 M"},
        {2.6e6, false, "2600 K"},   {2.6e6, true, "3 M"},   {1e9 - 1, false, "1000000 K"},
        {1e9, false, "1000 M"},     {2e9, true, "2000 M"},  {1e12 - 1, false, "1000000 M"},
        {1e12, false, "1 G"},       {1e12, true, "1 G"},    {2.5e12, false, "3 G"},
        {1e15, false, "1 T"},       {3.5e15, true, "4 T"},  {1e18, false, "1000 T"},
        {-0.4, false, "0 "},        {-2.5, false, "-3 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Misc::ToMoney(c.amount, c.startK), c.text) << c.amount << (c.startK ? " startK" : "");
    }
}

TEST(Misc, ToTime) {
    struct Case {
        double seconds;
        bool onlyminutes;
        const char* text;
    };
    // Seconds are rounded before they are split: 119.7 becomes 120 and reads "2:00", not "1:60".
    // With onlyminutes nothing is rounded up, so 659.9 stays "10".
    const Case cases[] = {
        {0, false, "0:00"},      {5, false, "0:05"},    {75, false, "1:15"},    {60, false, "1:00"},
        {59.4, false, "0:59"},   {59.6, false, "1:00"}, {119.7, false, "2:00"}, {3599, false, "59:59"},
        {6000, false, "100:00"}, {-1, false, "0:00"},   {-90, false, "0:00"},   {-0.4, false, "0:00"},
        {600, true, "10"},       {659.9, true, "10"},   {59, true, "0"},        {-120, true, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Misc::ToTime(c.seconds, c.onlyminutes), c.text)
            << c.seconds << (c.onlyminutes ? " minutes" : "");
    }
}

TEST(Misc, ToNumber) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding starts from the value itself: 14.949999 to one decimal is "14.9", while rounding
    // "14.95" once more would give "15". Zeros are dropped only behind the decimal point, so 100
    // stays whole, and a negative that rounds to zero loses its sign.
    const Case cases[] = {
        {14.949999f, 2, "14.95"}, {14.949999f, 1, "14.9"}, {14.949999f, 0, "15"}, {3.0, 2, "3"},
        {0.5, 2, "0.5"},          {0.25, 1, "0.3"},        {1.005, 3, "1.005"},   {2.5, 0, "3"},
        {-2.5, 0, "-3"},          {-0.004, 2, "0"},        {0, 2, "0"},           {1234567.0, 1, "1234567"},
        {0.1f, 2, "0.1"},         {100.0, 0, "100"},       {NAN, 2, "0"},         {INFINITY, 1, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Misc::ToNumber(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
    }
}

TEST(Misc, ShuffleReachesEveryOrderAndKeepsTheElements) {
    std::vector<int> empty;
    Misc::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    Misc::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    // A draw from i + 1 instead of i would reach only the two rotations, never the other four.
    std::set<std::vector<int>> seen;
    // With a fair shuffle, the chance that 600 runs miss one of the six orders is about 6 *
    // (5/6)^600, below 1e-46.
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list{1, 2, 3};
        Misc::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(list);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(Misc, RandomizePositionStaysWithinTheRing) {
    platform::Random::InitState(11);
    const platform::Vector3 center{2.0f, -3.0f, 5.0f};
    bool left = false, right = false, above = false, below = false;
    for (int i = 0; i < 2000; ++i) {
        const platform::Vector3 p = Misc::RandomizePosition(center, 0.5f, 1.5f);
        const float distance = (p - center).Magnitude();
        // The margin absorbs float rounding from adding the center and subtracting it again.
        EXPECT_GE(distance, 0.5f - 1e-4f);
        EXPECT_LE(distance, 1.5f + 1e-4f);
        EXPECT_EQ(p.z, center.z);
        left |= p.x < center.x - 0.5f;
        right |= p.x > center.x + 0.5f;
        below |= p.y < center.y - 0.5f;
        above |= p.y > center.y + 0.5f;
    }
    EXPECT_TRUE(left && right && above && below) << "directions cover the whole circle";
    EXPECT_EQ(Misc::RandomizePosition(center, 0.0f, 0.0f), center);
}

}  // namespace
}  // namespace morvale
