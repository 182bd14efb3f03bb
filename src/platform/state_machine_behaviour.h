#pragma once

#include <cstdint>

namespace morvale::platform {

class Animator;
class AnimatorState;

// Code attached to an animator state; the animator calls it as it enters and leaves the state.
class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorState& state, int32_t layerIndex) {
        (void)animator, (void)state, (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorState& state, int32_t layerIndex) {
        (void)animator, (void)state, (void)layerIndex;
    }
};

}  // namespace morvale::platform
