/*
 * Leads the player through a chain of steps whose finished ids are kept in the save. Segment and
 * wave-end events start a delayed check that walks the list, marks steps the level already
 * satisfies and starts an open one, remembered in _curStep. Game events or FinishStep then close
 * that step and may schedule the next check. Tutorial mode, the bottom bar and camera dragging
 * follow whether a required step is open. The view is optional: without tutorialController the
 * steps still advance, unseen.
 */
#include "meta/tutorial_manager.h"

#include <algorithm>
#include <cmath>

#include "battlefield/building_manager.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "battlefield/wave_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/building_state.h"
#include "data/data_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "meta/analytics_manager.h"
#include "meta/camera_drag_seam.h"
#include "meta/tutorial_view.h"
#include "platform/wait.h"
#include "workers/worker_manager.h"

namespace morvale {

platform::Ref<TutorialManager> TutorialManager::Instance;
bool TutorialManager::skipTutorial = false;

namespace {

using Face = TutorialCharacterFace;
using Position = TutorialPosition;

template <class Kind>
bool AnyActive(const std::vector<platform::Ref<Kind>>& buildings) {
    // The lists can hold empty references, so each is tested before its state is read.
    return std::any_of(buildings.begin(), buildings.end(), [](const platform::Ref<Kind>& building) {
        return building && building->State() == BuildingState::Active;
    });
}

template <class Kind>
bool AnyInState(const std::vector<platform::Ref<Kind>>& buildings, BuildingState state) {
    return std::any_of(buildings.begin(), buildings.end(), [state](const platform::Ref<Kind>& building) {
        return building && building->State() == state;
    });
}

// Standing: placed and not on its way out.
template <class Kind>
bool AnyStanding(const std::vector<platform::Ref<Kind>>& buildings) {
    return std::any_of(buildings.begin(), buildings.end(), [](const platform::Ref<Kind>& building) {
        return building && building->State() != BuildingState::Destroyed;
    });
}

// The tower the steps point at: the first of the list.
const Tower* PointedTower(const BuildingManager& buildings) {
    const auto& towers = buildings.towers();
    // Null for an empty list or an empty first entry, so callers test the result.
    return towers.empty() ? nullptr : towers.front().Get();
}

int32_t TowerWorkerLimit() {
    const UpgradeData* limit =
        UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade("tower_max_workers") : nullptr;
    // Rounds down, so a value of 2.9 allows 2 workers. 0 stands for an unknown limit, and callers
    // must not take it for a full tower.
    return limit != nullptr ? static_cast<int32_t>(std::floor(limit->GetValue())) : 0;
}

}  // namespace

// Each step names the one before it as its requirement, with 0 for none, and only step 7 is not
// required. The ids are stored in saves and tested by number throughout this class, so renumbering
// a step changes what old saves mean and which rules apply to it.
std::vector<TutorialStep> TutorialManager::DefaultSteps() {
    const TutorialStepTarget freeSpot{"freeBuildingSpot", PointerType::Game};
    const TutorialStepTarget tower{"tower", PointerType::Game};
    return {
        TutorialStep(1, true, 0, Position::Bottom, Face::Panic, true, {freeSpot}),
        TutorialStep(2, true, 1, Position::Bottom, Face::Angry, true, {freeSpot}),
        TutorialStep(3, true, 2, Position::Bottom, Face::Normal, true,
                     {tower, {"towerPlus", PointerType::UI}}),
        TutorialStep(4, true, 3, Position::Top, Face::Normal, true, {{"buttonStartWave", PointerType::Game}}),
        TutorialStep(5, true, 4, Position::Top, Face::Normal, true,
                     {tower, {"towerSniper", PointerType::UI}}),
        TutorialStep(6, true, 5, Position::Bottom, Face::Angry, false, {}),
        TutorialStep(7, false, 6, Position::Top, Face::Normal, false, {}),
    };
}

void TutorialManager::Awake() {
    // Installed only when this instance is accepted as the singleton, so a refused duplicate does
    // not take over the seam.
    if (SetupSingleton(this, Instance, false)) {
        TutorialSeam::Install(this);
    }
}

void TutorialManager::OnDestroy() {
    TutorialSeam::Uninstall(this);
}

void TutorialManager::OnEnable() {
    EventBroker::RegisterEvent(events::kSegmentInited, this, &TutorialManager::StartTimerForTutorialInit);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &TutorialManager::StartTimerForTutorialInit);
    EventBroker::RegisterEvent(events::kBuildingBuilt, this, &TutorialManager::OnBuildingBuilt);
    EventBroker::RegisterEvent(events::kWaveStart, this, &TutorialManager::OnWaveStart);
    EventBroker::RegisterEvent(events::kBuildingLoaded, this, &TutorialManager::ReconcileWithLevel);
}

void TutorialManager::OnDisable() {
    EventBroker::UnregisterEvent(events::kSegmentInited, this, &TutorialManager::StartTimerForTutorialInit);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &TutorialManager::StartTimerForTutorialInit);
    EventBroker::UnregisterEvent(events::kBuildingBuilt, this, &TutorialManager::OnBuildingBuilt);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &TutorialManager::OnWaveStart);
    EventBroker::UnregisterEvent(events::kBuildingLoaded, this, &TutorialManager::ReconcileWithLevel);
}

void TutorialManager::Start() {
    // Steps set before Start are kept. CheckTutorialSteps has the same fallback for a check that
    // finds the list still empty.
    if (tutorialSteps.empty()) {
        tutorialSteps = DefaultSteps();
    }
}

bool TutorialManager::IsFinished(int32_t id) const {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr && std::find(save->finishedTutorial.begin(), save->finishedTutorial.end(), id) !=
                                  save->finishedTutorial.end();
}

const TutorialStep* TutorialManager::FindStep(int32_t id) const {
    for (const TutorialStep& step : tutorialSteps) {
        if (step.id == id) {
            return &step;
        }
    }
    return nullptr;
}

void TutorialManager::ShowBottomBar(bool show) {
    if (showBottomBar) {
        showBottomBar(show);
    }
}

// Static, so it goes by the default steps and not by an instance's list. Ids already present are
// not added twice, and a second call returns false. Step 7 is left out, so it can still appear
// after a skip.
bool TutorialManager::MarkTutorialFinished(SaveData& save) {
    bool marked = false;
    for (const TutorialStep& step : DefaultSteps()) {
        if (step.required && std::find(save.finishedTutorial.begin(), save.finishedTutorial.end(), step.id) ==
                                 save.finishedTutorial.end()) {
            save.finishedTutorial.push_back(step.id);
            marked = true;
        }
    }
    return marked;
}

void TutorialManager::StartTimerForTutorialInit() {
    SaveData* save = DataManager::CurrentSave();
    // Marked before the count below, so a skipped tutorial takes the finished branch in this same
    // call.
    if (skipTutorial && save != nullptr) {
        MarkTutorialFinished(*save);
    }
    // This compares the list's length, not its ids, so it relies on the list having no repeats.
    // Both functions that add ids check first, and ReconcileWithLevel drops any that a save brings
    // in.
    if (save != nullptr && static_cast<int32_t>(save->finishedTutorial.size()) < kRequiredSteps) {
        _tutorialMode = true;
        EventBroker::ExecuteEvent(events::kTutorialMode);
        ShowBottomBar(false);
    } else {
        ShowBottomBar(true);
    }
    // The check runs for a finished tutorial as well, because it is what allows camera dragging
    // again and what starts the optional step 7.
    StartCoroutine(CheckAfter(kInitDelay));
}

platform::Routine TutorialManager::CheckAfter(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    CheckTutorialSteps();
}

void TutorialManager::CheckTutorialSteps() {
    if (tutorialSteps.empty()) {
        tutorialSteps = DefaultSteps();
    }
    bool over = true;
    // List order matters: a step marked done by the level meets the next one's requirement within
    // the same pass. With an active tower and no hut, step 1 is marked and step 2 starts at once.
    for (const TutorialStep& step : tutorialSteps) {
        if (!CheckTutorialStep(&step) && step.required) {
            over = false;
            // One step at a time, the first in the list: a save whose finished steps have a gap
            // would otherwise start the gap's step and a later one at once.
            if (_curStep == step.id) {
                break;
            }
        }
    }
    if (over) {
        CameraDragSeam::Allow(true);
        // Cleared before the event goes out, so a listener that reads the mode sees the new value.
        // An optional step just started does not prevent this, since it leaves over true.
        _tutorialMode = false;
        ShowBottomBar(true);
        EventBroker::ExecuteEvent(events::kTutorialMode);
    } else {
        CameraDragSeam::Allow(false);
        ShowBottomBar(false);
    }
}

// True means the step asks nothing of the player now: it is finished, still waits for its
// requirement, or the level has already done it. False means it was just started or, for step 7,
// that its wave has not come.
bool TutorialManager::CheckTutorialStep(const TutorialStep* step) {
    if (step == nullptr) {
        return false;
    }
    if (IsFinished(step->id)) {
        return true;
    }
    if (step->requirementId != 0 && !IsFinished(step->requirementId)) {
        return true;
    }
    // At wave number 2 nothing is shown. Step 7 is not required by default, so this false does not
    // keep the tutorial going.
    if (step->id == 7 && WaveSeam::WaveNumber() < 3) {
        return false;
    }
    if (DoneByLevel(step->id)) {
        MarkFinished(step->id);
        return true;
    }
    if (step->id == 2 || step->id == 3) {
        // Steps 2 and 3 begin with a free worker wherever a tower can spare one.
        FreeAWorker();
    }
    _tutorialMode = true;
    _curStep = step->id;
    if (tutorialController) {
        tutorialController->Setup(*step);
        // The view is set up first and then hidden while the building goes up, so the player is
        // not told to do what is already begun. The step stays current, which lets OnBuildingBuilt
        // finish it.
        if (BuildingUnderway(step->id)) {
            tutorialController->HideTutorial();
        }
    }
    if (step->id == 4) {
        EventBroker::ExecuteEvent(events::kTutorialMode);
    }
    return false;
}

void TutorialManager::FinishStep(float waitTime) {
    // Hidden even when there turns out to be no step to finish.
    HideTutorial();
    SaveData* save = DataManager::CurrentSave();
    if (_curStep <= 0 || save == nullptr || IsFinished(_curStep)) {
        return;
    }
    MarkFinished(_curStep);
    // With no current step, a repeated event cannot finish the same one again. MarkFinished needs
    // the id, so the reset comes after it.
    _curStep = 0;
    // A wait of 0 schedules no check, and the next step then depends on another trigger.
    if (waitTime > 0) {
        StartCoroutine(CheckAfter(waitTime));
    }
}

void TutorialManager::MarkFinished(int32_t id) {
    SaveData* save = DataManager::CurrentSave();
    // The guard keeps the saved list free of repeats and also keeps a step from being reported
    // twice. Steps marked by MarkTutorialFinished are not reported.
    if (save == nullptr || IsFinished(id)) {
        return;
    }
    save->finishedTutorial.push_back(id);
    if (AnalyticsManager::Instance) {
        AnalyticsManager::Instance->LogEvent("tutorial", "complete", id);
    }
}

// Judges a step by what stands in the level, so that a player who is ahead of the tutorial is not
// asked again. Without a building manager nothing counts as done.
bool TutorialManager::DoneByLevel(int32_t id) const {
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    if (buildings == nullptr) {
        return false;
    }
    switch (id) {
        case 1:
            return AnyActive(buildings->towers());
        case 2:
            return AnyActive(buildings->huts());
        case 3: {
            // A full tower takes no worker: the manning is done.
            const Tower* tower = PointedTower(*buildings);
            // With a limit of 2, two workers complete the step and one does not. The test for a
            // positive limit matters: against an unknown limit of 0 even an unmanned tower would
            // pass as full.
            return tower != nullptr && tower->State() == BuildingState::Active && TowerWorkerLimit() > 0 &&
                   tower->GetWorkerCount() >= TowerWorkerLimit();
        }
        case 5: {
            // A tower that is already something else has no sniper choice to show.
            const Tower* tower = PointedTower(*buildings);
            return tower != nullptr && tower->TowerType() != TowerTypes::Normal;
        }
        default:
            // Steps 4, 6 and 7 are not judged by the level, so a check alone does not complete
            // them.
            return false;
    }
}

bool TutorialManager::BuildingUnderway(int32_t id) const {
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    if (buildings == nullptr) {
        return false;
    }
    return (id == 1 && AnyInState(buildings->towers(), BuildingState::Building)) ||
           (id == 2 && AnyInState(buildings->huts(), BuildingState::Building));
}

void TutorialManager::FreeAWorker() {
    WorkerManager* workers = WorkerManager::Instance.Get();
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    // One free worker is enough, so repeated checks of the same step do not go on emptying towers.
    if (workers == nullptr || buildings == nullptr || workers->IsFreeWorker()) {
        return;
    }
    // From the last tower first; the tutorial's own (the first) keeps one. A tower being built
    // keeps its builder: it is free again once the tower stands.
    const auto& towers = buildings->towers();
    // The index is unsigned, so it is tested before it is lowered: three towers give 2, 1, 0, and
    // an empty list skips the loop without wrapping round.
    for (size_t i = towers.size(); i-- > 0;) {
        Tower* tower = towers[i].Get();
        // Worker counts of 1, 0 and 2 take one from the third tower. Counts of 1, 0 and 0 free
        // nobody, because the first tower must have more than one to give.
        if (tower != nullptr && tower->State() != BuildingState::Building &&
            tower->GetWorkerCount() > (i == 0 ? 1 : 0)) {
            tower->RemoveWorker(false, true);
            return;
        }
    }
}

void TutorialManager::ReconcileWithLevel() {
    SaveData* save = DataManager::CurrentSave();
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    if (save == nullptr || buildings == nullptr) {
        return;
    }
    std::vector<int32_t> kept;
    for (const int32_t id : save->finishedTutorial) {
        // Drops unknown ids and repeats but keeps the order: 1, 2, 2, 9 becomes 1, 2.
        if (id >= 1 && id <= 7 && std::find(kept.begin(), kept.end(), id) == kept.end()) {
            kept.push_back(id);
        }
    }
    const auto finished = [&kept](int32_t id) {
        return std::find(kept.begin(), kept.end(), id) != kept.end();
    };
    // Step 7 is not counted, so having seen it cannot make an unfinished tutorial look complete.
    const auto required = static_cast<int32_t>(
        std::count_if(kept.begin(), kept.end(), [](int32_t id) { return id <= kRequiredSteps; }));
    // The manning and sniper steps need the tower of the first: without one it is built again.
    // (A lost hut asks nothing: no later step needs it. A finished tutorial stays finished,
    // whatever the level holds now.)
    if (required < kRequiredSteps && finished(1) && (!finished(3) || !finished(5)) &&
        !AnyStanding(buildings->towers())) {
        // With 1 and 2 finished and no tower standing, 2 alone remains. The next check starts step
        // 1 again, and once that is done step 3 follows, since 2 still counts.
        std::erase(kept, 1);
    }
    save->finishedTutorial = std::move(kept);
}

void TutorialManager::HideTutorial() {
    if (tutorialController) {
        tutorialController->HideTutorial();
    }
}

void TutorialManager::IncTarget() {
    if (tutorialController) {
        tutorialController->IncTarget();
    }
}

void TutorialManager::IncTarget(float time) {
    StartCoroutine(IncTargetAfter(time));
}

platform::Routine TutorialManager::IncTargetAfter(float seconds) {
    co_await platform::WaitForSeconds(seconds);
    // The view is tested when the wait is over, so it may come or go in the meantime.
    IncTarget();
}

void TutorialManager::DecreaseTarget() {
    if (tutorialController) {
        tutorialController->DecreaseTarget();
    }
}

void TutorialManager::SetTarget(int32_t targetStep) {
    if (tutorialController) {
        tutorialController->SetTargetStep(targetStep);
    }
}

void TutorialManager::OnBuildingBuilt() {
    // The tower step ends when a tower is up, the hut step when a hut is.
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    if (buildings == nullptr) {
        return;
    }
    // The event does not say what was built, so the lists are searched for the kind the current
    // step wants. A hut finished during step 1 does not end it unless a tower is active too.
    if ((_curStep == 1 && AnyActive(buildings->towers())) ||
        (_curStep == 2 && AnyActive(buildings->huts()))) {
        FinishStep(1.0f);
    }
}

void TutorialManager::OnWaveStart() {
    if (_curStep == 4) {
        // No follow-up is scheduled: the next check comes from the wave-end event, so step 5 does
        // not appear in the middle of the wave.
        FinishStep(0.0f);
    }
}

}  // namespace morvale
