#include "meta/tutorial_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battlefield/build_selection.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "battlefield/tower_shooting.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "meta/ads_controller.h"
#include "meta/rewards_fixture.h"
#include "meta/tutorial_controller.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/pan_and_zoom.h"
#include "ui/popup_manager.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_time_speed.h"
#include "ui/ui_wave.h"
#include "combat/wave_manager.h"

namespace morvale {
namespace {

using rewards_testing::RewardsTest;

class Tutorial : public RewardsTest {
  protected:
    // A game started with these steps finished and this many waves behind it.
    void Start(std::vector<int32_t> finished, int32_t waves = 0) {
        save().finishedTutorial = std::move(finished);
        save().wave = waves;
        Load();
        bottomBarShown.clear();
        manager().showBottomBar = [this](bool shown) { bottomBarShown.push_back(shown); };
        StepSeconds(TutorialManager::kInitDelay + 0.1);
    }

    TutorialManager& manager() { return *TutorialManager::Instance; }
    TutorialController& panel() { return *manager().tutorialController; }

    std::vector<bool> bottomBarShown;
};

TEST_F(Tutorial, AFreshGameShowsTheTowerStepOverTheMiddleFreeSpot) {
    Start({});
    EXPECT_TRUE(manager().TutorialMode());
    EXPECT_EQ(manager().CurStep(), 1);
    ASSERT_TRUE(panel().IsShown());
    EXPECT_EQ(panel().step()->characterFace, TutorialCharacterFace::Panic);
    EXPECT_EQ(panel().step()->tutorialPosition, TutorialPosition::Bottom);
    EXPECT_FALSE(panel().buttonFinish->activeSelf());
    EXPECT_EQ(panel().description->text(), GameTranslations::t("tutorial1"));

    std::vector<BuildingSpot*> free;
    for (const auto& spot : BuildingManager::Instance->buildingSpots()) {
        if (spot->CanBuild()) {
            free.push_back(spot.Get());
        }
    }
    ASSERT_FALSE(free.empty());
    ASSERT_TRUE(panel().pointerGame->activeSelf());
    EXPECT_FALSE(panel().pointerUI->activeSelf());
    EXPECT_EQ(panel().pointerGame->position().x, free[free.size() / 2]->gameObject()->position().x);
    EXPECT_EQ(panel().pointerGame->position().y, free[free.size() / 2]->gameObject()->position().y);
}

// The hut the tutorial asks for stands where the first tower guards it through the first wave.
TEST_F(Tutorial, TheHutStepPointsAtTheFreeSpotNearestTheTowerWithinItsRange) {
    save().finishedTutorial = {1};
    Load();
    BuildingManager& buildings = *BuildingManager::Instance;
    BuildingSpot* site = nullptr;
    for (const auto& spot : buildings.buildingSpots()) {
        if (spot->CanBuild()) {
            site = spot.Get();
        }
    }
    ASSERT_NE(site, nullptr);
    Tower* tower = buildings.BuildTower(site);
    ASSERT_NE(tower, nullptr);
    StepSeconds(TutorialManager::kInitDelay + 0.1);
    ASSERT_EQ(manager().CurStep(), 2);
    ASSERT_TRUE(panel().pointerGame->activeSelf());

    const platform::Vector3 centre = tower->gameObject()->position();
    auto distance = [&](platform::Vector3 p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
    float nearest = 1e9f;
    for (const auto& spot : buildings.buildingSpots()) {
        if (spot->CanBuild()) {
            nearest = std::min(nearest, distance(spot->gameObject()->position()));
        }
    }
    const float pointed = distance(panel().pointerGame->position());
    EXPECT_FLOAT_EQ(pointed, nearest);
    ASSERT_NE(tower->gameObject()->GetComponent<TowerShooting>(), nullptr);
    EXPECT_LE(pointed, tower->gameObject()->GetComponent<TowerShooting>()->RangeRadius());
}

// A player who quit in the middle comes back to the first step not finished.
TEST_F(Tutorial, AGameResumesAtTheFirstUnfinishedStep) {
    struct Case {
        std::vector<int32_t> finished;
        int32_t waves;
        int32_t shown;  // 0: none
        bool mode;
    };
    const Case cases[] = {
        {{1}, 0, 2, true},
        {{1, 2}, 0, 3, true},
        {{1, 2, 3}, 0, 4, true},
        {{1, 2, 3, 4}, 1, 5, true},
        {{1, 2, 3, 4, 5}, 1, 6, true},
        {{1, 2, 3, 4, 5, 6}, 2, 0, false},
        // The extra message comes after the third wave, with the game free to play.
        {{1, 2, 3, 4, 5, 6}, 3, 7, false},
        {{1, 2, 3, 4, 5, 6, 7}, 9, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.finished.size()) + " finished");
        Start(c.finished, c.waves);
        EXPECT_EQ(manager().CurStep(), c.shown);
        EXPECT_EQ(panel().IsShown(), c.shown != 0);
        EXPECT_EQ(manager().TutorialMode(), c.mode);
        EXPECT_EQ(PanAndZoom::Instance->dragEnabled, !c.mode);
        ASSERT_FALSE(bottomBarShown.empty());
        EXPECT_EQ(bottomBarShown.back(), !c.mode);
    }
}

TEST_F(Tutorial, TheWaveStepEndsWithTheWaveAndTheSniperStepComesAfterIt) {
    Start({1, 2, 3});
    ASSERT_EQ(manager().CurStep(), 4);
    EXPECT_EQ(panel().step()->tutorialPosition, TutorialPosition::Top);
    EventBroker::ExecuteEvent("Wave.Start");
    EXPECT_EQ(manager().CurStep(), 0);
    EXPECT_FALSE(panel().IsShown());
    EXPECT_EQ(save().finishedTutorial, (std::vector<int32_t>{1, 2, 3, 4}));
    StepSeconds(10);
    EXPECT_EQ(manager().CurStep(), 0);

    EventBroker::ExecuteEvent("Wave.End");
    StepSeconds(TutorialManager::kInitDelay + 0.1);
    EXPECT_EQ(manager().CurStep(), 5);
    EXPECT_EQ(panel().step()->targets.front().pointerObject, "tower");
}

TEST_F(Tutorial, AStepIsRecordedAndLoggedOnceAndTheFinishButtonEndsTheMessages) {
    Start({1, 2, 3, 4, 5});
    ASSERT_EQ(manager().CurStep(), 6);
    ASSERT_TRUE(panel().buttonFinish->activeSelf());
    panel().FinishStep();
    manager().FinishStep(0.1f);
    EXPECT_EQ(save().finishedTutorial, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(CountAnalytics("tutorial"), 1);
    StepSeconds(0.2);
    EXPECT_FALSE(manager().TutorialMode());
    EXPECT_TRUE(PanAndZoom::Instance->dragEnabled);

    // Wave three ends: the extra message, recorded the same way; the tutorial never comes back.
    save().wave = 3;
    EventBroker::ExecuteEvent("Wave.End");
    StepSeconds(TutorialManager::kInitDelay + 0.1);
    ASSERT_EQ(manager().CurStep(), 7);
    EXPECT_FALSE(manager().TutorialMode());
    panel().FinishStep();
    EXPECT_EQ(save().finishedTutorial.back(), 7);
    EventBroker::ExecuteEvent("Wave.End");
    StepSeconds(TutorialManager::kInitDelay + 0.1);
    EXPECT_EQ(manager().CurStep(), 0);
    EXPECT_EQ(CountAnalytics("tutorial"), 2);
}

TEST_F(Tutorial, ThePointerMovesThroughTheTargetsAndStaysOnTheLast) {
    Start({1, 2});
    ASSERT_EQ(manager().CurStep(), 3);
    EXPECT_TRUE(panel().pointerGame->activeSelf());
    manager().IncTarget(0.15f);
    StepSeconds(0.1);
    EXPECT_EQ(panel().curTarget(), 0);
    StepSeconds(0.1);
    EXPECT_EQ(panel().curTarget(), 1);
    EXPECT_TRUE(panel().pointerUI->activeSelf());
    EXPECT_FALSE(panel().pointerGame->activeSelf());
    // The finger is over the tower popup's plus button.
    ASSERT_TRUE(panel().towerWorkerPlus);
    const auto& plus = panel().towerWorkerPlus->rect();
    const auto* finger = panel().pointerUI->GetComponent<platform::ui::RectTransform>();
    EXPECT_EQ(finger->anchoredPosition.x, plus.x + plus.width / 2);
    manager().IncTarget();
    EXPECT_EQ(panel().curTarget(), 1);
    // The popup closed without a worker added: back to the tower.
    manager().DecreaseTarget();
    EXPECT_EQ(panel().curTarget(), 0);
    EXPECT_TRUE(panel().pointerGame->activeSelf());
}

// What the player may do while the tutorial runs, step by step.
TEST_F(Tutorial, TheBuildMenuOffersOnlyWhatTheStepAsksFor) {
    struct Case {
        std::vector<int32_t> finished;
        bool tower, hut, wall;
    };
    const Case cases[] = {
        {{}, true, false, false},
        {{1}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.finished.size()) + " finished");
        save().wallsRemaining = 3;
        Start(c.finished);
        BuildingSpot* spot = nullptr;
        for (const auto& candidate : BuildingManager::Instance->buildingSpots()) {
            if (candidate->CanBuild()) {
                spot = candidate.Get();
                break;
            }
        }
        ASSERT_NE(spot, nullptr);
        spot->OnTap();
        engine.StepFrames(1);
        BuildSelection* menu = spot->Menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsOpen());
        EXPECT_EQ(menu->buttonTower.interactable, c.tower);
        EXPECT_EQ(menu->buttonHut.interactable, c.hut);
        EXPECT_EQ(menu->buttonWall.interactable, c.wall);
        // No advertisement teaser is offered while it runs.
        EXPECT_FALSE(platform::GameObject::Find("AdsController")->GetComponent<AdsController>()->CanOffer());
        EXPECT_FALSE(PanAndZoom::Instance->dragEnabled);
        // The tutorial's tower cannot be deleted: its popup shows no delete button, and a press
        // that comes anyway asks nothing.
        Tower* tower = BuildingManager::Instance->BuildTower(spot);
        ASSERT_NE(tower, nullptr);
        PopupManager& popups = *PopupManager::Instance;
        popups.towerPopup->Setup(tower);
        engine.StepFrames(1);
        ASSERT_TRUE(manager().TutorialMode());
        EXPECT_FALSE(popups.towerPopup->buttonDelete->activeSelf());
        popups.towerPopup->DestroyTower();
        EXPECT_FALSE(popups.deleteBuildingPopup->IsOpen());
        popups.towerPopup->Close();
    }
}

// The wave button, the camera and the speed-up's sidebar, step by step.
TEST_F(Tutorial, TheWaveButtonAndTheSidebarWaitForTheirStep) {
    struct Case {
        std::vector<int32_t> finished;
        int32_t step;
        bool waveButton;  // shown
        bool waveStarts;  // a press starts the wave
    };
    const Case cases[] = {
        {{}, 1, false, false},
        {{1, 2}, 3, false, false},
        {{1, 2, 3}, 4, true, true},
        // Between the wave's end and the sniper step no step is on: hidden until the tutorial ends.
        {{1, 2, 3, 4}, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Start(c.finished, c.step > 4 ? 1 : 0);
        ASSERT_EQ(manager().CurStep(), c.step);
        auto* canvas = platform::GameObject::Find("Interface");
        ButtonWave* wave = canvas->GetComponentInChildren<ButtonWave>(true);
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->button->gameObject()->activeInHierarchy(), c.waveButton);
        UISidebarTimeSpeed* sidebar = canvas->GetComponentInChildren<UISidebarTimeSpeed>(true);
        ASSERT_NE(sidebar, nullptr);
        sidebar->UpdateState();
        for (const auto& state : {sidebar->stateIdle, sidebar->stateSpeed1, sidebar->stateSpeed2, sidebar->stateNone}) {
            EXPECT_FALSE(state && state->activeSelf());
        }
        // Pressed twice: the first press may only point at idle workers.
        wave->StartWave();
        wave->StartWave();
        EXPECT_EQ(WaveManager::Instance->IsWaveActive(), c.waveStarts);
        if (c.waveStarts) {
            EXPECT_EQ(save().finishedTutorial.back(), 4);
        }
    }
}

}  // namespace
}  // namespace morvale
