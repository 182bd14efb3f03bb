// The three places besides the teaser and the daily reward that offer a reward for watching an
// advertisement: the library's badge, the troops' free worker and the boost popup's boost time.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_translations.h"
#include "core/misc.h"
#include "data/data_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/upgrade_save_data.h"
#include "meta/ads_manager.h"
#include "meta/rewards_fixture.h"
#include "meta/tutorial_manager.h"
#include "platform/date_time.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/popup_manager.h"
#include "ui/ui_popup_reward.h"
#include "ui/ui_popup_upgrade.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_time_speed.h"

namespace morvale {
namespace {

using platform::DateTime;
using platform::GameObject;
using platform::SimulatedAdService;
using platform::ui::EventSystem;
using rewards_testing::RewardsTest;

// The name under which the log keeps an advertisement event: the state, a colon and the number of
// the type. A type whose value is 2 gives "Ad.Watched:2" for the state "Watched".
std::string Ad(const char* state, AdType type) {
    return std::string("Ad.") + state + ":" + std::to_string(static_cast<int>(type));
}

PopupManager& Popups() {
    return *PopupManager::Instance;
}

// Needs a loaded game whose reward popup is a UIPopupReward, since the result of the cast is
// dereferenced at once.
UIPopupReward& RewardPopup() {
    return *dynamic_cast<UIPopupReward*>(Popups().rewardPopup.Get());
}

UpgradeData& Workers() {
    return *UpgradeManager::Instance->GetUpgrade("workers");
}

// One place that offers an advertisement: its popup, the offer in it, and what the player holds
// of the reward it pays.
struct Offer {
    // The members below are functions rather than stored pointers and numbers, so each call looks
    // at the game and the save as they are at that moment.
    const char* name;
    AdType type;
    std::function<UIPopup*()> popup;
    // May give null, which `Shown` takes as not shown; `TapOffer` needs a real object.
    std::function<GameObject*()> offer;
    // Badges, worker level or boost time, all turned into a float so that one loop can compare any
    // of them before and after.
    std::function<float()> held;
};

// A player past the tutorial who has taken the free boost, between waves, with a troops popup
// that offers its worker at every opening.
class AdOffers : public RewardsTest {
  protected:
    // The save and the settings are filled in before `Load`, so the game starts up with them
    // already in place. A test that changes them later has to open the popup again to see the
    // effect.
    explicit AdOffers(SimulatedAdService::Mode mode = SimulatedAdService::Mode::Ok, bool tutorialDone = true)
        : RewardsTest(mode) {
        EventSystem::Reset();
        if (tutorialDone) {
            save().finishedTutorial = {1, 2, 3, 4, 5, 6};
        }
        save().claimedFreeBoost = true;
        // The draw must beat this chance for the worker to be offered: 0 lets it through at every
        // opening, and 1 never does.
        game().settings.adSettings.workerChancePopup = 0;
        Load();
    }
    // Input state is cleared on both sides of a test, so a press left over from one cannot reach
    // the next.
    ~AdOffers() override { EventSystem::Reset(); }

    // The order is part of the contract: tests pair this list by index with their own tables of
    // expected values, take the troops as `Offers()[1]`, and use the first two as the offers with
    // a cooldown.
    static std::vector<Offer> Offers() {
        return {
            {"library", AdType::Library, [] { return Popups().upgradeCentralPopup.Get(); },
             [] { return Popups().upgradeCentralPopup->ad.Get(); },
             [] { return DataManager::CurrentSave()->badges; }},
            {"troops", AdType::Troops, [] { return Popups().troopsPopup.Get(); },
             [] { return Popups().troopsPopup->ad.Get(); },
             [] { return static_cast<float>(Workers().GetLevel()); }},
            {"boost", AdType::Time, [] { return Popups().timeSpeedPopup.Get(); },
             [] { return Popups().timeSpeedPopup->goButtonAd.Get(); },
             [] { return static_cast<float>(DataManager::CurrentSave()->timerSpeed); }},
        };
    }

    // A failed ASSERT here leaves only this helper, not the test that called it; the test goes on
    // and fails at its next check that needs an advertisement.
    void WaitUntilLoaded() {
        ASSERT_TRUE(engine.StepUntil([] { return AdsManager::Instance->IsAvailable(); }, 900));
    }

    // The steps after `Show` give the popup some frames to open before a test looks at its offer
    // or taps it.
    void Open(const Offer& offer) {
        offer.popup()->Show();
        StepSeconds(0.3);
    }

    // One game serves all the offers of a test in turn, so this closes the reward popup too, and
    // the next round starts with no popup open.
    void CloseAll() {
        for (UIPopup* popup : Popups().OpenPopups()) {
            popup->Hide();
        }
        engine.StepFrames(1);
    }

    // An active offer under an inactive parent counts as not shown, so a closed popup cannot pass
    // for one that offers something.
    static bool Shown(const Offer& offer) {
        GameObject* object = offer.offer();
        return object != nullptr && object->activeInHierarchy();
    }

    // A finger on the offer's button, where it is drawn; false when the tap found nothing.
    bool TapOffer(const Offer& offer) {
        // The offer may be the button itself or a panel that holds it, so the object is tried
        // first and then its children.
        GameObject* object = offer.offer();
        platform::ui::Button* button = object->GetComponent<platform::ui::Button>();
        if (button == nullptr) {
            button = object->GetComponentInChildren<platform::ui::Button>();
        }
        // The layout is brought up to date before the rectangle is read; otherwise the tap could
        // aim at where the button was before the popup opened.
        object->GetComponentInParent<platform::ui::Canvas>()->UpdateLayout();
        const platform::ui::Rect rect =
            button->gameObject()->GetComponent<platform::ui::RectTransform>()->rect();
        // Taps the middle of the button: x 100 with width 80 gives 140. The result is kept from
        // before the extra frame, which lets the game act on the press.
        const bool took = EventSystem::Tap({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        engine.StepFrames(1);
        return took;
    }
};

// The offers run one after another on the same save, so every amount is compared with what was
// held when that offer was opened, not with a fixed total.
TEST_F(AdOffers, EachOfferPaysItsOwnRewardOnceWhenWatchedToTheEndAndShowsWhatItPaid) {
    const float duration = static_cast<float>(game().settings.timeSpeedDuration);
    struct Expected {
        float reward;
        // The popup that tells of it, and the lines of the reward popup.
        std::function<UIPopup*()> told;
        // Left empty when the reward is told by a popup other than the reward popup, and the lines
        // are then not compared.
        std::vector<std::string> titles;
        // Whether the offer comes back with the next advertisement loaded.
        bool comesBack;
    };
    // In the order of `Offers()`: one badge, one worker level and the full boost duration. The
    // first two do not come back because taking them starts a cooldown, while the boost has none.
    const std::vector<Expected> expected = {
        {1, [] { return Popups().rewardPopup.Get(); }, {GameTranslations::t("{0} Badge", 1)}, false},
        {1, [] { return Popups().upgradePopup.Get(); }, {}, false},
        {duration,
         [] { return Popups().rewardPopup.Get(); },
         {"+ " + Misc::ToTime(duration, false) + " " + GameTranslations::t("mins")},
         true},
    };
    const std::vector<Offer> offers = Offers();
    for (size_t i = 0; i < offers.size(); ++i) {
        const Offer& offer = offers[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(offer.name);
        WaitUntilLoaded();
        Open(offer);
        ASSERT_TRUE(Shown(offer));
        const float before = offer.held();

        // Another place's advertisement pays this one nothing.
        AdsManager::Instance->ShowAd(AdType::Basic);
        // The extra 0.2 seconds carries the run past the end of the advertisement, so its result
        // has been handed out before the check.
        StepSeconds(SimulatedAdService::kAdLength + 0.2);
        EXPECT_EQ(offer.held(), before);
        WaitUntilLoaded();

        // Cleared after the other place's advertisement, so the count below covers only the one
        // started by this tap.
        log.entries.clear();
        ASSERT_TRUE(TapOffer(offer));
        EXPECT_TRUE(AdsManager::Instance->IsWatching());
        EXPECT_FALSE(Shown(offer)) << "one advertisement, one reward";
        // The keys do not reach the game behind the advertisement.
        PopupManager::KeyPressed("Escape");
        PopupManager::KeyPressed("Space");
        StepSeconds(SimulatedAdService::kAdLength + 0.2);
        // Had Escape got through to the game, it could have closed this popup, so finding it still
        // open shows that the key was held back.
        EXPECT_TRUE(offer.popup()->IsOpen());
        EXPECT_EQ(log.Count(Ad("Watched", offer.type)), 1);
        EXPECT_EQ(offer.held(), before + want.reward);
        UIPopup* told = want.told();
        EXPECT_TRUE(told->IsOpen());
        if (!want.titles.empty()) {
            EXPECT_EQ(RewardPopup().ShownTitles(), want.titles);
        }
        told->Hide();
        // The next advertisement loads; only the boost may be had again at once.
        WaitUntilLoaded();
        // The popup needs a frame after the load to bring its offer up to date.
        engine.StepFrames(1);
        EXPECT_EQ(Shown(offer), want.comesBack);
        // Compared once more after the next load, since loading an advertisement must not pay the
        // reward a second time.
        EXPECT_EQ(offer.held(), before + want.reward);
        CloseAll();
    }
}

// The popup stays open throughout, so the offer has to return by itself when the next
// advertisement loads, without a new opening to refresh it.
TEST_F(AdOffers, AnAdvertisementClosedEarlyPaysNothingAndTheOfferComesBackWhenTheNextHasLoaded) {
    for (const Offer& offer : Offers()) {
        SCOPED_TRACE(offer.name);
        WaitUntilLoaded();
        Open(offer);
        const float before = offer.held();
        ASSERT_TRUE(TapOffer(offer));
        // One second in, the advertisement is still running, so closing it now counts as leaving
        // early.
        StepSeconds(1);
        ads.CloseShowing();
        StepSeconds(0.5);
        EXPECT_EQ(offer.held(), before);
        EXPECT_FALSE(Shown(offer));
        WaitUntilLoaded();
        engine.StepFrames(1);
        EXPECT_TRUE(Shown(offer)) << "loaded while the popup is open";
        CloseAll();
    }
}

// What keeps an offer away, each case against the three offers.
TEST_F(AdOffers, AnOfferShowsOnlyWhileItsRulesAllowIt) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::vector<bool> shown;  // library, troops, boost
    };
    // A reference to the live settings, which the setups below also use, so the cooldowns come
    // from the game's own values and are not repeated here.
    const auto& settings = game().settings.adSettings;
    // Each cooldown is tested from both sides. With one of 600 seconds, a reward 605 seconds ago
    // allows the offer, and one 570 seconds ago still blocks it for 30 more, longer than the
    // openings of a case take. Each later case blocks exactly one offer, which also shows that the
    // rules do not spill over to the other two.
    const std::vector<Case> cases = {
        {"cooldowns just over",
         [&] {
             save().libraryReward = DateTime::Now().AddSeconds(-settings.libraryCooldown - 5);
             save().workerReward = DateTime::Now().AddSeconds(-settings.workerCooldown - 5);
         },
         {true, true, true}},
        {"a badge taken within the library's cooldown",
         [&] { save().libraryReward = DateTime::Now().AddSeconds(-settings.libraryCooldown + 30); },
         {false, true, true}},
        {"a worker taken within the workers' cooldown",
         [&] { save().workerReward = DateTime::Now().AddSeconds(-settings.workerCooldown + 30); },
         {true, false, true}},
        {"workers at their highest level",
         [] {
             // The result is not used; the call comes before the write through `_upgrade`, as it
             // does in the reset further down.
             Workers().GetLevel();
             Workers()._upgrade->level = Workers().MaxLevel();
         },
         {true, false, true}},
        {"a draw that never beats the chance",
         [this] { game().settings.adSettings.workerChancePopup = 1; },
         {true, false, true}},
        {"the free boost not taken yet", [this] { save().claimedFreeBoost = false; }, {true, true, false}},
    };
    const std::vector<Offer> offers = Offers();
    // Waiting once is enough, as no advertisement is watched in this test and the loaded one stays
    // available.
    WaitUntilLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back everything a setup may have changed, so no case depends on the one before it.
        // A default DateTime stands for a reward never taken. A new case that touches other state
        // must have it reset here as well.
        save().libraryReward = DateTime();
        save().workerReward = DateTime();
        save().claimedFreeBoost = true;
        game().settings.adSettings.workerChancePopup = 0;
        Workers().GetLevel();
        Workers()._upgrade->level = 0;
        c.setup();
        for (size_t i = 0; i < offers.size(); ++i) {
            SCOPED_TRACE(offers[i].name);
            // The offer is decided as the popup opens, so each check needs an opening of its own
            // after the setup.
            Open(offers[i]);
            EXPECT_EQ(Shown(offers[i]), c.shown[i]);
            CloseAll();
        }
    }
}

// A clock turned back a month (or a damaged save) leaves the last reward ahead of now: the wait
// then starts from now, never from the time ahead.
TEST_F(AdOffers, ALastRewardStillToComeIsBroughtBackToNow) {
    WaitUntilLoaded();
    const DateTime ahead = DateTime::Now().AddSeconds(30 * 86400.0);
    save().libraryReward = ahead;
    save().workerReward = ahead;
    const std::vector<Offer> offers = Offers();
    // Only the library and the troops keep the time of their last reward; the boost, third in the
    // list, has no such wait.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(offers[i].name);
        Open(offers[i]);
        EXPECT_FALSE(Shown(offers[i]));
        CloseAll();
    }
    // Opening the popup is what corrects the saved time, so these checks must come after the loop.
    EXPECT_LE(save().libraryReward, DateTime::Now());
    EXPECT_LE(save().workerReward, DateTime::Now());
    // The lower bound tells a time moved to now from one merely cleared: a default DateTime would
    // pass the check against now but fail here.
    EXPECT_GT(save().libraryReward, DateTime::Now().AddSeconds(-60));
}

// With a chance of one half, about 30 of the 60 openings should show the offer. The bounds accept
// 16 to 44, wide enough for ordinary luck, yet they fail if one draw is kept for all the openings,
// which would give 0 or 60.
TEST_F(AdOffers, TheTroopsOfferIsDrawnAnewAtEachOpening) {
    game().settings.adSettings.workerChancePopup = 0.5f;
    WaitUntilLoaded();
    const Offer troops = Offers()[1];
    int shown = 0;
    constexpr int kOpenings = 60;
    for (int i = 0; i < kOpenings; ++i) {
        Open(troops);
        shown += Shown(troops) ? 1 : 0;
        CloseAll();
    }
    EXPECT_GT(shown, kOpenings / 4);
    EXPECT_LT(shown, kOpenings * 3 / 4);
}

// Leaves the finished steps out of the save, so the tutorial starts as it does for a new player.
class AdOffersInTheTutorial : public AdOffers {
  protected:
    AdOffersInTheTutorial() : AdOffers(SimulatedAdService::Mode::Ok, false) {}
};

TEST_F(AdOffersInTheTutorial, TheLibraryAndTheTroopsOfferNothing) {
    WaitUntilLoaded();
    // Tutorial mode begins only after the initial delay. The assertion below makes sure it is
    // really on, as otherwise the missing offers would prove nothing about it.
    StepSeconds(TutorialManager::kInitDelay + 0.1);
    ASSERT_TRUE(TutorialManager::Instance->TutorialMode());
    for (const Offer& offer : Offers()) {
        // The boost is left out because this test makes no claim about it during the tutorial.
        if (offer.type == AdType::Time) {
            continue;
        }
        SCOPED_TRACE(offer.name);
        Open(offer);
        EXPECT_FALSE(Shown(offer));
        CloseAll();
    }
}

class AdOffersWithoutFill : public AdOffers {
  protected:
    AdOffersWithoutFill() : AdOffers(SimulatedAdService::Mode::NoFill) {}
};

// `WaitUntilLoaded` would fail here, so fixed times are stepped instead: 30 seconds first, then 15
// with each popup open, so that a late load would also be noticed.
TEST_F(AdOffersWithoutFill, NoOfferIsEverShown) {
    StepSeconds(30);
    for (const Offer& offer : Offers()) {
        SCOPED_TRACE(offer.name);
        Open(offer);
        StepSeconds(15);
        EXPECT_FALSE(Shown(offer));
        CloseAll();
    }
}

class AdOffersFailingToShow : public AdOffers {
  protected:
    AdOffersFailingToShow() : AdOffers(SimulatedAdService::Mode::FailShow) {}
};

// The advertisement loads, so the offer appears and can be tapped, but showing it fails. The press
// uses up that load, and the offer stays hidden until another arrives.
TEST_F(AdOffersFailingToShow, APressPaysNothingAndTheOfferComesBackWithTheNextLoad) {
    for (const Offer& offer : Offers()) {
        SCOPED_TRACE(offer.name);
        WaitUntilLoaded();
        Open(offer);
        ASSERT_TRUE(Shown(offer));
        const float before = offer.held();
        log.entries.clear();
        ASSERT_TRUE(TapOffer(offer));
        engine.StepFrames(1);
        EXPECT_EQ(log.Count(Ad("FailedToShow", offer.type)), 1);
        EXPECT_FALSE(AdsManager::Instance->IsWatching());
        EXPECT_FALSE(Shown(offer));
        // A second press finds nothing to press.
        EXPECT_FALSE(RewardPopup().IsOpen());
        WaitUntilLoaded();
        engine.StepFrames(1);
        EXPECT_TRUE(Shown(offer));
        // Checked after the reload, so it covers the failed showing and the new load together.
        EXPECT_EQ(offer.held(), before);
        EXPECT_EQ(log.Count(Ad("Watched", offer.type)), 0);
        CloseAll();
    }
}

// Every way of gaining boost time tells of it in the reward popup.
TEST_F(AdOffers, EveryBoostGainedIsShownInTheRewardPopup) {
    const int32_t duration = game().settings.timeSpeedDuration;
    const std::string title = "+ " + Misc::ToTime(duration, false) + " " + GameTranslations::t("mins");
    struct Case {
        const char* name;
        std::function<void(UIPopupTimeSpeed&)> gain;
    };
    const std::vector<Case> cases = {
        {"the free claim",
         [this](UIPopupTimeSpeed& popup) {
             // The fixture marks the free boost as taken. The mark is removed and the popup made
             // to look again before `Claim`, since it was opened while the mark was still set.
             save().claimedFreeBoost = false;
             popup.CheckIfClaimed();
             popup.Claim();
         }},
        {"drops",
         [this](UIPopupTimeSpeed& popup) {
             // Exactly the price, the smallest amount that can pay for the boost.
             save().drops = static_cast<float>(game().settings.timeSpeedPrice);
             popup.Buy();
         }},
        {"an advertisement",
         [this](UIPopupTimeSpeed& popup) {
             // Drives the popup's own methods instead of tapping: wait for a load, let the popup
             // note that an advertisement is there, show it, then step past its end so the reward
             // is paid.
             WaitUntilLoaded();
             popup.CheckIfAdIsAvailable(AdType::Time);
             popup.ShowAd();
             StepSeconds(SimulatedAdService::kAdLength + 0.2);
         }},
    };
    UIPopupTimeSpeed& popup = *Popups().timeSpeedPopup;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup.Show();
        StepSeconds(0.3);
        // Boost time adds up over the cases on one save, so each gain is measured from here. The
        // exact comparison also relies on none of it running off while the advertisement plays.
        const int32_t before = save().timerSpeed;
        c.gain(popup);
        EXPECT_EQ(save().timerSpeed, before + duration);
        ASSERT_TRUE(RewardPopup().IsOpen());
        EXPECT_EQ(RewardPopup().textHeader->text(), GameTranslations::t("Time Boost"));
        EXPECT_EQ(RewardPopup().ShownTitles(), std::vector<std::string>{title});
        // Closes the reward popup as well, so the next case cannot pass on a popup left open by
        // this one.
        CloseAll();
    }
}

}  // namespace
}  // namespace morvale
