#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace morvale::platform {

class PathAgent;

// Moves its object along the path of the PathAgent on the same object, at the agent's
// maxSpeed in game time. Switched off, the figure stands still and keeps its path.
class PathMover : public Component {
  public:
    void Update() override;
    // The agent leaves its own Update to the mover while the mover runs right after it.
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The agent found last time; looked up again only once it is gone, since a search through
    // the object's components every frame costs more than the walk itself.
    Ref<PathAgent> _agent;
};

}  // namespace morvale::platform
