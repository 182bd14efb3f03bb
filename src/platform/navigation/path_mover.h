#pragma once

#include "platform/component.h"

namespace morvale::platform {

// Moves its object along the path of the PathAgent on the same object, at the agent's
// maxSpeed in game time. Switched off, the figure stands still and keeps its path.
class PathMover : public Component {
  public:
    void Update() override;
};

}  // namespace morvale::platform
