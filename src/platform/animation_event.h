#pragma once

#include <cstdint>
#include <string>

namespace morvale::platform {

// A call that an animation makes at a point of its timeline ("Hide" at the end of a death,
// "Shown" at the end of a popup's opening). Components receive it in OnAnimationEvent.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    int32_t intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

}  // namespace morvale::platform
