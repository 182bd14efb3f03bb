#pragma once

#include "platform/component.h"

namespace morvale {

// Keeps the sprite of a tower, hut or wall piece in step with its building: state, type,
// damage, the hut's door. Sits on the object with the building's sprite renderer.
class BuildingLook : public platform::Component {
  public:
    void LateUpdate() override;
};

// Picks the worker figure's pose from what the worker is doing.
class WorkerLook : public platform::Component {
  public:
    void LateUpdate() override;

  private:
    float _frameTime = 0;
};

}  // namespace morvale
