/*
 * Sets up a state, with a negative length taken as 0, and appends events in call order, returning
 * the state for chaining.
 */
#include "platform/animator_state.h"

#include "platform/animator.h"

namespace morvale::platform {

AnimatorState::AnimatorState(std::string name, float length, bool loop)
    : name(std::move(name)), length(length < 0.0f ? 0.0f : length), loop(loop) {
    // The plain name is the parameter, already moved from; this->name holds the text.
    nameHash = Animator::StringToHash(this->name);
}

AnimatorState& AnimatorState::AddEvent(float time, std::string functionName, int32_t intParameter) {
    AnimationEvent event;
    event.time = time;
    event.functionName = std::move(functionName);
    event.intParameter = intParameter;
    events.push_back(std::move(event));
    return *this;
}

}  // namespace morvale::platform
