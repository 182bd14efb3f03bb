/*
 * Brings in a bomber that launches a nuke at one building spot. Setup picks the spot, then tries
 * the columns in random order until one has nothing solid below it, and shows the bomber there.
 * From then on animation events drive the launch sound, the nuke and the hiding. Where no spot,
 * column or nuke can be had, the nuke-failed event goes out instead.
 */
#include "combat/boss_bomber.h"

#include <vector>

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/segment_manager.h"
#include "combat/nuke_bomb.h"
#include "combat/object_pool_manager.h"
#include "combat/plays_animation.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/sound_seam.h"
#include "platform/animation_event.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/random.h"

namespace morvale {
namespace {

// Drawn from the game's seeded generator, so a run with the same seed sends the bomber over
// the same column.
std::vector<float> ShuffledColumns() {
    std::vector<float> columns(std::begin(BossBomber::kColumns), std::end(BossBomber::kColumns));
    // Shuffles from the back: with six columns i runs from 6 down to 2, and slot i - 1 is swapped
    // with a slot from 0 to i - 1. This relies on Range leaving out its upper bound, else j could
    // point past the end.
    for (size_t i = columns.size(); i > 1; --i) {
        const auto j = static_cast<size_t>(platform::Random::Range(0, static_cast<int32_t>(i)));
        std::swap(columns[i - 1], columns[j]);
    }
    return columns;
}

}  // namespace

void BossBomber::Setup() {
    _targetSpot =
        BuildingManager::Instance ? BuildingManager::Instance->FindLowestBuildingSpotToNuke() : nullptr;
    if (!_targetSpot) {
        EventBroker::ExecuteEvent(events::kNukeFailed);
        return;
    }
    // The bomber sits one unit below the top. With a top of 10, y is 9 and the ray below checks
    // from 7.75 down to 6.5.
    const float y = (SegmentManager::Instance ? SegmentManager::Instance->FindTopY() : 0.0f) - 1.0f;
    for (float x : ShuffledColumns()) {
        // Something solid under the column (the tower ranges are triggers and do not count).
        const bool blocked = static_cast<bool>(platform::Physics2D::Raycast(
            {x, y - 1.25f}, {0.0f, -1.0f}, 1.25f, platform::PhysicsLayers::kAll, false));
        if (!blocked) {
            gameObject()->SetPosition({x, y, 0.0f});
            gameObject()->SetActive(true);
            // With no animation playing no events would arrive, so the same three steps run here
            // at once, in the same order.
            if (!PlaysAnimation(*gameObject())) {
                PlayLaunchSound();
                ActivateNuke();
                Hide();
            }
            return;
        }
    }
    EventBroker::ExecuteEvent(events::kNukeFailed);
}

void BossBomber::PlayLaunchSound() {
    SoundSeam::PlaySoundClip("sfx-nuclear-launch");
}

void BossBomber::ActivateNuke() {
    if (!_targetSpot) {
        return;
    }
    platform::GameObject* object = ObjectPoolManager::Instance->GetPooledObject("NukeBomb");
    if (auto* nuke = object != nullptr ? object->GetComponent<NukeBomb>() : nullptr) {
        nuke->Setup(_targetSpot.Get());
    } else {
        // A nuke that cannot come must not hold the wave open.
        EventBroker::ExecuteEvent(events::kNukeFailed);
    }
}

void BossBomber::Hide() {
    gameObject()->SetActive(false);
}

void BossBomber::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "PlayLaunchSound") {
        PlayLaunchSound();
    } else if (event.functionName == "ActivateNuke") {
        ActivateNuke();
    } else if (event.functionName == "Hide") {
        Hide();
    }
}

}  // namespace morvale
