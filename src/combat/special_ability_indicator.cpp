/*
 * Runs the cycle of one special ability: Ready, Active, Cooldown and Ready again, with Indicator
 * as the resting state. The wave events set Ready at the start and Indicator at the end, Use
 * starts the running phase, and Update counts the timed phases down. Update does nothing unless a
 * wave runs and the tower is active, so the timer stands still otherwise.
 */
#include "combat/special_ability_indicator.h"

#include <algorithm>

#include "battlefield/tower.h"
#include "combat/tower_shooting.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/sound_seam.h"
#include "platform/time.h"

namespace morvale {

void SpecialAbilityIndicator::OnEnable() {
    EventBroker::RegisterEvent(events::kWaveStart, this, &SpecialAbilityIndicator::FullCharge);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &SpecialAbilityIndicator::ResetTimers);
}

void SpecialAbilityIndicator::OnDisable() {
    EventBroker::UnregisterEvent(events::kWaveStart, this, &SpecialAbilityIndicator::FullCharge);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &SpecialAbilityIndicator::ResetTimers);
}

void SpecialAbilityIndicator::Setup(const SpecialAbilityData& specialAbility, TowerShooting* tower) {
    _specialAbility = specialAbility;
    _tower = tower;
    SetState(SpecialAbilityState::Indicator);
}

void SpecialAbilityIndicator::SetState(SpecialAbilityState newState) {
    _state = newState;
    switch (newState) {
        case SpecialAbilityState::Active:
            // _originalTime keeps the full length of the phase, against which Update measures the
            // share left.
            _timer = _originalTime = _specialAbility.duration;
            break;
        case SpecialAbilityState::Cooldown:
            // Cleared so that the tower is told again the next time the ability gets ready.
            _informed = false;
            _timer = _originalTime = _specialAbility.cooldown;
            progressBar = 0;
            break;
        case SpecialAbilityState::Indicator:
            _informed = false;
            break;
        case SpecialAbilityState::Ready:
            break;
    }
}

void SpecialAbilityIndicator::Update() {
    TowerShooting* tower = _tower.Get();
    const bool waveActive = WaveManager::Instance && WaveManager::Instance->IsWaveActive();
    if (tower == nullptr || !waveActive || tower->tower() == nullptr ||
        tower->tower()->State() != BuildingState::Active) {
        return;
    }
    if (_state == SpecialAbilityState::Ready) {
        // The tower is told once per readiness, not every frame.
        if (!_informed) {
            _informed = true;
            tower->SpecialReady();
        }
        return;
    }
    if (_timer > 0) {
        _timer = std::max(0.0f, _timer - platform::Time::deltaTime());
        const float share = _originalTime > 0 ? _timer / _originalTime : 0.0f;
        // The bar empties while the ability runs and fills while it cools down: with 4 of 10
        // seconds left it shows 0.4 when running and 0.6 when cooling.
        progressBar = _state == SpecialAbilityState::Cooldown ? 1.0f - share : share;
    }
    // At most one phase change per update, so a phase of zero length still lasts until the next
    // one. The resting state is left alone.
    if (_timer <= 0) {
        if (_state == SpecialAbilityState::Active) {
            SetState(SpecialAbilityState::Cooldown);
        } else if (_state == SpecialAbilityState::Cooldown) {
            SetState(SpecialAbilityState::Ready);
        }
    }
}

void SpecialAbilityIndicator::Use() {
    if (_state != SpecialAbilityState::Ready) {
        return;
    }
    SetState(SpecialAbilityState::Active);
    if (TowerShooting* tower = _tower.Get()) {
        tower->EnableSpecialAbility(_specialAbility);
    }
    SoundSeam::PlaySoundClip("tower-special-ability");
}

}  // namespace morvale
