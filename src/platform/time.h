#pragma once

#include <cstdint>

namespace morvale::platform {

// The current engine's clock, for game code. Game time is real time times the game speed;
// `time` and `unscaledTime` are the times at the start of the current frame.
class Time {
  public:
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static float deltaTime();
    static float unscaledDeltaTime();
    static int64_t frameCount();
};

}  // namespace morvale::platform
