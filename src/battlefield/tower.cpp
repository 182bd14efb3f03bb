/*
 * Runs a tower's life around the workers inside it. AddWorker makes the tower Active and starts
 * its weapons; RemoveWorker brings one worker out and leaves the tower Deserted once the last has
 * gone. At a wave's end the tower sends out all but one and heals in full. Changes of state, type
 * and crew are passed on to the TowerArmament on the same object, which is checked for null at
 * each use, so a tower without one still works as a building.
 */
#include "battlefield/tower.h"

#include <string>

#include "battlefield/building_manager.h"
#include "battlefield/building_worker.h"
#include "battlefield/tower_armament.h"
#include "battlefield/workforce_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"

namespace morvale {

namespace {

// The tower's hit points from the "tower_hp" upgrade; without one the tower keeps its own.
float TowerHp(float fallback) {
    const UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade("tower_hp");
    return upgrade != nullptr ? upgrade->GetValue() : fallback;
}

}  // namespace

TowerArmament* Tower::armament() const {
    return gameObject()->GetComponent<TowerArmament>();
}

// Uses the tower's own object when no shootingArea is set. An area without a collider is measured
// by its position and twice its world scale.
platform::Bounds2D Tower::ShootingAreaBounds() const {
    const platform::GameObject* area = shootingArea ? shootingArea.Get() : gameObject();
    if (const auto* collider = area->GetComponent<platform::Collider2D>()) {
        return collider->bounds();
    }
    const platform::Vector3 scale = area->lossyScale();
    return {{area->position().x, area->position().y}, {2 * scale.x, 2 * scale.y}};
}

float Tower::ShootingAreaTop() const {
    return ShootingAreaBounds().max().y;
}

float Tower::ShootingAreaBottom() const {
    return ShootingAreaBounds().min().y;
}

void Tower::OnEnable() {
    EventBroker::RegisterEvent(events::kUpgradeTowerHp, this, &Tower::OnTowerHp);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &Tower::OnWaveEnd);
    // Goes through this class's SetState, so the armament hears of the Building state before
    // SetupTower runs.
    SetState(BuildingState::Building);
    if (TowerArmament* weapons = armament()) {
        weapons->SetupTower(*this);
    }
    UpdateWorkerCount();
}

void Tower::OnDisable() {
    EventBroker::UnregisterEvent(events::kUpgradeTowerHp, this, &Tower::OnTowerHp);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &Tower::OnWaveEnd);
}

void Tower::Start() {
    if (const GameData* gameData = DataManager::CurrentGameData()) {
        buildTime = gameData->settings.buildTower;
    }
    UpdateHealth();
}

void Tower::OnTowerHp() {
    UpdateHealth();
}

// Keeps the share of health when the maximum changes: 50 of 100 becomes 60 of 120. The first call
// fills the tower up instead. Without the upgrade the present maximum stays, or 1 if there is none
// yet.
void Tower::UpdateHealth() {
    const float m = TowerHp(_maxHealth > 0 ? _maxHealth : 1);
    if (!_hpInit) {
        _health = m;
        _hpInit = true;
    } else if (_maxHealth > 0) {
        _health = _health / _maxHealth * m;
    }
    _maxHealth = m;
    UpdateHealthBar();
}

void Tower::UpdateHealthBar() {
    Building::UpdateHealthBar();
    if (!_died) {
        _showsDamaged = hpBar.fillAmount < 0.4f;
    }
}

void Tower::RemoveBuilding(bool removeSpecials) {
    if (BuildingManager::Instance) {
        BuildingManager::Instance->RemoveTower(this, removeSpecials);
    }
}

void Tower::AddWorker(BuildingWorker* w) {
    if (_died) {
        return;
    }
    Building::AddWorker(w);
    // The state changes before StartShooting, so the weapons start on an active tower.
    if (_state != BuildingState::Active) {
        SetState(BuildingState::Active);
    }
    if (TowerArmament* weapons = armament(); weapons != nullptr && w != nullptr) {
        weapons->StartShooting(*this, *w);
    }
    UpdateWorkerCount();
}

void Tower::RemoveWorker(bool panic, bool removeBuilding) {
    BuildingWorker* leaving = nullptr;
    // When the tie to the tower is to be cut, a worker whose object is active but who still
    // belongs here goes first; otherwise the first one in _workers leaves.
    if (removeBuilding && WorkforceSeam::Current() != nullptr) {
        for (const auto& worker : WorkforceSeam::Current()->AllWorkers()) {
            if (worker && worker->gameObject()->activeSelf() && worker->building.Get() == this) {
                leaving = worker.Get();
                break;
            }
        }
    }
    ForgetWorker(nullptr);
    if (leaving == nullptr && !_workers.empty()) {
        leaving = _workers.front().Get();
    }
    if (leaving != nullptr) {
        ForgetWorker(leaving);
        leaving->gameObject()->SetActive(true);
        // Without removeBuilding the worker keeps its link to this tower while it is outside.
        if (removeBuilding) {
            leaving->building.Reset();
        }
        if (panic) {
            leaving->PanicMode();
        }
        if (TowerArmament* weapons = armament()) {
            weapons->StopShooting(*this, *leaving);
        }
        // Health and maximum both drop to 1, which is a full share, so the next UpdateHealth, with
        // no damage in between, restores the upgrade's whole value.
        if (_workers.empty()) {
            _maxHealth = _health = 1;
            UpdateHealthBar();
            SetState(BuildingState::Deserted);
            SoundSeam::PlaySoundClip("tower-deserted");
            if (TowerArmament* weapons = armament()) {
                weapons->DisableAllSpecialAbilities(*this);
            }
        }
    }
    if (removeBuilding) {
        UpdateWorkerCount();
    }
}

void Tower::SetSpecialization(TowerTypes towerType, bool addSpecialAbility) {
    _towerType = towerType;
    if (TowerArmament* weapons = armament()) {
        weapons->SetupTower(*this);
        if (addSpecialAbility) {
            weapons->AddBoughtSpecialAbilities(*this);
        }
    }
    UpdateWorkerCount();
}

void Tower::SetState(BuildingState newState) {
    Building::SetState(newState);
    if (TowerArmament* weapons = armament()) {
        weapons->OnStateChanged(*this, newState);
    }
}

void Tower::UpdateWorkerCount(bool updateEvent) {
    (void)updateEvent;
    _textWorkers = std::to_string(GetWorkerCount());
    EventBroker::ExecuteEvent(events::kWorkersChange);
}

void Tower::OnWaveEnd() {
    SendWorkersToLoot();
}

void Tower::SendWorkersToLoot() {
    // Leaves one worker inside: three workers take two turns. The size check ends the loop if a
    // call removes nobody, which would otherwise repeat forever.
    while (_workers.size() > 1) {
        const size_t before = _workers.size();
        RemoveWorker(false, false);
        if (_workers.size() >= before) {
            break;
        }
    }
    if (TowerArmament* weapons = armament()) {
        weapons->DisableAllSpecialAbilities(*this);
    }
    _health = _maxHealth;
    UpdateHealthBar();
}

}  // namespace morvale
