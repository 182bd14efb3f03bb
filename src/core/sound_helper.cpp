/*
 * Passes its clip id to the sound manager, called directly or by an animation event; without a
 * manager nothing plays.
 */
#include "core/sound_helper.h"

#include "core/sound_manager.h"
#include "platform/animation_event.h"

namespace morvale {

void SoundHelper::PlayClip() {
    if (SoundManager* manager = SoundManager::Instance.Get()) {
        manager->PlaySoundClip(audioClipId);
    }
}

void SoundHelper::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "PlayClip") {
        PlayClip();
    }
}

}  // namespace morvale
