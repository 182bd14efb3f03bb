/*
 * Carries out a strike on one building spot. Setup remembers the spot, places and shows the bomb,
 * and the animation's events then trigger the impact sound, the destruction and the hiding in
 * turn.
 */
#include "combat/nuke_bomb.h"

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "combat/plays_animation.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/screen_shake.h"
#include "core/sound_seam.h"
#include "platform/animation_event.h"
#include "platform/game_object.h"

namespace morvale {

void NukeBomb::Setup(BuildingSpot* targetSpot) {
    _targetSpot = targetSpot;
    if (targetSpot != nullptr) {
        gameObject()->SetPosition(targetSpot->gameObject()->position());
    }
    gameObject()->SetActive(true);
    SoundSeam::PlaySoundClip("sfx-nuclear-reticle");
    // Without an animation no events would come, so the steps run here at once, with Hide last
    // because it announces the explosion.
    if (!PlaysAnimation(*gameObject())) {
        PlayImpactSound();
        Explode();
        Hide();
    }
}

void NukeBomb::PlayImpactSound() {
    SoundSeam::PlaySoundClip("sfx-nuclear-impact");
}

void NukeBomb::Explode() {
    ScreenShake::Start(ScreenShake::kNukeSeconds, ScreenShake::kNukeStrength);
    // The spot may be null or gone by now; the screen still shakes, but nothing is destroyed.
    BuildingSpot* spot = _targetSpot.Get();
    if (spot == nullptr) {
        return;
    }
    if (BuildingManager::Instance) {
        // The building is looked up through its spot, so it is dealt with before the spot itself
        // is destroyed.
        if (Building* building = BuildingManager::Instance->BuildingOn(spot)) {
            building->BuildingDestroyed(true, true, false, false);
        }
    }
    spot->Destroy();
}

void NukeBomb::Hide() {
    // Listeners are told while the bomb is still active; it is deactivated afterwards.
    EventBroker::ExecuteEvent(events::kNukeExploded);
    gameObject()->SetActive(false);
}

void NukeBomb::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "PlayImpactSound") {
        PlayImpactSound();
    } else if (event.functionName == "Explode") {
        Explode();
    } else if (event.functionName == "Hide") {
        Hide();
    }
}

}  // namespace morvale
