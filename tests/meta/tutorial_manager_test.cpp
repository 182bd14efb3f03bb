/*
 * Runs the tutorial in the real scene from saves that stand at chosen steps, and checks what it
 * shows, blocks and records. A test first writes finished steps, waves and buildings into the
 * save, then loads the scene and lets the start delay pass, after which the manager has picked its
 * step. From there it acts through the panel, the broker's wave events, building spots and popups,
 * and reads the save and analytics back. A second fixture adds a simple player that acts on the
 * current state alone, so it can carry on after a quit or from a save that contradicts its level.
 */
#include "meta/tutorial_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battlefield/build_selection.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "battlefield/wall.h"
#include "combat/tower_shooting.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "data/nrbf_save_format.h"
#include "data/save_data.h"
#include "meta/rewards_fixture.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/ads_controller.h"
#include "ui/pan_and_zoom.h"
#include "ui/popup_manager.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_time_speed.h"
#include "ui/ui_wave.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

using rewards_testing::RewardsTest;

bool Has(const std::vector<int32_t>& steps, int32_t id) {
    return std::find(steps.begin(), steps.end(), id) != steps.end();
}

// Nothing is loaded on construction: a test calls Start or StartOnSave first. Either may be called
// again within one test, and each call loads the scene anew from the save.
class Tutorial : public RewardsTest {
  protected:
    // A game started with these steps finished and this many waves behind it, on the level those
    // steps leave: the tower of step 1 (manned once more by step 3, a sniper after step 5) and the
    // hut of step 2.
    void Start(std::vector<int32_t> finished, int32_t waves = 0) {
        // Several tests call Start in a loop, so buildings left by the previous round have to go
        // first.
        save().buildingSaveData.clear();
        if (Has(finished, 1)) {
            // With {1, 2, 3} finished this gives a normal tower with two workers; with {1, 2, 3,
            // 4, 5} it is a sniper with two; with {1} alone a normal one with a single worker.
            save().buildingSaveData.push_back(std::make_shared<BuildingSaveData>(BuildingSaveData{
                kTowerSlot, BuildingState::Active, BuildingType::Tower,
                Has(finished, 5) ? TowerTypes::Sniper : TowerTypes::Normal, Has(finished, 3) ? 2 : 1}));
        }
        if (Has(finished, 2)) {
            save().buildingSaveData.push_back(std::make_shared<BuildingSaveData>(
                BuildingSaveData{kHutSlot, BuildingState::Active, BuildingType::Hut, TowerTypes::Normal, 1}));
        }
        // The list is moved away only here, after the checks above have read it.
        StartOnSave(std::move(finished), waves);
    }

    // The same with the save's level as it stands.
    void StartOnSave(std::vector<int32_t> finished, int32_t waves = 0) {
        // The save has to be complete before Load, because the scene and the tutorial's first step
        // are made from it.
        save().finishedTutorial = std::move(finished);
        save().wave = waves;
        Load();
        // Calls from an earlier start are dropped, and the hook goes in before the delay runs out,
        // so the list holds what the manager reports as it picks its first step.
        bottomBarShown.clear();
        manager().showBottomBar = [this](bool shown) { bottomBarShown.push_back(shown); };
        // A tenth of a second beyond the delay, so the step is already chosen when the caller
        // looks.
        StepSeconds(TutorialManager::kInitDelay + 0.1);
    }

    // Start puts its tower and hut on these slots. Hand-written level records reuse them and place
    // a second tower on slot 5, so the three must stay different.
    static constexpr int32_t kTowerSlot = 1;
    static constexpr int32_t kHutSlot = 3;

    TutorialManager& manager() { return *TutorialManager::Instance; }
    // The cast is unchecked and holds only while the scene gives the manager a TutorialController.
    TutorialController& panel() { return static_cast<TutorialController&>(*manager().tutorialController); }

    // Calls in the order they came; the last entry is the bar's present state.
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
    // The middle is index size / 2 in the order of the spots: index 2 for five free spots, and
    // also 2 for four.
    EXPECT_EQ(panel().pointerGame->position().x, free[free.size() / 2]->gameObject()->position().x);
    EXPECT_EQ(panel().pointerGame->position().y, free[free.size() / 2]->gameObject()->position().y);
}

// The hut the tutorial asks for stands where the first tower guards it through the first wave.
TEST_F(Tutorial, TheHutStepPointsAtTheFreeSpotNearestTheTowerWithinItsRange) {
    Start({1});
    BuildingManager& buildings = *BuildingManager::Instance;
    ASSERT_FALSE(buildings.towers().empty());
    Tower* tower = buildings.towers().front().Get();
    ASSERT_NE(tower, nullptr);
    StepSeconds(TutorialManager::kInitDelay + 0.1);
    ASSERT_EQ(manager().CurStep(), 2);
    ASSERT_TRUE(panel().pointerGame->activeSelf());

    const platform::Vector3 centre = tower->gameObject()->position();
    auto distance = [&](platform::Vector3 p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
    // Larger than the distances on the level. With no free spot it would stay as it is and the
    // comparison below would fail.
    float nearest = 1e9f;
    for (const auto& spot : buildings.buildingSpots()) {
        if (spot->CanBuild()) {
            nearest = std::min(nearest, distance(spot->gameObject()->position()));
        }
    }
    const float pointed = distance(panel().pointerGame->position());
    // Distances are compared instead of spots, so either of two equally near spots is accepted.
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
    // Each case loads its own scene, so the steps are reached from the save alone and not by
    // playing on from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.finished.size()) + " finished");
        Start(c.finished, c.waves);
        EXPECT_EQ(manager().CurStep(), c.shown);
        EXPECT_EQ(panel().IsShown(), c.shown != 0);
        EXPECT_EQ(manager().TutorialMode(), c.mode);
        // Camera dragging and the bottom bar follow the tutorial mode, not the panel: the message
        // of step 7 is on screen while both are free.
        EXPECT_EQ(PanAndZoom::Instance->dragEnabled, !c.mode);
        ASSERT_FALSE(bottomBarShown.empty());
        // The hook may be called more than once during a start, so only the last call counts.
        EXPECT_EQ(bottomBarShown.back(), !c.mode);
    }
}

TEST_F(Tutorial, TheWaveStepEndsWithTheWaveAndTheSniperStepComesAfterIt) {
    Start({1, 2, 3});
    ASSERT_EQ(manager().CurStep(), 4);
    EXPECT_EQ(panel().step()->tutorialPosition, TutorialPosition::Top);
    // The wave's start finishes step 4 within the event itself; no time passes before the checks.
    EventBroker::ExecuteEvent("Wave.Start");
    EXPECT_EQ(manager().CurStep(), 0);
    EXPECT_FALSE(panel().IsShown());
    EXPECT_EQ(save().finishedTutorial, (std::vector<int32_t>{1, 2, 3, 4}));
    // Much longer than the start delay: the sniper step waits for the wave to end and not for the
    // clock.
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
    // The step is already finished by the panel, so this second, delayed request must not record
    // or log it again.
    manager().FinishStep(0.1f);
    EXPECT_EQ(save().finishedTutorial, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(CountAnalytics("tutorial"), 1);
    // Lets the delayed request's 0.1 seconds run out, so a late duplicate would show in the final
    // count of two.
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
    // The save still says wave 3, the condition that brought the message before; only the recorded
    // step 7 keeps it away now.
    EventBroker::ExecuteEvent("Wave.End");
    StepSeconds(TutorialManager::kInitDelay + 0.1);
    EXPECT_EQ(manager().CurStep(), 0);
    EXPECT_EQ(CountAnalytics("tutorial"), 2);
}

TEST_F(Tutorial, ThePointerMovesThroughTheTargetsAndStaysOnTheLast) {
    Start({1, 2});
    ASSERT_EQ(manager().CurStep(), 3);
    EXPECT_TRUE(panel().pointerGame->activeSelf());
    // The move is due after 0.15 seconds: at 0.1 the first target still holds, at 0.2 the second
    // one does.
    manager().IncTarget(0.15f);
    StepSeconds(0.1);
    EXPECT_EQ(panel().curTarget(), 0);
    StepSeconds(0.1);
    EXPECT_EQ(panel().curTarget(), 1);
    // The first target lies in the game world and the second in the interface, so the two pointers
    // swap; just one of them is active at a time.
    EXPECT_TRUE(panel().pointerUI->activeSelf());
    EXPECT_FALSE(panel().pointerGame->activeSelf());
    // The finger is over the tower popup's plus button.
    ASSERT_TRUE(panel().towerWorkerPlus);
    const auto& plus = panel().towerWorkerPlus->rect();
    const auto* finger = panel().pointerUI->GetComponent<platform::ui::RectTransform>();
    // The finger sits on the button's horizontal centre: a button at x 100 with width 40 would put
    // it at 120.
    EXPECT_EQ(finger->anchoredPosition.x, plus.x + plus.width / 2);
    // Called without a delay it acts at once, and on the last target it stays where it is.
    manager().IncTarget();
    EXPECT_EQ(panel().curTarget(), 1);
    // The popup closed without a worker added: back to the tower.
    manager().DecreaseTarget();
    EXPECT_EQ(panel().curTarget(), 0);
    EXPECT_TRUE(panel().pointerGame->activeSelf());
}

// Takes the first spot that can be built on, in the order of the spots, or null when none is left.
// Callers ask again after placing a building, since that spot no longer counts as free.
BuildingSpot* FirstFreeSpot() {
    for (const auto& candidate : BuildingManager::Instance->buildingSpots()) {
        if (candidate->CanBuild()) {
            return candidate.Get();
        }
    }
    return nullptr;
}

// What the player may build while the tutorial runs, step by step: the tower step's tower and
// the hut step's hut, until it is placed; nothing at the other steps.
TEST_F(Tutorial, TheBuildMenuOffersOnlyWhatTheStepAsksFor) {
    enum class Placed { Nothing, Tower, Hut };
    struct Case {
        const char* name;
        std::vector<int32_t> finished;
        int32_t waves;
        Placed placed;  // before the tap
        bool opens;
        bool tower, hut;
    };
    // The same step gives different answers before and after placing. With nothing finished a tap
    // opens the menu with only the tower enabled; once a tower stands, a tap on another spot opens
    // nothing, though the step may not be over yet.
    const Case cases[] = {
        {"tower step", {}, 0, Placed::Nothing, true, true, false},
        {"tower step, tower placed", {}, 0, Placed::Tower, false, false, false},
        {"hut step", {1}, 0, Placed::Nothing, true, false, true},
        {"hut step, hut placed", {1}, 0, Placed::Hut, false, false, false},
        {"manning step", {1, 2}, 0, Placed::Nothing, false, false, false},
        {"wave step", {1, 2, 3}, 0, Placed::Nothing, false, false, false},
        {"sniper step", {1, 2, 3, 4}, 1, Placed::Nothing, false, false, false},
        {"closing step", {1, 2, 3, 4, 5}, 1, Placed::Nothing, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With walls in stock, a disabled wall button can only come from the tutorial, and the
        // check after the loop can expect it enabled.
        save().wallsRemaining = 3;
        Start(c.finished, c.waves);
        ASSERT_TRUE(manager().TutorialMode());
        if (c.placed == Placed::Tower) {
            // Built directly through the manager, without the menu, so the case depends only on
            // what stands on the level.
            ASSERT_NE(BuildingManager::Instance->BuildTower(FirstFreeSpot()), nullptr);
        } else if (c.placed == Placed::Hut) {
            ASSERT_NE(BuildingManager::Instance->BuildHut(FirstFreeSpot()), nullptr);
        }
        // Asked for after the building is placed, so the tap lands on a spot that is still free.
        BuildingSpot* spot = FirstFreeSpot();
        ASSERT_NE(spot, nullptr);
        spot->OnTap();
        engine.StepFrames(1);
        BuildSelection* menu = spot->Menu();
        // The menu object exists even when the tap was refused; only its open state tells the
        // cases apart.
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->IsOpen(), c.opens);
        EXPECT_EQ(spot->IsShowingBuildingSelection(), c.opens);
        if (c.opens) {
            EXPECT_EQ(menu->buttonTower.interactable, c.tower);
            EXPECT_EQ(menu->buttonHut.interactable, c.hut);
            EXPECT_FALSE(menu->buttonWall.interactable);
        }
        // No advertisement teaser is offered while it runs.
        EXPECT_FALSE(platform::GameObject::Find("AdsController")->GetComponent<AdsController>()->CanOffer());
        EXPECT_FALSE(PanAndZoom::Instance->dragEnabled);
    }
    // Once the tutorial is over every choice is there again.
    Start({1, 2, 3, 4, 5, 6}, 1);
    // One wave is too few for the extra message, so neither the tutorial nor that message is on
    // while the menu is tried.
    ASSERT_FALSE(manager().TutorialMode());
    BuildingSpot* spot = FirstFreeSpot();
    spot->OnTap();
    engine.StepFrames(1);
    ASSERT_TRUE(spot->Menu()->IsOpen());
    EXPECT_TRUE(spot->Menu()->buttonWall.interactable);
}

// The tutorial's buildings cannot be deleted: the tower's popup shows no delete button, a tap on
// a hut or a wall shows none, and a press that comes anyway asks nothing. After the tutorial
// each of them can be.
TEST_F(Tutorial, NoBuildingCanBeDeletedWhileItRuns) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "tutorial" : "after the tutorial");
        // Steps 1 and 2 leave the game at the manning step with a tower and a hut standing. All
        // six steps leave the same two buildings with the tutorial over.
        Start(running ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{1, 2, 3, 4, 5, 6}, running ? 0 : 1);
        ASSERT_EQ(manager().TutorialMode(), running);
        PopupManager& popups = *PopupManager::Instance;
        // The manager builds this hut and the wall directly, as the menu offers neither at the
        // manning step.
        Hut* secondHut = BuildingManager::Instance->BuildHut(FirstFreeSpot());
        ASSERT_NE(secondHut, nullptr);
        Wall* wall = BuildingManager::Instance->BuildWall(FirstFreeSpot(), true);
        ASSERT_NE(wall, nullptr);
        StepSeconds(0.1);
        // One hut from the save and one just built. The front one is used below and has to be
        // active, so that a refused deletion comes from the tutorial and not from unfinished
        // building work.
        ASSERT_EQ(BuildingManager::Instance->huts().size(), 2u);
        Hut* hut = BuildingManager::Instance->huts().front().Get();
        ASSERT_EQ(hut->State(), BuildingState::Active);

        Tower* tower = BuildingManager::Instance->towers().front().Get();
        popups.towerPopup->Setup(tower);
        engine.StepFrames(1);
        EXPECT_EQ(popups.towerPopup->buttonDelete->activeSelf(), !running);
        // Called although the button may be hidden. It only opens the question, so the tower still
        // stands for the rest of the round.
        popups.towerPopup->DestroyTower();
        EXPECT_EQ(popups.deleteBuildingPopup->IsOpen(), !running);
        // A question left open would make the hut's check after the tutorial pass without its own
        // press having opened it.
        popups.deleteBuildingPopup->Hide();
        popups.towerPopup->Hide();
        engine.StepFrames(1);

        hut->OnTap();
        EXPECT_EQ(hut->deleteObject->activeSelf(), !running);
        // The hut's press goes through the same question popup as the tower's and the wall's,
        // which is why it is hidden again after each of them.
        hut->DestroyHut();
        EXPECT_EQ(popups.deleteBuildingPopup->IsOpen(), !running);
        popups.deleteBuildingPopup->Hide();
        engine.StepFrames(1);

        wall->OnTap();
        EXPECT_EQ(wall->deleteObject->activeSelf(), !running);
        wall->DestroyWall();
        EXPECT_EQ(popups.deleteBuildingPopup->IsOpen(), !running);
        popups.deleteBuildingPopup->Hide();
        engine.StepFrames(1);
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
        // Step 5 comes after the first wave, so its case needs one wave in the save; the earlier
        // steps have none.
        Start(c.finished, c.step > 4 ? 1 : 0);
        ASSERT_EQ(manager().CurStep(), c.step);
        auto* canvas = platform::GameObject::Find("Interface");
        // The button is hidden in several cases and still has to be found, or its hidden state
        // could not be checked.
        ButtonWave* wave = canvas->GetComponentInChildren<ButtonWave>(true);
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->button->gameObject()->activeInHierarchy(), c.waveButton);
        UISidebarTimeSpeed* sidebar = canvas->GetComponentInChildren<UISidebarTimeSpeed>(true);
        ASSERT_NE(sidebar, nullptr);
        // A state object that is not set counts as hidden, like one that is inactive.
        for (const auto& state :
             {sidebar->stateIdle, sidebar->stateSpeed1, sidebar->stateSpeed2, sidebar->stateNone}) {
            EXPECT_FALSE(state && state->activeSelf());
        }
        // The boost is neither shown nor pressed: its key opens nothing, the free boost stays.
        EXPECT_FALSE(sidebar->button->gameObject()->activeInHierarchy());
        // The key and the direct call are both tried, because hiding the button alone would stop
        // neither of them.
        PopupManager::KeyPressed("B");
        sidebar->OpenTimePopup();
        engine.StepFrames(1);
        EXPECT_FALSE(PopupManager::Instance->timeSpeedPopup->IsOpen());
        // A popup that stays shut is not enough: the free boost must be unspent and no speed-up
        // time added.
        EXPECT_FALSE(save().claimedFreeBoost);
        EXPECT_EQ(save().timerSpeed, 0);
        // One press, with idle workers about: the step's wave starts at once.
        ASSERT_TRUE(WorkerManager::Instance->IsFreeWorker());
        // Pressed in every case, also while the button is hidden, where the call has to be
        // ignored.
        wave->StartWave();
        EXPECT_EQ(WaveManager::Instance->IsWaveActive(), c.waveStarts);
        EXPECT_FALSE(wave->toolTip->activeSelf());
        if (c.waveStarts) {
            // The press itself records step 4 as finished; the wave does not have to end first.
            EXPECT_EQ(save().finishedTutorial.back(), 4);
            // The wave's own save holds the finished step.
            EXPECT_FALSE(wave->gameObject()->activeSelf());
        }
    }
    // After the tutorial the boost is back.
    Start({1, 2, 3, 4, 5, 6}, 1);
    UISidebarTimeSpeed* sidebar =
        platform::GameObject::Find("Interface")->GetComponentInChildren<UISidebarTimeSpeed>(true);
    // Looked up in the newly loaded scene and checked through its parents, so a hidden sidebar
    // would fail here too.
    EXPECT_TRUE(sidebar->button->gameObject()->activeInHierarchy());
    PopupManager::KeyPressed("B");
    engine.StepFrames(1);
    EXPECT_TRUE(PopupManager::Instance->timeSpeedPopup->IsOpen());
}

// ---- a quit at any moment

// Plays the tutorial as a player does, one action at a time: taps a spot and its menu's choice,
// opens the tower's popup and presses in it, presses the wave button once, the finish button.
class TutorialPlay : public Tutorial {
  protected:
    // Takes at most one step of a player's work per call and decides from the present state alone,
    // with no memory of earlier calls. When it has to wait, for a building to be finished or a
    // wave to end, it returns and the next call looks again.
    void Act() {
        PopupManager& popups = *PopupManager::Instance;
        UIPopupTower& popup = *popups.towerPopup;
        const auto& towers = BuildingManager::Instance->towers();
        Tower* tower = towers.empty() ? nullptr : towers.front().Get();
        switch (manager().CurStep()) {
            case 1:
            case 2: {
                const bool towerStep = manager().CurStep() == 1;
                // A building already placed, finished or not, means waiting. Without this the
                // player would put up a second one while the first is being built.
                if (towerStep ? !towers.empty() : !BuildingManager::Instance->huts().empty()) {
                    return;
                }
                BuildingSpot* spot = FirstFreeSpot();
                if (spot == nullptr) {
                    return;
                }
                spot->OnTap();
                engine.StepFrames(1);
                // The tap may have been refused; then nothing is pressed and the next call taps
                // again.
                if (BuildSelection* menu = spot->Menu(); menu != nullptr && menu->IsOpen()) {
                    towerStep ? menu->PressTower() : menu->PressHut();
                }
                return;
            }
            case 3:
            case 5:
                // A tower still under construction is left alone until it is active.
                if (tower == nullptr || tower->State() != BuildingState::Active) {
                    return;
                }
                // Opening and pressing take separate calls: the first opens the popup, the next
                // one adds the worker or picks the sniper.
                if (!popup.IsOpen()) {
                    popup.Setup(tower);
                } else if (manager().CurStep() == 3) {
                    popup.AddWorker();
                } else {
                    // The choice is named here and SetSpecialization takes no argument, so the two
                    // calls must come in this order.
                    popup.AskForConfirmation("Sniper");
                    popup.SetSpecialization();
                }
                return;
            case 4:
                // Pressed only while no wave runs, so repeated calls do not ask for another one.
                if (!WaveManager::Instance->IsWaveActive()) {
                    platform::GameObject::Find("Interface")
                        ->GetComponentInChildren<ButtonWave>(true)
                        ->StartWave();
                }
                return;
            case 6:
                panel().FinishStep();
                return;
            default:
                // Between steps: what the step needed is done, the popup goes.
                if (popup.IsOpen()) {
                    popup.Close();
                }
                return;
        }
    }

    // Order, repeats and foreign ids do not matter, and step 7 is not asked for: {6, 5, 4, 3, 2,
    // 1, 99} counts as finished, {1, 2, 3, 4, 5} does not.
    bool Finished() const {
        const std::vector<int32_t>& done = DataManager::Instance->data.finishedTutorial;
        return std::all_of(std::begin(kSteps), std::end(kSteps),
                           [&done](int32_t id) { return Has(done, id); });
    }

    // Plays until the moment comes (or the tutorial ends); false when neither happened in time.
    template <class Moment>
    bool PlayUntil(Moment moment, double seconds = 600) {
        // Seconds are game time, not real time: the default 600 with an action every 0.25 allows
        // 2400 actions.
        for (double played = 0; played < seconds; played += kActEvery) {
            // Looked at before acting, so a moment that already holds returns with nothing played.
            // True may also mean that the tutorial ended, which callers tell apart with Finished.
            if (moment() || Finished()) {
                return true;
            }
            Act();
            StepSeconds(kActEvery);
        }
        return false;
    }

    // The program quits and starts again: the quit's save, written and read back, is the game.
    void QuitAndRestart() {
        // Runs first, so whatever quitting writes into the save is part of what gets encoded.
        DataManager::Instance->OnApplicationQuit();
        // Encoding and decoding in memory puts the save through its stored form, so data lost on
        // the way would be missing after the restart.
        std::optional<SaveData> read = NrbfSaveFormat::Decode(NrbfSaveFormat::Encode(save()));
        ASSERT_TRUE(read.has_value());
        save() = *read;
        // Slots and states are noted before the load, as the running game may change the save's
        // records afterwards.
        std::vector<std::pair<int32_t, BuildingState>> left;
        for (const auto& record : save().buildingSaveData) {
            left.emplace_back(record->buildingSlot, record->buildingState);
        }
        // StartOnSave and not Start, which would replace the buildings with those the finished
        // steps suggest. The list is passed by value, so it is a copy that goes back into the
        // save.
        StartOnSave(save().finishedTutorial, save().wave);
        // The level comes back as it was left: a building half built is still being built.
        std::vector<std::pair<int32_t, BuildingState>> back;
        for (const BuildingSaveData& record : BuildingManager::Instance->Buildings()) {
            back.emplace_back(record.buildingSlot, record.buildingState);
        }
        // Slots, states and their order must all agree. A tower under construction on slot 1 has
        // to come back on slot 1, still under construction.
        EXPECT_EQ(back, left);
    }

    // Only the steps that make up the tutorial mode; the extra message after the third wave is
    // left out.
    static constexpr int32_t kSteps[] = {1, 2, 3, 4, 5, 6};
    // Game seconds between two actions. A moment is also looked for only this often, so one that
    // lasts less could be passed over.
    static constexpr double kActEvery = 0.25;
};

TEST_F(TutorialPlay, AQuitAtAnyMomentResumesToATutorialThatCanBeFinished) {
    // Makes a check for one step. The id is captured by value, because the check is called long
    // after this lambda has returned.
    const auto step = [this](int32_t id) { return [this, id] { return manager().CurStep() == id; }; };
    const auto building = [](bool tower) {
        return [tower] {
            const BuildingManager& buildings = *BuildingManager::Instance;
            for (const auto& placed : buildings.buildings()) {
                // Empty entries are skipped. True as soon as one building of the wanted type is
                // still under construction.
                if (placed && placed->Type() == (tower ? BuildingType::Tower : BuildingType::Hut) &&
                    placed->State() == BuildingState::Building) {
                    return true;
                }
            }
            return false;
        };
    };
    struct Case {
        const char* name;
        std::function<bool()> moment;
    };
    // Each case plays from an empty save up to its moment, quits there and plays on. In the one
    // with the open popup, step 3 is already recorded but the player has not yet closed the popup,
    // so the restart must do without it.
    const Case cases[] = {
        {"before the first step", [] { return true; }},
        {"tower step", step(1)},
        {"tower being built", building(true)},
        {"hut step", step(2)},
        {"hut being built", building(false)},
        {"manning step", step(3)},
        {"worker added, popup open",
         [this] { return Has(save().finishedTutorial, 3) && PopupManager::Instance->towerPopup->IsOpen(); }},
        {"wave step", step(4)},
        {"during the first wave", [] { return WaveManager::Instance->IsWaveActive(); }},
        {"sniper step", step(5)},
        {"closing step", step(6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away steps, waves and buildings of the case before.
        save() = SaveData();
        StartOnSave({});
        ASSERT_TRUE(PlayUntil(c.moment));
        // PlayUntil also returns true at the tutorial's end, so this tells a moment that was
        // reached from one that was missed.
        ASSERT_FALSE(Finished()) << "the moment never came";
        QuitAndRestart();
        // The moment never comes, so true can only mean that all six steps are finished.
        ASSERT_TRUE(PlayUntil([] { return false; }))
            << "steps finished: " << ::testing::PrintToString(save().finishedTutorial) << ", step on screen "
            << manager().CurStep();
        // The exact list: in order, with no step repeated by the restart and without step 7.
        EXPECT_EQ(save().finishedTutorial, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        StepSeconds(1);
        EXPECT_FALSE(manager().TutorialMode());
        // A restart at the tower step or during its construction must not lead to a second tower.
        EXPECT_EQ(BuildingManager::Instance->towers().size(), 1u) << "one tower is all the tutorial asks for";
    }
}

// A damaged or hostile save's finished steps that do not fit its level: whatever they say, the
// tutorial can be played to its end, each step is recorded once, and then the game is free.
TEST_F(TutorialPlay, FinishedStepsThatDoNotFitTheLevelStillLeadToTheEnd) {
    using Record = BuildingSaveData;
    // An active tower on the slot Start uses too, with only type and workers left to choose.
    const auto tower = [](TowerTypes type, int32_t workers) {
        return Record{kTowerSlot, BuildingState::Active, BuildingType::Tower, type, workers};
    };
    const Record hut{kHutSlot, BuildingState::Active, BuildingType::Hut, TowerTypes::Normal, 1};
    struct Case {
        const char* name;
        std::vector<int32_t> finished;
        std::vector<Record> level;
        int32_t waves;
    };
    // The lists contradict the level in both directions. Steps 2 to 6 with a tower standing leave
    // only step 1 to be recorded, though its tower is already there. Steps 1 to 4 with no building
    // leave the sniper step without a tower, so one has to be built first. In the first case 99,
    // -1 and 0 must be gone at the end and the repeated 1 reduced to a single entry.
    const Case cases[] = {
        {"ids of no step, and one id six times",
         {99, -1, 0, 1, 1, 1, 1, 1, 1},
         {tower(TowerTypes::Normal, 1)},
         0},
        {"up to the wave, but no building", {1, 2, 3, 4}, {}, 1},
        {"up to the hut, and only a hut", {1, 2}, {hut}, 0},
        {"none, on a level with a tower and a hut", {}, {tower(TowerTypes::Normal, 1), hut}, 0},
        {"all but the tower step", {2, 3, 4, 5, 6}, {tower(TowerTypes::Normal, 2), hut}, 1},
        {"a full tower before the manning step", {1, 2}, {tower(TowerTypes::Normal, 2), hut}, 0},
        {"a gunner before the sniper step", {1, 2, 3, 4}, {tower(TowerTypes::Gunner, 2), hut}, 1},
        {"every worker in the tower before the hut step", {1}, {tower(TowerTypes::Normal, 3)}, 0},
        {"two towers hold every worker before the manning step",
         {1, 2},
         {tower(TowerTypes::Normal, 2),
          Record{5, BuildingState::Active, BuildingType::Tower, TowerTypes::Normal, 1}, hut},
         0},
        {"a second tower being built before the hut step",
         {1},
         {tower(TowerTypes::Normal, 1),
          Record{5, BuildingState::Building, BuildingType::Tower, TowerTypes::Normal, 1}},
         0},
        {"the extra message only", {7}, {tower(TowerTypes::Normal, 1)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save() = SaveData();
        for (const Record& record : c.level) {
            // Each record is copied into an object of its own, so the running game cannot change
            // the table, which is read again after playing.
            save().buildingSaveData.push_back(std::make_shared<Record>(record));
        }
        // Start would build a level that fits the steps, and the mismatch under test would be
        // gone.
        StartOnSave(c.finished, c.waves);
        ASSERT_TRUE(PlayUntil([] { return false; }))
            << "steps finished: " << ::testing::PrintToString(save().finishedTutorial) << ", step on screen "
            << manager().CurStep();
        StepSeconds(1);
        EXPECT_FALSE(manager().TutorialMode());
        std::vector<int32_t> required;
        for (const int32_t id : save().finishedTutorial) {
            // Checked for each id in the list, step 7 included, so a repeat fails even where the
            // sorted comparison below leaves it out.
            EXPECT_EQ(std::count(save().finishedTutorial.begin(), save().finishedTutorial.end(), id), 1)
                << id;
            // Step 7 may be there, as in the last case, but it is not one of the steps to be
            // completed.
            if (id != 7) {
                required.push_back(id);
            }
        }
        // Steps are recorded in the order they get finished: a save with {2, 3, 4, 5, 6} may gain
        // 1 at the end, so only the set is compared.
        std::sort(required.begin(), required.end());
        EXPECT_EQ(required, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        // Holds also for the cases whose level had no tower at first: one must have been built on
        // the way.
        EXPECT_FALSE(BuildingManager::Instance->towers().empty());
        // A tower being built was built, not left deserted by a builder called away.
        for (const Record& record : c.level) {
            // Picks out towers the table lists as under construction, like the one on slot 5; the
            // other records are passed over.
            if (record.buildingType == BuildingType::Tower &&
                record.buildingState == BuildingState::Building) {
                // Found through its slot, so it is this very tower that must be finished and not
                // another one on the level.
                const Building* built = BuildingManager::Instance->BuildingOn(
                    BuildingManager::Instance->SpotBySlot(record.buildingSlot));
                ASSERT_NE(built, nullptr);
                EXPECT_EQ(built->State(), BuildingState::Active);
            }
        }
    }
}

}  // namespace
}  // namespace morvale
