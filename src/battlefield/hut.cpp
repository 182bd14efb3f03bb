/*
 * Keeps a hut's door, health, capacity text and delete button in step with the game. Residents are
 * not stored here: they are found by asking the workforce whose home this hut is. A polling
 * routine started on enabling sets the door and, outside waves, sends hiding residents out. Start
 * fills health and the hut's own upgrade copy, which later upgrade events show again.
 */
#include "battlefield/hut.h"

#include <cmath>

#include "battlefield/building_manager.h"
#include "battlefield/building_worker.h"
#include "battlefield/tutorial_seam.h"
#include "battlefield/wave_seam.h"
#include "battlefield/workforce_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "data/data_manager.h"
#include "data/upgrade_manager.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/wait.h"

namespace morvale {

namespace {

// The tutorial's buildings stay: no delete button while it runs.
bool TutorialRuns() {
    return TutorialSeam::InTutorial();
}

template <class Visit>
void ForEachResident(const Hut* hut, Visit visit) {
    const WorkforceSeam* workforce = WorkforceSeam::Current();
    if (workforce == nullptr) {
        return;
    }
    // A copy: a visit may change whose home the hut is.
    const auto workers = workforce->AllWorkers();
    for (const auto& worker : workers) {
        if (worker && worker->homeHut.Get() == hut) {
            visit(*worker);
        }
    }
}

}  // namespace

void Hut::OnEnable() {
    // Each enabling puts the hut back into the building state, before the polling routine starts.
    SetState(BuildingState::Building);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &Hut::SetMaxHealth);
    EventBroker::RegisterEvent(events::kHideDelete, this, &Hut::HideDeleteObject);
    EventBroker::RegisterEvent(events::kUpgradeHutCapacity, this, &Hut::OnUpgrade);
    StartCoroutine(CheckActiveState());
}

void Hut::OnDisable() {
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &Hut::SetMaxHealth);
    EventBroker::UnregisterEvent(events::kHideDelete, this, &Hut::HideDeleteObject);
    EventBroker::UnregisterEvent(events::kUpgradeHutCapacity, this, &Hut::OnUpgrade);
}

void Hut::Start() {
    if (const GameData* gameData = DataManager::CurrentGameData()) {
        buildTime = gameData->settings.buildHut;
        // Current and maximum health start equal, and each wave end restores the current value to
        // this maximum.
        _maxHealth = _health = gameData->settings.hpHut;
    }
    UpdateHealthBar();
    HideDeleteObject();
    // The hut's own copy of the capacity upgrade, bound to its slot.
    if (const UpgradeData* shared = UpgradeManager::Instance->GetUpgrade("hut_capacity")) {
        _capacity = shared->Clone();
        // The slot ties the copy to this hut, and OnUpgrade compares it to ignore upgrades meant
        // for other huts.
        _capacity->_building = Slot();
    }
    ShowCapacity();
}

void Hut::OnUpgrade(const UpgradeData& upgrade) {
    if (_capacity && upgrade._building == Slot()) {
        ShowCapacity();
    }
}

void Hut::ShowCapacity() {
    // Rounded to the nearest whole number, halves away from zero: 4.5 shows as 5. Without a
    // capacity the text is empty.
    _textCapacity =
        _capacity ? std::to_string(static_cast<int32_t>(std::lround(_capacity->GetValue()))) : std::string();
}

platform::Routine Hut::CheckActiveState() {
    while (true) {
        SetActiveState();
        co_await platform::WaitForSeconds(0.1f);
    }
}

void Hut::SetState(BuildingState newState) {
    // The base state changes first; an active hut then sets its door at once instead of waiting up
    // to 0.1 seconds for the next poll.
    Building::SetState(newState);
    if (newState == BuildingState::Active) {
        SetActiveState();
    }
}

bool Hut::AreAllWorkersSafe() const {
    const WorkforceSeam* workforce = WorkforceSeam::Current();
    if (workforce == nullptr) {
        return false;
    }
    // True while at least one resident is not hiding here: with three residents and two hiding the
    // count is 1. With no residents, or all of them hiding, it is false and the door closes during
    // a wave.
    return workforce->CountWorkers([this](const BuildingWorker& worker) {
        return worker.homeHut.Get() == this && !worker.IsHidingInHut();
    }) > 0;
}

void Hut::SetActiveState() {
    const bool wave = WaveSeam::WaveActive();
    if (animator) {
        animator->SetBool("Active", wave ? AreAllWorkersSafe() : true);
    }
    if (!wave) {
        ForEachResident(this, [](BuildingWorker& worker) {
            if (worker.IsHidingInHut()) {
                worker.StopHiding();
            }
        });
    }
}

bool Hut::active() const {
    return animator && animator->GetBool("Active");
}

int32_t Hut::AssignedWorkers() const {
    int32_t count = 0;
    ForEachResident(this, [&](BuildingWorker&) { ++count; });
    return count;
}

void Hut::SetMaxHealth() {
    _health = _maxHealth;
    UpdateHealthBar();
}

void Hut::WorkersFlee(bool panicMode) {
    ForEachResident(this, [panicMode](BuildingWorker& worker) {
        // Residents who are outside keep their home and assignment.
        if (!worker.IsHidingInHut()) {
            return;
        }
        // Both links are cleared before the worker comes out, so it leaves with no home or
        // assignment to go back to. Panic comes last, once it is out.
        worker.building.Reset();
        worker.homeHut.Reset();
        worker.StopHiding();
        if (panicMode) {
            worker.PanicMode();
        }
    });
}

void Hut::RemoveBuilding(bool removeSpecials) {
    (void)removeSpecials;
    if (BuildingManager::Instance) {
        BuildingManager::Instance->RemoveHut(this);
    }
}

void Hut::OnTap() {
    if (WaveSeam::WaveActive() && refused) {
        refused(*this, GameTranslations::t("Not during a wave"));
        return;
    }
    // The last remaining hut never shows its delete button, and neither does one still being
    // built. The wave is tested again because the check above applies only when a refusal handler
    // is set.
    if (_state == BuildingState::Building || WaveSeam::WaveActive() || TutorialRuns() ||
        BuildingManager::Instance->huts().size() <= 1 || !deleteObject) {
        return;
    }
    deleteObject->SetActive(true);
    StartCoroutine(DelayHideDeleteObject());
}

platform::Routine Hut::DelayHideDeleteObject() {
    co_await platform::WaitForSeconds(2.0f);
    HideDeleteObject();
}

void Hut::HideDeleteObject() {
    if (deleteObject) {
        deleteObject->SetActive(false);
    }
}

void Hut::DestroyHut() {
    // The hut is not removed here: the popup is only asked, and the button disappears whatever the
    // answer.
    if (deletePopup && !TutorialRuns()) {
        deletePopup(*this);
    }
    HideDeleteObject();
}

}  // namespace morvale
