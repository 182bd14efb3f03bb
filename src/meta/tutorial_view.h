#pragma once

#include <cstdint>

#include "platform/component.h"

namespace morvale {

struct TutorialStep;

// The tutorial's panel as the tutorial manager drives it: a step shown, its pointer moved from
// target to target, the panel put away. TutorialController (ui/) is the one kind.
class TutorialView : public platform::Component {
  public:
    virtual void Setup(const TutorialStep& step) = 0;
    virtual void IncTarget() = 0;
    virtual void DecreaseTarget() = 0;
    virtual void SetTargetStep(int32_t targetStep) = 0;
    virtual void HideTutorial() = 0;
};

}  // namespace morvale
