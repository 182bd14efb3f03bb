/*
 * Looks up the sound manager afresh at every call and passes the request on to it, dropping the
 * request when there is none.
 */
#include "core/sound_seam.h"

#include "core/sound_manager.h"

namespace morvale {
namespace {

// The one effect that loops while it lasts.
constexpr std::string_view kLoopingClip = "tower-building";

}  // namespace

void SoundSeam::PlaySoundClip(std::string_view id) {
    SoundManager* manager = SoundManager::Instance.Get();
    if (manager == nullptr) {
        return;
    }
    // The group test comes first, so a round-robin name never reaches the looping comparison.
    if (manager->IsRoundRobin(id)) {
        manager->PlayRoundRobinClip(id);
    } else {
        manager->PlaySoundClip(id, id == kLoopingClip);
    }
}

void SoundSeam::StopLoopingClip() {
    if (SoundManager* manager = SoundManager::Instance.Get()) {
        manager->StopLoopingClip();
    }
}

}  // namespace morvale
