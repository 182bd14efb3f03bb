/*
 * Advances real time by the whole step and game time by the capped, scaled one.
 */
#include "platform/clock.h"

#include <algorithm>

namespace morvale::platform {

void Clock::BeginFrame(double realStep) {
    ++_frameCount;
    // Capped before scaling: a 2 s stall at scale 3 gives 1 s.
    double gameStep = std::min(realStep, kMaximumGameStep) * _timeScale;
    _unscaledDeltaTime = static_cast<float>(realStep);
    _deltaTime = static_cast<float>(gameStep);
    _unscaledTime += realStep;
    _time += gameStep;
}

}  // namespace morvale::platform
