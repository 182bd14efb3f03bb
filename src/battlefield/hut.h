#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "battlefield/building.h"
#include "data/upgrade_data.h"
#include "platform/ref.h"

namespace morvale {

namespace platform {
class Animator;
}

// The home of workers: they hide in it during a wave and it lets them out when no wave runs.
// A destroyed hut drives the workers hiding in it out. It has no capacity limit.
class Hut : public Building {
  public:
    Hut() { _type = BuildingType::Hut; }

    // Places around and inside the hut that the worker tasks walk to.
    platform::Ref<platform::GameObject> pointOutside;
    platform::Ref<platform::GameObject> pointInside;
    platform::Ref<platform::GameObject> pointDrop;
    platform::Ref<platform::GameObject> pointWait;
    platform::Ref<platform::Animator> animator;
    // The delete button shown over the hut after a tap.
    platform::Ref<platform::GameObject> deleteObject;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTap() override;

    void RemoveBuilding(bool removeSpecials) override;
    void WorkersFlee(bool panicMode) override;
    void SetState(BuildingState newState) override;

    // The hut's own level of the "hut_capacity" upgrade and its value as the hut shows it. The
    // capacity limits nothing: a hut takes every worker that calls it home.
    const std::string& textCapacity() const { return _textCapacity; }
    const UpgradeData* capacity() const { return _capacity ? &*_capacity : nullptr; }
    UpgradeData* capacity() { return _capacity ? &*_capacity : nullptr; }
    void OnUpgrade(const UpgradeData& upgrade);

    void SetMaxHealth();
    void SetActiveState();
    bool AreAllWorkersSafe() const;
    int32_t AssignedWorkers() const;
    bool HasCapacity() const { return true; }
    void HideDeleteObject();
    // The delete button: asks the delete popup when there is one.
    void DestroyHut();
    // The animator's "Active": the door is open for workers still outside.
    bool active() const;

  private:
    void ShowCapacity();
    platform::Routine CheckActiveState();

    std::optional<UpgradeData> _capacity;
    std::string _textCapacity;
    platform::Routine DelayHideDeleteObject();
};

}  // namespace morvale
