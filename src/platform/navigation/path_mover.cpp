/*
 * Drives the PathAgent on the same object once a frame, and wakes its Update whenever this mover
 * is switched on or off.
 */
#include "platform/navigation/path_mover.h"

#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/time.h"

namespace morvale::platform {

void PathMover::OnEnable() {
    if (PathAgent* agent = gameObject()->GetComponent<PathAgent>()) {
        agent->WakeUpdate();
    }
}

void PathMover::OnDisable() {
    if (PathAgent* agent = gameObject()->GetComponent<PathAgent>()) {
        agent->WakeUpdate();
    }
}

void PathMover::Update() {
    PathAgent* agent = _agent.Get();
    if (agent == nullptr) {
        agent = gameObject()->GetComponent<PathAgent>();
        _agent = agent;
    }
    if (agent == nullptr || !agent->isActiveAndEnabled()) {
        return;
    }
    // Refreshing comes first, so a path found now is walked in this same frame. The step is speed
    // times time: 2 units a second over 0.5 s walks 1 unit.
    agent->RefreshPath();
    float deltaTime = Time::deltaTime();
    agent->MoveAlong(agent->maxSpeed * deltaTime, deltaTime);
}

}  // namespace morvale::platform
