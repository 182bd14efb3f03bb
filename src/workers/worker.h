#pragma once

#include <cstdint>
#include <string>

#include "battlefield/building_worker.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

namespace platform {
class Animator;
class PathAgent;
}  // namespace platform
class Building;
class Hut;

// One of the player's troops: walks by path-finding, builds towers and huts, mans towers,
// collects loot and carries it to a hut, and hides in its home hut during a wave. What it does
// from moment to moment its behaviour tree decides; this holds its state and the operations
// the tasks, buildings and popups call on it.
class Worker : public BuildingWorker {
  public:
    // How long a fright lasts, in seconds of game time.
    static constexpr float kPanicTime = 4.0f;

    platform::Ref<platform::Animator> animator;
    // The visual fill of its load.
    platform::Ref<platform::GameObject> boltContent;
    // The bag it has claimed.
    platform::Ref<platform::GameObject> lootBag;

    float Speed() const { return _speed; }
    bool IsHidingInHut() const override { return _isHidingInHut; }
    // In panic: for 4 s of game time from the fright, whether it was out or inside meanwhile.
    bool panic() const;
    float lootCapacity() const { return _lootCapacity; }
    float lootBolts() const { return _lootBolts; }
    float lootDrops() const { return _lootDrops; }
    // The name of the task its tree is running ("" when none), for the scene dump.
    std::string task() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void UpdateWorkerSpeed();
    void UpdateWorkerCapacity();
    void SetBoltContent();
    void DisablePathfinder();
    void EnablePathfinder();
    bool pathfinderEnabled() const { return _pathfinderEnabled; }
    void HideInHut();
    void StopHiding() override;
    void AddBuildTime(float amount);
    bool IsBuilt() const;
    bool IsAvailable() const override;
    void EnterBuilding() override;
    void MakeHomeHut();
    void PanicMode() override;
    void AddLootBolts(float amount);
    void AddLootDrops(float amount);
    bool HasLootCapacity() const;
    bool HasLoot() const;
    void DropLoot();
    void HideLootBag();
    void ReleaseLootBag() override;

    // Walking: towards a point by path-finding, stopped, arrived.
    void SetDestination(platform::Vector3 destination);
    void StopWalking();
    bool ReachedDestination() const;
    platform::Vector3 destination() const { return _destination; }

  private:
    platform::Routine StopPanicMode(float wait);
    void EndPanic();
    platform::PathAgent* Agent() const;
    void ApplySpeed();

    float _speed = 0;
    float _lootCapacity = 100;
    float _lootDrops = 0;
    float _lootBolts = 0;
    bool _isHidingInHut = false;
    bool _panic = false;
    // The game time at which the panic ends; its routine stops while the worker is inside, so
    // coming out again ends an overdue panic or waits for the rest of it.
    float _panicEnds = 0;
    bool _pathfinderEnabled = true;
    platform::Vector3 _destination;
};

}  // namespace morvale
