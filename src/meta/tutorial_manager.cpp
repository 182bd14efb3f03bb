#include "meta/tutorial_manager.h"

#include <algorithm>

#include "battlefield/building_manager.h"
#include "battlefield/building_state.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "battlefield/wave_seam.h"
#include "core/event_broker.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "meta/analytics_manager.h"
#include "meta/tutorial_controller.h"
#include "platform/wait.h"
#include "ui/pan_and_zoom.h"

namespace morvale {

platform::Ref<TutorialManager> TutorialManager::Instance;
bool TutorialManager::skipTutorial = false;

namespace {

using Face = TutorialCharacterFace;
using Position = TutorialPosition;

template <class Kind>
bool AnyActive(const std::vector<platform::Ref<Kind>>& buildings) {
    return std::any_of(buildings.begin(), buildings.end(), [](const platform::Ref<Kind>& building) {
        return building && building->State() == BuildingState::Active;
    });
}

}  // namespace

std::vector<TutorialStep> TutorialManager::DefaultSteps() {
    const TutorialStepTarget freeSpot{"freeBuildingSpot", PointerType::Game};
    const TutorialStepTarget tower{"tower", PointerType::Game};
    return {
        TutorialStep(1, true, 0, Position::Bottom, Face::Panic, true, {freeSpot}),
        TutorialStep(2, true, 1, Position::Bottom, Face::Angry, true, {freeSpot}),
        TutorialStep(3, true, 2, Position::Bottom, Face::Normal, true, {tower, {"towerPlus", PointerType::UI}}),
        TutorialStep(4, true, 3, Position::Top, Face::Normal, true, {{"buttonStartWave", PointerType::Game}}),
        TutorialStep(5, true, 4, Position::Top, Face::Normal, true, {tower, {"towerSniper", PointerType::UI}}),
        TutorialStep(6, true, 5, Position::Bottom, Face::Angry, false, {}),
        TutorialStep(7, false, 6, Position::Top, Face::Normal, false, {}),
    };
}

void TutorialManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void TutorialManager::OnEnable() {
    EventBroker::RegisterEvent("Segment.Inited", this, &TutorialManager::StartTimerForTutorialInit);
    EventBroker::RegisterEvent("Wave.End", this, &TutorialManager::StartTimerForTutorialInit);
    EventBroker::RegisterEvent("Building.Built", this, &TutorialManager::OnBuildingBuilt);
    EventBroker::RegisterEvent("Wave.Start", this, &TutorialManager::OnWaveStart);
}

void TutorialManager::OnDisable() {
    EventBroker::UnregisterEvent("Segment.Inited", this, &TutorialManager::StartTimerForTutorialInit);
    EventBroker::UnregisterEvent("Wave.End", this, &TutorialManager::StartTimerForTutorialInit);
    EventBroker::UnregisterEvent("Building.Built", this, &TutorialManager::OnBuildingBuilt);
    EventBroker::UnregisterEvent("Wave.Start", this, &TutorialManager::OnWaveStart);
}

void TutorialManager::Start() {
    if (tutorialSteps.empty()) {
        tutorialSteps = DefaultSteps();
    }
    if (!mainCamera) {
        mainCamera = PanAndZoom::Instance;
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
    if (skipTutorial && save != nullptr) {
        MarkTutorialFinished(*save);
    }
    if (save != nullptr && static_cast<int32_t>(save->finishedTutorial.size()) < kRequiredSteps) {
        _tutorialMode = true;
        EventBroker::ExecuteEvent("Tutorial.Mode");
        ShowBottomBar(false);
    } else {
        ShowBottomBar(true);
    }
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
    for (const TutorialStep& step : tutorialSteps) {
        if (!CheckTutorialStep(&step) && step.required) {
            over = false;
        }
    }
    if (over) {
        if (mainCamera) {
            mainCamera->dragEnabled = true;
        }
        _tutorialMode = false;
        ShowBottomBar(true);
        EventBroker::ExecuteEvent("Tutorial.Mode");
    } else {
        if (mainCamera) {
            mainCamera->dragEnabled = false;
        }
        ShowBottomBar(false);
    }
}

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
    if (step->id == 7 && WaveSeam::WaveNumber() < 3) {
        return false;
    }
    _tutorialMode = true;
    _curStep = step->id;
    if (tutorialController) {
        tutorialController->Setup(*step);
    }
    if (step->id == 4) {
        EventBroker::ExecuteEvent("Tutorial.Mode");
    }
    return false;
}

void TutorialManager::FinishStep(float waitTime) {
    HideTutorial();
    SaveData* save = DataManager::CurrentSave();
    if (_curStep <= 0 || save == nullptr || IsFinished(_curStep)) {
        return;
    }
    save->finishedTutorial.push_back(_curStep);
    if (AnalyticsManager::Instance) {
        AnalyticsManager::Instance->LogEvent("tutorial", "complete", _curStep);
    }
    _curStep = 0;
    if (waitTime > 0) {
        StartCoroutine(CheckAfter(waitTime));
    }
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
    if ((_curStep == 1 && AnyActive(buildings->towers())) || (_curStep == 2 && AnyActive(buildings->huts()))) {
        FinishStep(1.0f);
    }
}

void TutorialManager::OnWaveStart() {
    if (_curStep == 4) {
        FinishStep(0.0f);
    }
}

}  // namespace morvale
