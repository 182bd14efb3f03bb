/*
 * Checks the daily reward at three levels: the calendar's rules as plain functions of a save and a
 * time, the popup that claims a day, and the event that lights the bottom bar's badge. The claimed
 * days and the time of the last claim, both in the save, decide which day is next and when it
 * opens. Time is the global gNow, moved by hand and read by popup and game manager through their
 * now functions; frames must be stepped as well before their timers notice a change. gNow is not
 * set back between tests, so times are given relative to it.
 */
#include "ui/ui_popup_daily_reward.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/event_broker.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "data/cost.h"
#include "data/daily_reward_calendar.h"
#include "data/reward_data.h"
#include "meta/ads_manager.h"
#include "meta/game_manager.h"
#include "meta/rewards_fixture.h"
#include "platform/game_object.h"
#include "platform/ui/label.h"
#include "ui/ui_popup_reward.h"

namespace morvale {
namespace {

using platform::DateTime;
using rewards_testing::RewardsTest;

constexpr double kDay = 86400;
// A fixed local clock: the calendar's tests say what time it is.
DateTime gNow = DateTime(DateTime::UnixEpochTicks + 1'800'000'000LL * DateTime::TicksPerSecond,
                         platform::DateTimeKind::Local);

// The calendar's answers for the (last claim, now) pairs a player meets.
TEST(DailyRewardCalendar, AnswersForEachLastClaimAndNow) {
    struct Case {
        const char* name;
        std::vector<int32_t> claimed;
        // Seconds before gNow; a negative value puts the last claim in the future, as after the
        // clock was turned back.
        std::optional<double> lastClaimAgo;  // none: never claimed
        bool claimable;
        int32_t day;
        const char* countdown;
    };
    // The day is the number of days claimed, except that a full list of seven gives 0. A claim
    // opens at exactly 86400 s: one second after a claim 86399 s remain, shown as 23:59:59. For a
    // claim three days ahead the countdown stops at 24:00:00 instead of showing the 96 hours to
    // that claim plus a day.
    const Case cases[] = {
        {"a new player", {}, std::nullopt, true, 0, "00:00:00"},
        {"a second after a claim", {0}, 1, false, 1, "23:59:59"},
        {"a day after a claim, to the second", {0}, kDay, true, 1, "00:00:00"},
        {"back after three days", {0, 1, 2}, 3 * kDay, true, 3, "00:00:00"},
        {"the seventh day", {0, 1, 2, 3, 4, 5}, kDay + 5, true, 6, "00:00:00"},
        {"the clock turned back three days", {0, 1}, -3 * kDay, false, 2, "24:00:00"},
        {"a calendar that holds too many days", {0, 1, 2, 3, 4, 5, 6}, 2 * kDay, true, 0, "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData save;
        save.dailyRewardsClaimed = c.claimed;
        if (c.lastClaimAgo) {
            // The minus turns "ago" into a time: kDay + 5 gives 86405 s before gNow, and -3 * kDay
            // gives three days after it.
            save.lastDailyRewardClaimed = gNow.AddSeconds(-*c.lastClaimAgo);
        }
        EXPECT_EQ(DailyRewardCalendar::CanClaim(save, gNow, kDay), c.claimable);
        EXPECT_EQ(DailyRewardCalendar::Day(save), c.day);
        EXPECT_EQ(DailyRewardCalendar::FormatCountdown(DailyRewardCalendar::SecondsToNext(save, gNow, kDay)),
                  c.countdown);
        // The next day is Active even while its wait still runs; the state tells which day it is,
        // not whether it can be claimed yet.
        EXPECT_EQ(DailyRewardCalendar::StateOf(save, c.day), DayState::Active);
    }
}

TEST(DailyRewardCalendar, AClockTurnedBackWaitsAtMostADayAndKeepsTheDays) {
    SaveData save;
    save.dailyRewardsClaimed = {0, 1};
    save.lastDailyRewardClaimed = gNow.AddSeconds(30 * kDay);
    // A claim time lying ahead of now is pulled back to now, and true reports that the save was
    // changed. A time already past is left alone and gives false, as the last check shows.
    EXPECT_TRUE(DailyRewardCalendar::ReconcileClock(save, gNow));
    EXPECT_EQ(save.lastDailyRewardClaimed, gNow);
    EXPECT_EQ(save.dailyRewardsClaimed, (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(DailyRewardCalendar::CanClaim(save, gNow.AddSeconds(kDay - 1), kDay));
    EXPECT_TRUE(DailyRewardCalendar::CanClaim(save, gNow.AddSeconds(kDay), kDay));
    // A clock that runs forward again changes nothing.
    EXPECT_FALSE(DailyRewardCalendar::ReconcileClock(save, gNow.AddSeconds(5)));
}

class DailyRewardPopup : public RewardsTest {
  protected:
    DailyRewardPopup() {
        save().finishedTutorial = {1, 2, 3, 4, 5, 6};
        Load();
        // The popups are hidden, and only shown objects are found by name: look under the canvas.
        for (platform::GameObject* child : platform::GameObject::Find("Interface")->children()) {
            // Only direct children of the canvas are looked at, so both popups have to sit one
            // level below it.
            if (auto* found = child->GetComponent<UIPopupDailyReward>()) {
                popup = found;
            }
            if (auto* found = child->GetComponent<UIPopupReward>()) {
                reward = found;
            }
        }
        // The popup asks for the time whenever it needs it, so a test only has to move gNow
        // afterwards.
        popup->now = [] { return gNow; };
    }

    // Follows the popup's current day, which a claim moves on; take the amounts before claiming.
    const DailyRewardData& Today() { return game().dailyRewards[static_cast<size_t>(popup->day())]; }

    UIPopupDailyReward* popup = nullptr;
    UIPopupReward* reward = nullptr;
};

TEST_F(DailyRewardPopup, ClaimingPaysTheDayOnceAndCountsDownToTheNext) {
    popup->Show();
    ASSERT_TRUE(popup->IsClaimable());
    EXPECT_EQ(popup->dayCells[0]->state(), DayState::Active);
    const float bolts = save().bolts;
    const float dayBolts = Today().bolts;
    popup->ClaimReward();
    // The second call must find nothing to claim: the bolts rise by one day's amount and the list
    // holds a single 0.
    popup->ClaimReward();
    EXPECT_EQ(save().bolts, bolts + dayBolts);
    EXPECT_EQ(save().dailyRewardsClaimed, std::vector<int32_t>{0});
    EXPECT_EQ(save().lastDailyRewardClaimed, gNow);
    EXPECT_EQ(popup->dayCells[0]->state(), DayState::Completed);
    EXPECT_EQ(popup->dayCells[1]->state(), DayState::Active);
    EXPECT_FALSE(popup->IsClaimable());
    EXPECT_TRUE(reward->IsOpen());
    // The claim must be the last event logged. Its parameter tells a plain claim from a doubled
    // one, which reports daily_double.
    ASSERT_EQ(analytics.events.back().name, "claim_daily");
    EXPECT_EQ(analytics.events.back().parameter, "daily");

    // Moving gNow alone changes no text; the popup's timer has to run, hence the frames stepped
    // after it. One second into the wait leaves 23:59:59.
    gNow = gNow.AddSeconds(1);
    StepSeconds(1.1);
    EXPECT_NE(popup->textTimer->text().find("23:59:59"), std::string::npos);
    // A day later the next day may be claimed.
    gNow = gNow.AddSeconds(kDay);
    // The popup is still open and Show is not called again, so it must find the new day by itself,
    // 86401 s after the claim.
    StepSeconds(1.1);
    EXPECT_TRUE(popup->IsClaimable());
    EXPECT_EQ(popup->day(), 1);
}

TEST_F(DailyRewardPopup, TheSeventhClaimStartsTheCalendarAgainAndShowsBothCurrenciesOfTheDay) {
    save().dailyRewardsClaimed = {0, 1, 2, 3, 4, 5};
    save().lastDailyRewardClaimed = gNow.AddSeconds(-2 * kDay);
    popup->Show();
    ASSERT_EQ(popup->day(), 6);
    ASSERT_GT(Today().drops, 0);
    ASSERT_GT(Today().bolts, 0);
    // Built before the claim, which takes the day back to 0; Today() would then give the first
    // day's amounts.
    const std::vector<std::string> both = {
        GameTranslations::t("{0} Bolts", Misc::ToMoney(Today().bolts, false)),
        GameTranslations::t("{0} Drops", Misc::ToMoney(Today().drops, false))};
    popup->ClaimReward();
    EXPECT_EQ(reward->ShownTitles(), both);
    // The seventh claim empties the list, so the day counts from 0 again. The claim time stays,
    // which is why day 0 is Active below but not yet claimable.
    EXPECT_TRUE(save().dailyRewardsClaimed.empty());
    EXPECT_EQ(popup->day(), 0);
    EXPECT_EQ(popup->dayCells[0]->state(), DayState::Active);
    for (size_t i = 1; i < popup->dayCells.size(); ++i) {
        EXPECT_EQ(popup->dayCells[i]->state(), DayState::Unavailable);
    }
    EXPECT_FALSE(popup->IsClaimable());
}

// Each day's cell shows every currency the day pays, bolts first.
TEST_F(DailyRewardPopup, EachDayShowsEveryCurrencyItPays) {
    popup->Show();
    // The loop uses one index for both lists, so their lengths must match before it starts.
    ASSERT_EQ(popup->dayCells.size(), game().dailyRewards.size());
    for (size_t i = 0; i < game().dailyRewards.size(); ++i) {
        const DailyRewardData& day = game().dailyRewards[i];
        SCOPED_TRACE("day " + std::to_string(i + 1));
        std::vector<std::string> expected;
        // A currency the day does not pay must have no label at all, not one showing 0.
        for (float amount : {day.bolts, day.drops}) {
            if (amount > 0) {
                expected.push_back(Misc::ToMoney(amount, false));
            }
        }
        std::vector<std::string> shown;
        for (const auto* label :
             popup->dayCells[i]->gameObject()->GetComponentsInChildren<platform::ui::Label>()) {
            // Amounts are told from the cell's other labels by the name of their object, so a
            // renamed object would drop out of this list.
            if (label->gameObject()->name == "Amount") {
                shown.push_back(label->text());
            }
        }
        EXPECT_EQ(shown, expected);
    }
    // The seventh pays both.
    EXPECT_GT(game().dailyRewards.back().bolts, 0);
    // Makes sure the loop met a day with two amounts; without one it would say nothing about their
    // order.
    EXPECT_GT(game().dailyRewards.back().drops, 0);
}

// The reward popup has a line for every currency a reward pays, bolts, drops, badges.
TEST_F(DailyRewardPopup, TheRewardPopupShowsEveryCurrencyPaid) {
    const auto bolts = [](float n) { return GameTranslations::t("{0} Bolts", Misc::ToMoney(n, false)); };
    const auto drops = [](float n) { return GameTranslations::t("{0} Drops", Misc::ToMoney(n, false)); };
    const auto badges = [](int n) { return GameTranslations::t("{0} Badge", n); };
    struct Case {
        const char* name;
        // A function, because some cases call Setup with a Cost and others with a RewardData.
        std::function<void(UIPopupReward&)> setup;
        std::vector<std::string> lines;
    };
    // All cases share one popup and run in order. The last expects the 700 bolts and 3 drops left
    // by the case before it, so those two must stay together. Cost takes bolts, drops, badges.
    const std::vector<Case> cases = {
        {"bolts and drops", [](UIPopupReward& p) { p.Setup(Cost(1500, 5, 0)); }, {bolts(1500), drops(5)}},
        {"drops", [](UIPopupReward& p) { p.Setup(Cost(0, 2, 0)); }, {drops(2)}},
        {"bolts", [](UIPopupReward& p) { p.Setup(Cost(300, 0, 0)); }, {bolts(300)}},
        {"all three", [](UIPopupReward& p) { p.Setup(Cost(10, 2, 3)); }, {bolts(10), drops(2), badges(3)}},
        {"an advertisement's badge", [](UIPopupReward& p) { p.Setup(RewardData{.badge = 1}); }, {badges(1)}},
        {"an advertisement's bolts and drops",
         [](UIPopupReward& p) { p.Setup(RewardData{.bolts = 700, .drops = 3}); },
         {bolts(700), drops(3)}},
        // Nothing to tell leaves the lines as they were.
        {"nothing", [](UIPopupReward& p) { p.Setup(Cost(0, 0, 0)); }, {bolts(700), drops(3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*reward);
        EXPECT_TRUE(reward->IsOpen());
        EXPECT_EQ(reward->textHeader->text(), GameTranslations::t("Reward"));
        EXPECT_EQ(reward->ShownTitles(), c.lines);
    }
}

TEST_F(DailyRewardPopup, WatchingTheAdvertisementDoublesTheDay) {
    // An advertisement must be loaded before Show, as the double button is expected right after
    // it. The limit of 600 frames is 10 s.
    ASSERT_TRUE(engine.StepUntil([] { return AdsManager::Instance->IsAvailable(); }, 600));
    popup->Show();
    ASSERT_TRUE(popup->doubleRewardButton->activeSelf());
    const float bolts = save().bolts;
    const float dayBolts = Today().bolts;
    popup->DoubleReward();
    // The claim waits for the advertisement to be watched to its end, so the steps go a little
    // beyond its length.
    StepSeconds(platform::SimulatedAdService::kAdLength + 0.2);
    EXPECT_EQ(save().bolts, bolts + 2 * dayBolts);
    EXPECT_EQ(save().dailyRewardsClaimed, std::vector<int32_t>{0});
    // Doubling pays twice but counts as one claim: one day in the list and one event. The event is
    // looked up by name because a watched advertisement logs an event too.
    ASSERT_EQ(CountAnalytics("claim_daily"), 1);
    for (const auto& event : analytics.events) {
        if (event.name == "claim_daily") {
            EXPECT_EQ(event.parameter, "daily_double");
        }
    }
    EXPECT_FALSE(popup->doubleRewardButton->activeSelf());
}

// The bottom bar's badge and the popup answer alike, even after the player turned the clock back
// a month: the wait then runs a day from the first time the game saw the clock behind.
TEST_F(DailyRewardPopup, TheBadgeAndThePopupAgreeAfterTheClockWasTurnedBack) {
    // Counts only the events that say true, so lit stays at 0 however often the check answers that
    // nothing is ready.
    struct Badge {
        int lit = 0;
        void Shown(bool shown) { lit += shown ? 1 : 0; }
    } badge;
    EventBroker::RegisterEvent("Daily.Available", &badge, &Badge::Shown);
    // The game manager has a clock of its own beside the popup's; both must read gNow for their
    // answers to be comparable.
    GameManager::Instance->now = [] { return gNow; };
    save().dailyRewardsClaimed = {0, 1};
    save().lastDailyRewardClaimed = gNow.AddSeconds(30 * kDay);
    const DateTime turnedBack = gNow;

    // Long enough for the game manager's periodic check to run. The popup is still closed, so it
    // is this check that moves the claim time.
    StepSeconds(5.5);
    EXPECT_EQ(badge.lit, 0);
    EXPECT_EQ(save().lastDailyRewardClaimed, turnedBack) << "the badge's check brings the claim back";
    // The wait now runs from turnedBack, so 86400 - 86390 leaves the 10 s the popup shows. The
    // claim time first saved would have meant a month more.
    gNow = turnedBack.AddSeconds(kDay - 10);
    StepSeconds(5.5);
    EXPECT_EQ(badge.lit, 0);
    popup->Show();
    EXPECT_FALSE(popup->IsClaimable());
    EXPECT_NE(popup->textTimer->text().find("00:00:10"), std::string::npos) << popup->textTimer->text();
    popup->Close();

    gNow = turnedBack.AddSeconds(kDay);
    StepSeconds(5.5);
    EXPECT_GT(badge.lit, 0);
    popup->Show();
    EXPECT_TRUE(popup->IsClaimable());
    EXPECT_EQ(popup->day(), 2);
    EXPECT_EQ(save().dailyRewardsClaimed, (std::vector<int32_t>{0, 1}));
    // The broker holds the address of a local, so the registration is taken back before badge goes
    // out of scope.
    EventBroker::UnregisterEvent("Daily.Available", &badge, &Badge::Shown);
}

}  // namespace
}  // namespace morvale
