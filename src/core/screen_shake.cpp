#include "core/screen_shake.h"

#include <cmath>

namespace morvale {

void ScreenShake::Start(float seconds, float strength) {
    if (!_enabled || !(seconds > 0.0f)) {
        return;
    }
    _seconds = seconds;
    _strength = strength;
    // It starts with the first frame drawn after it was asked for.
    _pending = true;
}

void ScreenShake::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        _seconds = 0;
        _pending = false;
    }
}

platform::Vector3 ScreenShake::Offset(float now) {
    if (!_enabled || !(_seconds > 0.0f)) {
        return {};
    }
    if (_pending) {
        _start = now;
        _pending = false;
    }
    const float t = (now - _start) / _seconds;
    if (t < 0.0f || t >= 1.0f) {
        _seconds = 0;
        return {};
    }
    // Two unrelated wobbles, about 20 and 27 a second, fading out with the square of the time
    // left: strong at the impact, still at its end.
    const float fade = (1.0f - t) * (1.0f - t);
    const float at = now - _start;
    return {_strength * fade * std::sin(at * 125.0f), _strength * fade * std::sin(at * 170.0f + 1.3f), 0.0f};
}

}  // namespace morvale
