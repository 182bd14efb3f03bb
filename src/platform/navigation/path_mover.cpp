#include "platform/navigation/path_mover.h"

#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/time.h"

namespace morvale::platform {

void PathMover::Update() {
    PathAgent* agent = _agent.Get();
    if (agent == nullptr) {
        agent = gameObject()->GetComponent<PathAgent>();
        _agent = agent;
    }
    if (agent == nullptr || !agent->isActiveAndEnabled()) {
        return;
    }
    agent->RefreshPath();
    float deltaTime = Time::deltaTime();
    agent->MoveAlong(agent->maxSpeed * deltaTime, deltaTime);
}

}  // namespace morvale::platform
