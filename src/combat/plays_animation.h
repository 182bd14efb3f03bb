#pragma once

#include "platform/animator.h"
#include "platform/game_object.h"

namespace morvale {

// Whether the object's animator plays states, whose events (Hide, Explode ...) then end what
// was started; without them the code ends it at once.
inline bool PlaysAnimation(const platform::Animator* animator) {
    return animator != nullptr && animator->HasStates();
}
inline bool PlaysAnimation(const platform::GameObject& object) {
    return PlaysAnimation(object.GetComponent<platform::Animator>());
}

}  // namespace morvale
