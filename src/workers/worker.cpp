/*
 * Holds what a worker carries, occupies and fears, and turns that state into animation, speed and
 * path-finding settings. Behaviour tasks and buildings call in; the results go out through the
 * path agent, the wallet, the quests, the loot seam and events. The references to a building, a
 * bag and a home hut decide whether the worker counts as free and what it does next. Speed and
 * capacity are read again from the upgrades at start and on their events, with fallbacks when no
 * upgrade is found.
 */
#include "workers/worker.h"

#include <algorithm>
#include <cmath>

#include "battlefield/building.h"
#include "battlefield/hut.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/reward_flights.h"
#include "core/sound_seam.h"
#include "data/quest_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "platform/animator.h"
#include "platform/behaviour_tree/behavior_tree.h"
#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/navigation/path_mover.h"
#include "platform/time.h"
#include "platform/wait.h"
#include "workers/loot_seam.h"

namespace morvale {

namespace {

// A worker also works alone, without the economy's managers (as its own tests build it).
float UpgradeValue(std::string_view id, float fallback) {
    const UpgradeData* upgrade =
        UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade(id) : nullptr;
    return upgrade != nullptr ? upgrade->GetValue() : fallback;
}

}  // namespace

void Worker::OnEnable() {
    EventBroker::RegisterEvent(events::kUpgradeWorkerSpeed, this, &Worker::UpdateWorkerSpeed);
    EventBroker::RegisterEvent(events::kUpgradeWorkerCapacity, this, &Worker::UpdateWorkerCapacity);
    // A fright at time 10 ends at 14: a worker enabled again at 12 waits the remaining 2 s, one
    // enabled at 15 calms down at once.
    if (_panic) {
        const float left = _panicEnds - platform::Time::time();
        if (left > 0) {
            StartCoroutine(StopPanicMode(left));
        } else {
            EndPanic();
        }
    }
}

void Worker::OnDisable() {
    EventBroker::UnregisterEvent(events::kUpgradeWorkerSpeed, this, &Worker::UpdateWorkerSpeed);
    EventBroker::UnregisterEvent(events::kUpgradeWorkerCapacity, this, &Worker::UpdateWorkerCapacity);
}

void Worker::Start() {
    if (!animator) {
        animator = gameObject()->GetComponentInChildren<platform::Animator>();
    }
    // Capacity must be read before the fill is placed, because the fill is a share of the
    // capacity.
    UpdateWorkerSpeed();
    UpdateWorkerCapacity();
    SetBoltContent();
}

void Worker::UpdateWorkerSpeed() {
    const float value = UpgradeValue("worker_speed", 0.75f);
    // Panic adds a fifth: the fallback of 0.75 becomes 0.9. The upgrade value is read afresh on
    // each call, so the bonus does not pile up.
    _speed = _panic ? value * 1.2f : value;
    ApplySpeed();
}

void Worker::UpdateWorkerCapacity() {
    // The current capacity is its own fallback, so without the upgrade it stays at the initial
    // 100.
    _lootCapacity = UpgradeValue("worker_capacity", _lootCapacity);
}

void Worker::SetBoltContent() {
    if (!boltContent) {
        return;
    }
    platform::Vector3 local = boltContent->localPosition();
    // The fill rises from -0.4 when empty to 1.0 when full; 50 of 100 bolts gives 0.3. A capacity
    // of 0 counts as empty, which avoids dividing by zero.
    local.y = _lootCapacity > 0 ? _lootBolts / _lootCapacity * 1.4f - 0.4f : -0.4f;
    boltContent->SetLocalPosition(local);
}

void Worker::DisablePathfinder() {
    _pathfinderEnabled = false;
    ApplySpeed();
}

void Worker::EnablePathfinder() {
    _pathfinderEnabled = true;
    ApplySpeed();
}

void Worker::HideInHut() {
    // Set before the object goes inactive, so that code run by the deactivation already sees the
    // worker as hiding.
    _isHidingInHut = true;
    gameObject()->SetActive(false);
}

void Worker::StopHiding() {
    _isHidingInHut = false;
    EnablePathfinder();
    gameObject()->SetActive(true);
}

void Worker::AddBuildTime(float amount) {
    if (building) {
        building->AddBuildTime(amount);
    }
}

bool Worker::IsBuilt() const {
    return building && building->State() == BuildingState::Active;
}

bool Worker::IsAvailable() const {
    // A worker inside a hut or tower is inactive and so not available; one outside with a building
    // reference already has a job.
    return gameObject()->activeSelf() && !building;
}

void Worker::EnterBuilding() {
    if (!building || building->Type() == BuildingType::Wall) {
        return;
    }
    // A building that is being destroyed takes nobody in: the worker stays out, free.
    if (building->died()) {
        building.Reset();
        return;
    }
    // The building reference stays set while the worker is inside, so it still counts as taken.
    // The home hut is given up, as the worker now belongs to this building.
    building->AddWorker(this);
    gameObject()->SetActive(false);
    homeHut.Reset();
}

void Worker::MakeHomeHut() {
    if (building && building->Type() == BuildingType::Hut) {
        homeHut = static_cast<Hut*>(building.Get());
    }
    // The job ends for any building type, which makes the worker available again; a hut is first
    // kept as its home.
    building.Reset();
}

void Worker::PanicMode() {
    // A second fright during a panic neither extends it nor starts another routine: frights at 10
    // and 12 still end at 14.
    if (_panic) {
        return;
    }
    _panic = true;
    _panicEnds = platform::Time::time() + kPanicTime;
    if (animator) {
        animator->SetBool("Panic", true);
    }
    UpdateWorkerSpeed();
    StartCoroutine(StopPanicMode(kPanicTime));
}

bool Worker::panic() const {
    // The time is checked as well as the flag, because the flag can stay set past the end while
    // the worker is inactive.
    return _panic && platform::Time::time() < _panicEnds;
}

platform::Routine Worker::StopPanicMode(float wait) {
    co_await platform::WaitForSeconds(wait);
    EndPanic();
}

void Worker::EndPanic() {
    _panic = false;
    if (animator) {
        animator->SetBool("Panic", false);
    }
    UpdateWorkerSpeed();
}

void Worker::AddLootBolts(float amount) {
    // The load is cut at the capacity: 90 bolts plus 30 with room for 100 makes 100. The quest
    // below still counts the full 30.
    _lootBolts = std::min(_lootBolts + amount, _lootCapacity);
    if (QuestManager::Instance) {
        QuestManager::Instance->IncreaseQuestProgress("looting_bonus", amount);
    }
}

void Worker::AddLootDrops(float amount) {
    _lootDrops += amount;
}

bool Worker::HasLootCapacity() const {
    // Bolts alone fill the worker up; drops have no limit here.
    return _lootBolts < _lootCapacity;
}

bool Worker::HasLoot() const {
    return _lootBolts > 0 || _lootDrops > 0;
}

void Worker::DropLoot() {
    // The indicator, wallet and event all read the load, so it is set to zero after them. An empty
    // load still reaches the indicator and plays the sound, but sends no delivery event.
    if (LootSeam* loot = LootSeam::Current()) {
        loot->SetupCoinIndicator(gameObject()->position(), _lootBolts);
    }
    if (_lootDrops > 0) {
        RewardFlights::Push(gameObject()->position(), RewardFlights::Kind::Drops);
    }
    if (WalletManager::Instance) {
        WalletManager::Instance->AddBolts(_lootBolts);
        WalletManager::Instance->AddDrops(_lootDrops);
    }
    if (_lootBolts > 0 || _lootDrops > 0) {
        EventBroker::ExecuteEvent(events::kLootDelivered, _lootBolts, _lootDrops);
    }
    _lootDrops = 0;
    _lootBolts = 0;
    SoundSeam::PlaySoundClip("worker-store-gold");
}

void Worker::HideLootBag() {
    if (LootSeam* loot = LootSeam::Current(); loot != nullptr && lootBag) {
        loot->Hide(*lootBag);
    }
}

void Worker::ReleaseLootBag() {
    if (!lootBag) {
        return;
    }
    if (LootSeam* loot = LootSeam::Current()) {
        // The reservation is lifted while the bag is still known; after the reset there would be
        // nothing to name it by.
        loot->RemoveWorker(*lootBag);
    }
    lootBag.Reset();
}

std::string Worker::task() const {
    const auto* tree = gameObject()->GetComponent<platform::BehaviorTree>();
    return tree != nullptr ? tree->currentTaskName() : std::string();
}

platform::PathAgent* Worker::Agent() const {
    return gameObject()->GetComponent<platform::PathAgent>();
}

void Worker::SetDestination(platform::Vector3 destination) {
    // Kept even without an agent: the arrival test then measures against it, and the walking task
    // compares it with its goal.
    _destination = destination;
    if (platform::PathAgent* agent = Agent()) {
        agent->SetDestination(destination);
    }
}

void Worker::StopWalking() {
    if (platform::PathAgent* agent = Agent()) {
        agent->ClearPath();
    }
    // With its own position as destination, a worker without an agent counts as arrived.
    _destination = gameObject()->position();
}

// Arrived, or as close as the ground lets it come (a building's door stands in its footprint).
bool Worker::ReachedDestination() const {
    const platform::PathAgent* agent = Agent();
    if (agent == nullptr) {
        const platform::Vector3 at = gameObject()->position();
        return std::hypot(at.x - _destination.x, at.y - _destination.y) < 0.05f;
    }
    // A path still being computed does not count, so the end of an earlier path is not taken for
    // arrival at a new destination.
    return agent->hasPath() && !agent->pathPending() && agent->reachedEndOfPath();
}

void Worker::ApplySpeed() {
    if (platform::PathAgent* agent = Agent()) {
        agent->maxSpeed = _speed;
    }
    if (auto* mover = gameObject()->GetComponent<platform::PathMover>()) {
        // Switching off the mover lets tasks set the position directly without path-finding
        // steering against them.
        mover->SetEnabled(_pathfinderEnabled);
    }
}

}  // namespace morvale
