/*
 * Deactivates the referenced object when an animation event's name matches exactly; other names
 * are ignored.
 */
#include "core/animation_helper.h"

#include "platform/animation_event.h"

namespace morvale {

void AnimationHelper::Hide() {
    // With no object set, hiding does nothing.
    if (objectToHide) {
        objectToHide->SetActive(false);
    }
}

void AnimationHelper::OnAnimationEvent(const platform::AnimationEvent& event) {
    if (event.functionName == "Hide") {
        Hide();
    }
}

}  // namespace morvale
