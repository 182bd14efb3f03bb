#pragma once

#include "platform/state_machine_behaviour.h"

namespace morvale {

// On an animator state: the first time the animator enters it, restarts it at a random point,
// so that many copies of one animation do not move in step.
class RandomizeAnimationStart : public platform::StateMachineBehaviour {
  public:
    void OnStateEnter(platform::Animator& animator, const platform::AnimatorState& state,
                      int32_t layerIndex) override;

    bool started() const { return _started; }

  private:
    bool _started = false;
};

}  // namespace morvale
