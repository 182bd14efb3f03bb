#pragma once

#include <cstdint>

namespace morvale::platform {

// The engine's clock. Real time advances by each frame's real step (exactly 1/60 s when
// headless); game time by that step times the game speed.
class Clock {
  public:
    static constexpr double kHeadlessStep = 1.0 / 60.0;
    // A long stall (a breakpoint, a dragged window) must not become one huge game step.
    static constexpr double kMaximumGameStep = 1.0 / 3.0;

    void BeginFrame(double realStep);

    double time() const { return _time; }
    double unscaledTime() const { return _unscaledTime; }
    float deltaTime() const { return _deltaTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    int64_t frameCount() const { return _frameCount; }
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

  private:
    double _time = 0.0;
    double _unscaledTime = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    int64_t _frameCount = 0;
    float _timeScale = 1.0f;
};

}  // namespace morvale::platform
