#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace morvale {

namespace platform {
class Animator;
class GameObject;
}  // namespace platform
class Worker;

// A bag of loot on the battlefield: bolts or one drop. It stays across waves until a worker
// collects it or it has lain for the waves the game data allows.
class LootBag : public platform::Component {
  public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> particleAppear;
    // The glow shown while no wave runs.
    platform::Ref<platform::GameObject> particleLoop;
    platform::Ref<Worker> _worker;

    void OnEnable() override;
    void OnDisable() override;
    void OnAnimationEvent(const platform::AnimationEvent& event) override;

    void Setup(float bolts, float drops, platform::Vector3 position);
    void SetWorker(Worker* w);
    void RemoveWorker() { _worker.Reset(); }
    // A shown worker holds it as its bag.
    bool IsAssigned() const;
    void FinishedLooting() { Hide(); }
    void Hide();
    void HideParticles();

    float Bolts() const { return _bolts; }
    float Drops() const { return _drops; }
    int32_t droppedAtWave() const { return _wave; }

  private:
    void OnWaveStart();
    void OnWaveEnd();

    float _bolts = 0;
    float _drops = 0;
    int32_t _wave = 0;
};

}  // namespace morvale
