/*
 * Runs the life of a reusable loot bag. Setup fills and activates it, the wave events switch its
 * glow and end its stay, and Hide takes it off LootManager's list and deactivates it. Listening is
 * tied to OnEnable and OnDisable, so a hidden bag hears no waves.
 */
#include "combat/loot_bag.h"

#include "combat/loot_manager.h"
#include "combat/plays_animation.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "platform/animation_event.h"
#include "platform/game_object.h"
#include "workers/worker.h"

namespace morvale {
namespace {

bool WaveActive() {
    return WaveManager::Instance->IsWaveActive();
}

}  // namespace

void LootBag::OnEnable() {
    EventBroker::RegisterEvent(events::kWaveStart, this, &LootBag::OnWaveStart);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &LootBag::OnWaveEnd);
    if (particleAppear) {
        particleAppear->SetActive(true);
    }
    // A bag dropped during a wave starts without its glow; OnWaveEnd turns it on.
    if (particleLoop) {
        particleLoop->SetActive(!WaveActive());
    }
}

void LootBag::OnDisable() {
    EventBroker::UnregisterEvent(events::kWaveStart, this, &LootBag::OnWaveStart);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &LootBag::OnWaveEnd);
}

void LootBag::Setup(float bolts, float drops, platform::Vector3 position) {
    _bolts = bolts;
    _drops = drops;
    // The object may have served as another bag before, so the old worker is forgotten and the new
    // values are in place before it is shown.
    _worker.Reset();
    gameObject()->SetPosition(position);
    _wave = WaveManager::Instance->Wave();
    gameObject()->SetActive(true);
}

void LootBag::SetWorker(Worker* w) {
    _worker = w;
}

// Both sides must agree. A worker that was hidden or has moved on to another bag no longer counts,
// even if RemoveWorker was not called.
bool LootBag::IsAssigned() const {
    const Worker* worker = _worker.Get();
    return worker != nullptr && worker->gameObject()->activeInHierarchy() &&
           worker->lootBag.Get() == gameObject();
}

void LootBag::Hide() {
    LootManager::Instance->RemoveBag(this);
    gameObject()->SetActive(false);
}

void LootBag::HideParticles() {
    if (particleAppear) {
        particleAppear->SetActive(false);
    }
}

void LootBag::OnWaveStart() {
    const GameData* gameData = DataManager::CurrentGameData();
    const int32_t lifetime = gameData != nullptr ? gameData->settings.bagDissapearWave : 0;
    const int32_t wave = WaveManager::Instance->Wave();
    // A bag dropped at wave 3 with a lifetime of 2 goes at the start of wave 5. A lifetime of
    // zero, also used when there is no game data, lets it stay.
    if (lifetime > 0 && wave >= _wave + lifetime) {
        // With an animation, the "Hide" event ends the bag through OnAnimationEvent; otherwise it
        // has to be hidden directly.
        if (PlaysAnimation(animator.Get())) {
            animator->SetTrigger("Hide");
        } else {
            Hide();
        }
        return;
    }
    if (particleLoop) {
        particleLoop->SetActive(false);
    }
}

void LootBag::OnWaveEnd() {
    if (particleLoop) {
        particleLoop->SetActive(true);
    }
}

void LootBag::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "Hide") {
        Hide();
    } else if (event.functionName == "HideParticles") {
        HideParticles();
    }
}

}  // namespace morvale
