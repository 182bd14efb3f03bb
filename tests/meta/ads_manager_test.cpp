#include "meta/ads_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_broker.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "meta/rewards_fixture.h"
#include "meta/tutorial_manager.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/label.h"
#include "ui/ads_controller.h"
#include "ui/ui_ad.h"
#include "ui/ui_ad_placeholder.h"

namespace morvale {
namespace {

using platform::SimulatedAdService;
using rewards_testing::RewardsTest;

std::string Ad(const char* state, AdType type) {
    return std::string("Ad.") + state + ":" + std::to_string(static_cast<int>(type));
}

AdsController* Controller() {
    return platform::GameObject::Find("AdsController")->GetComponent<AdsController>();
}

// The teaser is hidden until it offers something.
UIAd* Teaser() {
    return Controller()->adBasic.Get();
}

class Advertisements : public RewardsTest {
  protected:
    explicit Advertisements(SimulatedAdService::Mode mode = SimulatedAdService::Mode::Ok)
        : RewardsTest(mode) {
        // A player past the tutorial, so that teasers may come.
        save().finishedTutorial = {1, 2, 3, 4, 5, 6};
        Load();
    }

    AdsManager& manager() { return *AdsManager::Instance; }

    void WaitUntilLoaded() {
        ASSERT_TRUE(engine.StepUntil([&] { return manager().IsAvailable(); }, 600));
    }
};

// Every place that offers an advertisement gets the same cycle: offered only while one is
// loaded, the reward reported once with its own type when watched to the end, nothing when
// closed early, and the next one loaded.
TEST_F(Advertisements, EachPlaceIsReportedItsOwnWatchedOrClosedAdvertisement) {
    for (AdType type : {AdType::Basic, AdType::Daily, AdType::Library, AdType::Troops, AdType::Time}) {
        for (bool toTheEnd : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(type)) + (toTheEnd ? " watched" : " closed early"));
            WaitUntilLoaded();
            log.entries.clear();
            int watchedBefore = CountAnalytics("ad_watched");

            manager().ShowAd(type);
            EXPECT_FALSE(manager().IsAvailable());
            EXPECT_TRUE(manager().IsWatching());
            // Going to the background for the advertisement is no leaving of the game.
            EXPECT_TRUE(platform::Application::isPaused());
            EXPECT_TRUE(manager().IsShowingAd());
            if (toTheEnd) {
                StepSeconds(SimulatedAdService::kAdLength + 0.1);
            } else {
                StepSeconds(1.0);
                ads.CloseShowing();
                engine.StepFrames(1);
            }
            EXPECT_FALSE(platform::Application::isPaused());
            EXPECT_FALSE(manager().IsWatching());
            EXPECT_EQ(log.Count(Ad("Watched", type)), toTheEnd ? 1 : 0);
            EXPECT_EQ(log.Count(Ad("Closed", type)), 1);
            EXPECT_EQ(CountAnalytics("ad_watched") - watchedBefore, toTheEnd ? 1 : 0);
            EXPECT_FALSE(manager().IsAvailable());
        }
    }
}

TEST_F(Advertisements, ThePlaceholderCountsDownAndItsCloseButtonEndsItWithoutAReward) {
    auto* placeholder = platform::GameObject::Find("Interface")->GetComponentInChildren<UIAdPlaceholder>();
    ASSERT_NE(placeholder, nullptr);
    WaitUntilLoaded();
    EXPECT_FALSE(placeholder->screen->activeSelf());
    manager().ShowAd(AdType::Daily);
    engine.StepFrames(1);
    ASSERT_TRUE(placeholder->screen->activeSelf());
    EXPECT_EQ(placeholder->textSeconds->text(), "5");
    StepSeconds(2);
    EXPECT_EQ(placeholder->textSeconds->text(), "3");
    placeholder->CloseAd();
    engine.StepFrames(2);
    EXPECT_FALSE(placeholder->screen->activeSelf());
    EXPECT_EQ(log.Count(Ad("Watched", AdType::Daily)), 0);
    EXPECT_EQ(log.Count(Ad("Closed", AdType::Daily)), 1);
}

TEST_F(Advertisements, TheTeasersOwnAdvertisementPaysItsRewardOnceAndAnotherPaysNothing) {
    WaitUntilLoaded();
    UIAd* teaser = Teaser();
    const float drops = save().drops;
    teaser->Setup(RewardData{.drops = 7}, 10);
    ASSERT_TRUE(teaser->IsActive());
    teaser->WatchAd();
    StepSeconds(SimulatedAdService::kAdLength + 0.5);
    EXPECT_EQ(save().drops, drops + 7);
    EXPECT_FALSE(teaser->IsActive());

    // Watched for the library while the teaser shows: the teaser closes without paying.
    WaitUntilLoaded();
    teaser->Setup(RewardData{.drops = 7}, 10);
    ASSERT_TRUE(teaser->IsActive());
    manager().ShowAd(AdType::Library);
    StepSeconds(SimulatedAdService::kAdLength + 0.5);
    EXPECT_EQ(save().drops, drops + 7);
    EXPECT_FALSE(teaser->IsActive());
}

struct LastSecondsCase {
    const char* name;
    float offerLeft;  // seconds of the offer left when Watch is pressed
    float speed;
    float waveStartsAt;  // seconds into the advertisement; negative: none
    float closedAt;      // seconds into the advertisement; negative: watched to the end
    float paid;
    bool teaserAfter;
};

// The teaser's offer holds while its advertisement plays: watched to the end, it pays exactly
// once, whatever ran out or started meanwhile; closed early, it pays nothing and the offer goes
// on from where it stood.
TEST_F(Advertisements, WatchingInTheOffersLastSecondsPaysOnceWhateverEndsMeanwhile) {
    const std::vector<LastSecondsCase> cases = {
        {"the offer runs out", 1.0f, 1.0f, -1, -1, 7, false},
        {"the offer runs out at the boost's speed", 0.5f, 1.6f, -1, -1, 7, false},
        {"a wave starts", 8.0f, 1.0f, 1.0f, -1, 7, false},
        {"the offer runs out, closed early", 1.0f, 1.0f, -1, 2.0f, 0, false},
        {"a wave starts, closed early", 8.0f, 1.0f, 1.0f, 2.0f, 0, false},
        {"time left, closed early", 8.0f, 1.0f, -1, 1.0f, 0, true},
    };
    UIAd* teaser = Teaser();
    for (const LastSecondsCase& test : cases) {
        SCOPED_TRACE(test.name);
        platform::Time::SetTimeScale(test.speed);
        // After an advertisement closed early the next one loads 10 s of game time later.
        ASSERT_TRUE(engine.StepUntil([&] { return manager().IsAvailable(); }, 15 * 60));
        log.entries.clear();
        const float drops = save().drops;
        teaser->Setup(RewardData{.drops = 7}, test.offerLeft + 1.0f);
        ASSERT_TRUE(teaser->IsActive());
        StepSeconds(1.0);
        teaser->WatchAd();
        ASSERT_TRUE(manager().IsWatching());
        double at = 0;
        for (const float moment : {test.waveStartsAt, test.closedAt}) {
            if (moment < 0) {
                continue;
            }
            StepSeconds(moment - at);
            at = moment;
            if (moment == test.waveStartsAt) {
                EventBroker::ExecuteEvent("Wave.Start");
            } else {
                ads.CloseShowing();
            }
        }
        StepSeconds(SimulatedAdService::kAdLength + 0.5 - at);
        EXPECT_FALSE(manager().IsWatching());
        EXPECT_EQ(save().drops, drops + test.paid);
        EXPECT_EQ(log.Count(Ad("Watched", AdType::Basic)), test.paid > 0 ? 1 : 0);
        EXPECT_EQ(teaser->IsActive(), test.teaserAfter);
        teaser->Close();
        // Nothing pays twice later on.
        StepSeconds(1.0);
        EXPECT_EQ(save().drops, drops + test.paid);
    }
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(Advertisements, AWorkerRewardRaisesTheWorkersUpgradeForFree) {
    UpgradeData* workers = UpgradeManager::Instance->GetUpgrade("workers");
    ASSERT_NE(workers, nullptr);
    int32_t level = workers->GetLevel();
    float bolts = save().bolts;
    AdsManager::GiveReward(RewardData{.workers = 1});
    EXPECT_EQ(workers->GetLevel(), level + 1);
    EXPECT_EQ(save().bolts, bolts);
    EXPECT_GT(save().workerReward, platform::DateTime());
}

TEST_F(Advertisements, TheTeaserComesBetweenWavesAndAWaveStartClosesIt) {
    AdsController* controller = Controller();
    const auto& settings = game().settings.adSettings;
    ASSERT_TRUE(engine.StepUntil([&] { return Teaser()->IsActive(); },
                                 static_cast<int32_t>((settings.maxTimer + 5) * 60)));
    EXPECT_FALSE(controller->isRunning());
    log.ListenPlain("AdTeaser.Close");
    EventBroker::ExecuteEvent("Wave.Start");
    EXPECT_FALSE(Teaser()->IsActive());
    EXPECT_EQ(log.Count("AdTeaser.Close"), 1);
    EXPECT_TRUE(controller->isRunning());
}

TEST_F(Advertisements, TeasersOfferAWorkerAboutAsOftenAsTheChanceSaysAndBoltsInHundreds) {
    AdsController* controller = Controller();
    controller->StartAdTimer();
    int workers = 0;
    constexpr int kDraws = 400;
    for (int i = 0; i < kDraws; ++i) {
        RewardData reward = controller->ChooseReward();
        workers += reward.workers;
        if (reward.bolts > 0) {
            EXPECT_EQ(static_cast<int>(reward.bolts) % 100, 0);
        }
    }
    const float chance = 1.0f - game().settings.adSettings.workerChance;
    EXPECT_NEAR(static_cast<float>(workers) / kDraws, chance, 0.08f);

    // Within the cooldown of the last worker paid, none; the cooldown is game time played.
    AdsManager::GiveReward(RewardData{.workers = 1});
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(controller->ChooseReward().workers, 0);
    }
    StepSeconds(game().settings.adSettings.workerCooldown + 1);
    int later = 0;
    for (int i = 0; i < 50; ++i) {
        later += controller->ChooseReward().workers;
    }
    EXPECT_GT(later, 0);
}

class NoAdvertisements : public Advertisements {
  protected:
    NoAdvertisements() : Advertisements(SimulatedAdService::Mode::NoFill) {}
};

TEST_F(NoAdvertisements, EveryLoadFailsAndIsTriedAgainAfterTenSecondsAndNoTeaserComes) {
    StepSeconds(60);
    int failures = log.Count(Ad("FailedToLoad", AdType::Basic));
    // The first at the end of the first load, then one each 10 s of game time plus a load.
    const double load = SimulatedAdService::kLoadDelay;
    EXPECT_EQ(failures, 1 + static_cast<int>((60 - load) / (10 + load)));
    EXPECT_FALSE(AdsManager::Instance->IsAvailable());
    StepSeconds(game().settings.adSettings.maxTimer + 5);
    EXPECT_FALSE(Teaser()->IsActive());
}

class AdvertisementsFailingToShow : public Advertisements {
  protected:
    AdvertisementsFailingToShow() : Advertisements(SimulatedAdService::Mode::FailShow) {}
};

TEST_F(AdvertisementsFailingToShow, AFailedShowPaysNothingAndLoadsAgainAfterTenSeconds) {
    WaitUntilLoaded();
    UIAd* teaser = Teaser();
    teaser->Setup(RewardData{.bolts = 500}, 10);
    float bolts = save().bolts;
    teaser->WatchAd();
    engine.StepFrames(1);
    EXPECT_EQ(log.Count(Ad("FailedToShow", AdType::Basic)), 1);
    EXPECT_FALSE(manager().IsWatching());
    EXPECT_FALSE(platform::Application::isPaused());
    StepSeconds(9.5);
    EXPECT_FALSE(manager().IsAvailable());
    StepSeconds(0.5 + SimulatedAdService::kLoadDelay + 0.1);
    EXPECT_TRUE(manager().IsAvailable());
    EXPECT_EQ(save().bolts, bolts);
}

}  // namespace
}  // namespace morvale
