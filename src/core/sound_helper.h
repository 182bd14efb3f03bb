#pragma once

#include <string>

#include "platform/component.h"

namespace morvale {

// Plays one clip as a one-shot when an animation asks for it (an animation event "PlayClip"),
// so footsteps and swings sound in time with their frames.
class SoundHelper : public platform::Component {
  public:
    std::string audioClipId;

    void PlayClip();
    void OnAnimationEvent(const platform::AnimationEvent& event) override;
};

}  // namespace morvale
