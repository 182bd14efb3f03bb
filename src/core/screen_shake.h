#pragma once

#include "platform/vector.h"

namespace morvale {

// A brief shake of the battlefield's view (the nuke's impact): an offset, in world units, that
// the window adds to the camera while it draws the scene, and takes away again, so the camera's
// own place (panning) never moves. It dies away over its duration of real time. The player can
// turn shaking off in the settings. Looks only: it draws no random numbers.
class ScreenShake {
  public:
    static constexpr float kNukeSeconds = 0.45f;
    static constexpr float kNukeStrength = 0.09f;

    static void Start(float seconds, float strength);
    // The view's offset at the given real time (platform::Time::unscaledTime()); zero when
    // none runs or shaking is off.
    static platform::Vector3 Offset(float now);

    static bool enabled() { return _enabled; }
    static void SetEnabled(bool enabled);

  private:
    static inline float _start = 0;
    static inline float _seconds = 0;
    static inline float _strength = 0;
    static inline bool _pending = false;
    static inline bool _enabled = true;
};

}  // namespace morvale
