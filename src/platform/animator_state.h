#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation_event.h"
#include "platform/state_machine_behaviour.h"

namespace morvale::platform {

// One state of an animator: an animation of a given length in seconds, looping or not, with
// its events and behaviours. A state that does not loop goes on to `next` when it ends, or
// rests on its last frame when `next` is empty.
class AnimatorState {
  public:
    AnimatorState(std::string name, float length, bool loop);

    std::string name;
    int32_t nameHash = 0;
    float length = 0.0f;
    bool loop = false;
    std::string next;
    std::vector<AnimationEvent> events;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;

    AnimatorState& AddEvent(float time, std::string functionName, int32_t intParameter = 0);
    AnimatorState& SetNext(std::string state) {
        next = std::move(state);
        return *this;
    }
    template <class T, class... Args>
    T* AddBehaviour(Args&&... args) {
        auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = behaviour.get();
        behaviours.push_back(std::move(behaviour));
        return raw;
    }
};

}  // namespace morvale::platform
