/*
 * Slides the storm vertically towards the top of the map. Segment changes and wave starts only
 * refresh the target height, and a routine started once moves the object a little each frame.
 */
#include "battlefield/sand_storm.h"

#include <algorithm>

#include "battlefield/segment_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/wait.h"

namespace morvale {

void SandStorm::OnEnable() {
    EventBroker::RegisterEvent(events::kSegmentChange, this, &SandStorm::UpdatePosition);
    EventBroker::RegisterEvent(events::kWaveStart, this, &SandStorm::UpdatePosition);
}

void SandStorm::OnDisable() {
    EventBroker::UnregisterEvent(events::kSegmentChange, this, &SandStorm::UpdatePosition);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &SandStorm::UpdatePosition);
}

void SandStorm::Start() {
    UpdatePosition();
    StartCoroutine(MoveSandStorm());
}

void SandStorm::UpdatePosition() {
    _targetY = SegmentManager::Instance->FindTopY();
}

platform::Routine SandStorm::MoveSandStorm() {
    while (true) {
        platform::Vector3 position = gameObject()->position();
        // The step is a share of the remaining distance: from 0 towards 10 with a frame of 0.1
        // seconds it reaches 1, then 1.9. The clamp stops a long frame from overshooting.
        const float t = std::clamp(platform::Time::deltaTime(), 0.0f, 1.0f);
        _posY = position.y + (_targetY - position.y) * t;
        position.y = _posY;
        gameObject()->SetPosition(position);
        co_await platform::NextFrame();
    }
}

}  // namespace morvale
