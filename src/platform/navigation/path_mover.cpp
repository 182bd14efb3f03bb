#include "platform/navigation/path_mover.h"

#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/time.h"

namespace morvale::platform {

void PathMover::Update() {
    PathAgent* agent = gameObject()->GetComponent<PathAgent>();
    if (agent == nullptr || !agent->isActiveAndEnabled()) {
        return;
    }
    agent->RefreshPath();
    float deltaTime = Time::deltaTime();
    agent->MoveAlong(agent->maxSpeed * deltaTime, deltaTime);
}

}  // namespace morvale::platform
