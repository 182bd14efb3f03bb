#pragma once

#include "combat/special_ability_state.h"
#include "data/special_ability_data.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

class TowerShooting;

// The small cycle over a tower for one of its special abilities: ready when a wave starts,
// running for its duration after a tap, cooling down, ready again; resting between waves.
class SpecialAbilityIndicator : public platform::Component {
  public:
    // Fill of the running phase, 0 to 1.
    float progressBar = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Setup(const SpecialAbilityData& specialAbility, TowerShooting* tower);
    void SetState(SpecialAbilityState newState);
    void Use();
    void FullCharge() { SetState(SpecialAbilityState::Ready); }
    void ResetTimers() { SetState(SpecialAbilityState::Indicator); }

    SpecialAbilityState State() const { return _state; }
    float timer() const { return _timer; }
    const SpecialAbilityData& specialAbility() const { return _specialAbility; }

  private:
    SpecialAbilityData _specialAbility;
    platform::Ref<TowerShooting> _tower;
    float _timer = 0;
    float _originalTime = 0;
    SpecialAbilityState _state = SpecialAbilityState::Indicator;
    bool _informed = false;
};

}  // namespace morvale
