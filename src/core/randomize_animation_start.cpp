#include "core/randomize_animation_start.h"

#include "platform/animator.h"
#include "platform/random.h"

namespace morvale {

void RandomizeAnimationStart::OnStateEnter(platform::Animator& animator, const platform::AnimatorState& state,
                                           int32_t layerIndex) {
    (void)layerIndex;
    if (_started) {
        return;
    }
    _started = true;
    // The draw spans the state's length in seconds but is used as a normalized time; a looping
    // state wraps it, so every point of the loop can come out.
    animator.Play(state.name, 0, platform::Random::Range(0.0f, state.length));
}

}  // namespace morvale
