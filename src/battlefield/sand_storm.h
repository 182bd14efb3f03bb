#pragma once

#include "platform/component.h"

namespace morvale {

// The storm at the top of the battle area: glides to the top of the strip between waves and
// down to just above the highest working tower's range during a wave.
class SandStorm : public platform::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void UpdatePosition();
    float targetY() const { return _targetY; }

  private:
    platform::Routine MoveSandStorm();

    float _posY = 0;
    float _targetY = 0;
};

}  // namespace morvale
