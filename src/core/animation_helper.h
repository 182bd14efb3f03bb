#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

namespace morvale {

// Lets an animation hide an object when it ends (the "Hide" event of a death or a fade-out).
class AnimationHelper : public platform::Component {
  public:
    platform::Ref<platform::GameObject> objectToHide;

    void Hide();
    void OnAnimationEvent(const platform::AnimationEvent& event) override;
};

}  // namespace morvale
