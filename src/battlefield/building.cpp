/*
 * Carries a building from construction through damage to its removal. Build time adds up until the
 * building turns active; hits during a wave, or a confirmed deletion, lead to BuildingDestroyed,
 * which sends the workers away and starts a coroutine that removes the object a second later. The
 * _died flag divides that life: once it is set, no worker is taken in, no build time counts, and a
 * further cause of destruction only adjusts what the pending removal will do. SetState switches
 * the visible parts to match the state.
 */
#include "battlefield/building.h"

#include <algorithm>
#include <string>

#include "battlefield/building_spot.h"
#include "battlefield/building_worker.h"
#include "battlefield/hut.h"
#include "battlefield/wave_seam.h"
#include "battlefield/workforce_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/sound_seam.h"
#include "data/analytics_seam.h"
#include "data/quest_manager.h"
#include "platform/game_object.h"
#include "platform/wait.h"

namespace morvale {

namespace {

void ShowExactly(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

bool Building::AssignedHere(const BuildingWorker& worker) const {
    // The address first: most workers are assigned elsewhere, and this building is alive.
    return worker.building.Identity() == this && worker.building.Get() == this;
}

void Building::SetBuildingSpot(BuildingSpot* spot) {
    _buildingSpot = spot;
}

int32_t Building::Slot() const {
    return _buildingSpot ? _buildingSpot->buildingSlot : -1;
}

void Building::UpdateHealthBar() {
    // A maximum of 0 gives an empty bar instead of a division by zero. With 30 health left of 40
    // the fill is 0.75 and the container is shown; at 40 of 40 it is hidden.
    hpBar.fillAmount = _maxHealth > 0 ? _health / _maxHealth : 0.0f;
    if (!_died) {
        ShowExactly(hpContainer, hpBar.fillAmount < 1);
    }
}

void Building::Hit(float damage) {
    // Outside a wave damage is dropped entirely: no health is lost and no event is sent.
    if (!WaveSeam::WaveActive()) {
        return;
    }
    const float before = _health;
    _health -= damage;
    // Reports the health really lost, not the force of the blow. With 5 health left and 8 damage,
    // health becomes -3 but 5 is reported; a further hit reports nothing, because both clamped
    // values are 0.
    if (const float taken = std::max(0.0f, before) - std::max(0.0f, _health); taken > 0) {
        EventBroker::ExecuteEvent(events::kBuildingDamage, _type, taken);
    }
    UpdateHealthBar();
    // Health stays at or below 0 until the object is gone, so _died is what keeps later hits from
    // bringing the building down again.
    if (_health <= 0 && !_died) {
        BuildingDestroyed(false, true, true, true);
        if (_type == BuildingType::Wall) {
            if (WaveSeam* wave = WaveSeam::Current()) {
                wave->WallDestroyedInWave();
            }
        }
    }
}

void Building::BuildingDestroyed(bool removeSpecials, bool workerPanic, bool updateStatus,
                                 bool playDestroyedSound) {
    if (_died) {
        // Already going (the nuke falls on a building enemies have just brought down): the
        // later cause can still keep the spot from being freed and erase the specials.
        _freeSpotWhenRemoved = _freeSpotWhenRemoved && updateStatus;
        // For example, a hit leaves "free the spot" true and "remove specials" false; a second
        // cause with removeSpecials true and updateStatus false turns them round, and the waiting
        // coroutine acts on the new values.
        _removeSpecialsWhenRemoved = _removeSpecialsWhenRemoved || removeSpecials;
        return;
    }
    // Set before any worker is sent away: from here AddWorker refuses, so the list cannot fill up
    // again through it while the loop below empties it.
    _died = true;
    _freeSpotWhenRemoved = updateStatus;
    _removeSpecialsWhenRemoved = removeSpecials;
    if (playDestroyedSound) {
        SoundSeam::PlaySoundClip("tower-destroyed");
    }
    if (_type == BuildingType::Tower) {
        // Each removal sends away one worker still on its way here, then those inside; every
        // worker can be sent away only once, which bounds the loop.
        const WorkforceSeam* workforce = WorkforceSeam::Current();
        // With 2 workers inside and 5 in total the bound is 7, so at most 8 removals run. The base
        // RemoveWorker does nothing, so without a bound a class that does not shrink the list
        // would loop forever.
        const size_t bound =
            _workers.size() + (workforce != nullptr ? static_cast<size_t>(workforce->GetTotalWorkers()) : 0);
        for (size_t removal = 0; !_workers.empty() && removal <= bound; ++removal) {
            RemoveWorker(workerPanic, true);
        }
    } else if (_type == BuildingType::Hut) {
        WorkersFlee(workerPanic);
    }
    // Comes after the removal by type, to catch whoever is still assigned here but was not in the
    // list of those inside.
    ReleaseAssignedWorkers(workerPanic);
    SetState(BuildingState::Destroyed);
    StartCoroutine(WaitAndDestroy());
}

// Whoever was still on the way here, or building it, or hiding in a hut until the wave is over,
// has no work here any more: free to take other work at once.
void Building::ReleaseAssignedWorkers(bool panic) {
    WorkforceSeam* workforce = WorkforceSeam::Current();
    if (workforce == nullptr) {
        return;
    }
    bool released = false;
    for (const auto& worker : workforce->AllWorkers()) {
        if (!worker || worker->building.Get() != this) {
            continue;
        }
        // Cleared before PanicMode, so a worker already has no building when it starts to panic.
        worker->building.Reset();
        released = true;
        if (panic && worker->gameObject()->activeSelf()) {
            worker->PanicMode();
        }
    }
    if (released) {
        // Sent once after the loop, however many were released, so listeners such as the build
        // menu count the workers when all of them are free.
        EventBroker::ExecuteEvent(events::kWorkersChange);
    }
}

platform::Routine Building::WaitAndDestroy() {
    co_await platform::WaitForSeconds(1.0f);
    // The flags are read after the wait, so a cause that arrives during that second still counts.
    // The spot may be gone by then.
    if (_freeSpotWhenRemoved && _buildingSpot) {
        _buildingSpot->UpdateStatus(BuildingSpot::kFree, true);
    }
    RemoveBuilding(_removeSpecialsWhenRemoved);
    platform::Destroy(gameObject());
    // Nothing after Destroy touches a member of this building.
    EventBroker::ExecuteEvent(events::kBuildingDestroyed);
}

void Building::ConfirmDelete() {
    if (!_died) {
        // Deleting by hand erases the specials and frees the spot, but the workers leave without
        // panic.
        BuildingDestroyed(true, false, true, true);
    }
}

void Building::AddWorker(BuildingWorker* w) {
    if (w != nullptr && !_died) {
        _workers.emplace_back(w);
    }
}

void Building::ForgetWorker(BuildingWorker* w) {
    // Entries whose worker no longer exists go too, so the list does not keep empty references
    // after a call.
    std::erase_if(_workers,
                  [w](const platform::Ref<BuildingWorker>& inside) { return !inside || inside.Get() == w; });
}

void Building::SetState(BuildingState newState) {
    _state = newState;
    ShowExactly(buildingActive, newState == BuildingState::Active);
    ShowExactly(buildingBuilding, newState == BuildingState::Building);
    ShowExactly(buildingDeserted, newState == BuildingState::Deserted);
    ShowExactly(buildingDestroyed, newState == BuildingState::Destroyed);
    // Walls have no progress or health display to switch by state, and their build time is not
    // reset here.
    if (_type == BuildingType::Wall) {
        return;
    }
    platform::GameObject* hpParent = hpBar.gameObject ? hpBar.gameObject->parent() : nullptr;
    switch (newState) {
        case BuildingState::Building:
            // Entering this state starts construction again from nothing, whatever had been built
            // before.
            _builtTime = 0;
            ShowExactly(progressSlider.gameObject, true);
            progressSlider.value = 0;
            if (hpParent != nullptr) {
                hpParent->SetActive(false);
            }
            break;
        case BuildingState::Active:
            ShowExactly(progressSlider.gameObject, false);
            if (hpParent != nullptr) {
                hpParent->SetActive(true);
            }
            break;
        case BuildingState::Deserted:
        case BuildingState::Destroyed:
            ShowExactly(progressSlider.gameObject, false);
            if (hpParent != nullptr) {
                hpParent->SetActive(false);
            }
            break;
    }
}

int32_t Building::GetWorkerCount() const {
    const WorkforceSeam* workforce = WorkforceSeam::Current();
    if (workforce == nullptr) {
        return 0;
    }
    // Counts over the whole workforce, not _workers, so that a worker still walking here is
    // included.
    return workforce->CountWorkers([this](const BuildingWorker& w) { return AssignedHere(w); });
}

int32_t Building::WorkersOnWay() const {
    const WorkforceSeam* workforce = WorkforceSeam::Current();
    if (workforce == nullptr) {
        return 0;
    }
    // Being shown is what tells a worker on its way from one inside, whose object is hidden.
    return workforce->CountWorkers(
        [this](const BuildingWorker& w) { return AssignedHere(w) && w.gameObject()->activeSelf(); });
}

void Building::SetProgressSlider(float amount) {
    progressSlider.value = amount;
}

void Building::AddBuildTime(float amount) {
    // A ruin is not built on.
    if (_died) {
        return;
    }
    _builtTime += amount;
    // With a build time of 5, amounts of 2 and 2 give 0.8; another 2 gives 1.2, which the slider
    // shows as 1 and which finishes the building. A build time of 0 finishes on the first call.
    const float progress = buildTime > 0 ? _builtTime / buildTime : 1.0f;
    SetProgressSlider(std::min(progress, 1.0f));
    // The check for Active keeps the sound, event and quest progress below from repeating when
    // more time is added to a finished building.
    if (progress < 1 || _state == BuildingState::Active) {
        return;
    }
    // The state changes before the event goes out, so a listener already finds the building
    // active.
    SetState(BuildingState::Active);
    SoundSeam::PlaySoundClip("building-finished");
    EventBroker::ExecuteEvent(events::kBuildingBuilt);
    AnalyticsSeam::Event(std::string("built_") + std::string(ToString(_type)));
    if (_type == BuildingType::Hut) {
        QuestManager::Instance->IncreaseQuestProgress("build_huts", 1);
    } else if (_type == BuildingType::Tower) {
        QuestManager::Instance->IncreaseQuestProgress("build_towers", 1);
    }
}

}  // namespace morvale
